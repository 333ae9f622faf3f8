// "Copy the pedal's effects to my library" in the effects frame's tool bar menu, in the real
// main window against the real backend and a simulated pedal on the in-memory MIDI bus:
// when the entry can be used, and what the user sees when it runs.
#include "app/AppGlobalVariables.h"
#include "device/DeviceManager.h"
#include "midi/MidiTiming.h"
#include "effectsframestart.h"
#include "guitestmain.h"
#include "libraryonpedal.h"
#include "mainwindowfixture.h"
#include "qmldriver.h"
#include "testsupport.h"

#include <QDir>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSettings>
#include <QTemporaryDir>
#include <QUrl>
#include <QtTest>

using namespace LibraryOnPedal;

class TestCopyToLibrary : public QObject, protected MainWindowFixture
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        QVERIFY(TestSupport::mountDataFiles());
        MidiTiming::setScale(0.05);
        QmlDriver::registerAll();
    }
    void init()
    {
        EffectsFrameStart::writeSettings(store(), 1);
        EffectsFrameStart::resetState();
        m_folder = std::make_unique<QTemporaryDir>();
        store()->setValue("main/readEffectsZd2FromFolder", true);
        store()->setValue("main/effectsZd2FolderPath", QUrl::fromLocalFile(m_folder->path()).toString());
        m_rows = availableRows(2);
        QCOMPARE(m_rows.size(), 2);
    }
    void cleanup()
    {
        QVERIFY(EffectsFrameStart::unplugAndWait(m_pedal));
        unloadMainWindow();
        AppGlobalVariables::instance()->setIsNormalMode(true);
    }

    void entryNeedsAZd2PedalInNormalMode()
    {
        // The entry is in the menu of the tool bar's pedal-files button, which says why it cannot be used.
        QVERIFY(loadMainWindow());
        QVERIFY(!item("pedalFilesButton")->isEnabled());
        QCOMPARE(item("pedalFilesButtonSlot")->property("shownTip").toString(),
                 QStringLiteral("No pedal is connected: connect a pedal that holds effect files (ZD2) to back it up, "
                                "restore it or copy its effects to your library"));
        QmlDriver::click(item("pedalFilesButton"));
        QmlDriver::settle(m_window);
        QVERIFY(!menu() || !menu()->property("visible").toBool());
        // Nothing was copied: the copy, made when first used, with its progress window, was not even made.
        QVERIFY(!progressWindow());

        QVERIFY(plugPedal());
        QVERIFY(openMenu());
        QQuickItem *entry = QmlDriver::findItem(menu(), QStringLiteral("copyToLibraryMenuItem"));
        QVERIFY(entry);
        QVERIFY(entry->isEnabled());
        QCOMPARE(entry->property("text").toString(), QStringLiteral("Copy the pedal's effects to my library"));
        QMetaObject::invokeMethod(menu(), "close");
        QTRY_VERIFY(!menu()->property("visible").toBool());

        // The pedal now counts as in firmware-update mode.
        AppGlobalVariables::instance()->setIsNormalMode(false);
        QTRY_VERIFY(!item("pedalFilesButton")->isEnabled());
        QCOMPARE(item("pedalFilesButtonSlot")->property("shownTip").toString(),
                 QStringLiteral("The pedal is in firmware-update mode: start it normally to back it up, restore it "
                                "or copy its effects"));
    }

    void copyRunsAndSaysWhere()
    {
        QVERIFY(loadMainWindow());
        QVERIFY(plugPedal());
        QSignalSpy opened(progressWindowMadeNow(), SIGNAL(opened()));
        QVERIFY(opened.isValid());
        QVERIFY(openMenu());
        QVERIFY(QmlDriver::click(QmlDriver::findItem(menu(), QStringLiteral("copyToLibraryMenuItem"))));

        QObject *dialog = shared("AppDialog");
        QTRY_VERIFY(dialog->property("opened").toBool());
        QCOMPARE(opened.count(), 1);
        QVERIFY(!progressWindow()->property("visible").toBool());
        QCOMPARE(dialog->property("frameTitle").toString(), QStringLiteral("Copy to my library"));
        const QString message = dialog->property("message").toString();
        QCOMPARE(message, QStringLiteral("Effects copied to %1: 2. The copied effects appear in the library after "
                                         "the next start of the program.")
                              .arg(QDir::toNativeSeparators(m_folder->path())));
        QStringList copied = QDir(m_folder->path()).entryList(QDir::Files);
        QCOMPARE(copied.size(), 4); // two effect files, each with its description
        for (int row : m_rows)
            QVERIFY(copied.contains(listed(row).name));
        QVERIFY(QmlDriver::click(QmlDriver::findItem(dialog, QStringLiteral("okButton"))));
        QTRY_VERIFY(!dialog->property("visible").toBool());
        QVERIFY(!menu()->property("visible").toBool());
    }

    void withoutAFolderTheUserIsToldWhere()
    {
        store()->setValue("main/readEffectsZd2FromFolder", false);
        QVERIFY(loadMainWindow());
        QVERIFY(plugPedal());
        QVERIFY(openMenu());
        QVERIFY(QmlDriver::click(QmlDriver::findItem(menu(), QStringLiteral("copyToLibraryMenuItem"))));
        QObject *dialog = shared("AppDialog");
        QTRY_VERIFY(dialog->property("opened").toBool());
        QCOMPARE(dialog->property("frameTitle").toString(), QStringLiteral("Error"));
        QVERIFY2(dialog->property("message").toString().startsWith("Turn on \"Read ZD2 effects\" in Settings"),
                 qPrintable(dialog->property("message").toString()));
        QVERIFY(QDir(m_folder->path()).entryList(QDir::Files).isEmpty());
        QVERIFY(QmlDriver::click(QmlDriver::findItem(dialog, QStringLiteral("okButton"))));
    }

private:
    QSettings *store() { return AppGlobalVariables::instance()->settings(); }

    QObject *progressWindow() const { return QmlDriver::find(m_window, QStringLiteral("copyProgressWindow")); }

    // The copy is made when first used: made now, so that its progress window can be watched from the start.
    QObject *progressWindowMadeNow() const
    {
        QVariant made;
        QMetaObject::invokeMethod(QmlDriver::find(m_window, QStringLiteral("copyToLibraryHolder")), "object",
                                  Q_RETURN_ARG(QVariant, made));
        return progressWindow();
    }

    // A G1 Four carrying two effects of the library; true once the frame has read it.
    bool plugPedal()
    {
        PedalFileSystem fs(PedalFileSystem::capacityPagesOf(DeviceManager::G1_Four));
        fs.put("FLST_SEQ.ZT2", PedalFileSystem::effectList({listed(m_rows[0]), listed(m_rows[1])}));
        putFiles(fs, m_rows);
        return EffectsFrameStart::plugG1Four(m_pedal, fs, shared("ReadProgressWindow"));
    }

    QObject *menu() const { return QmlDriver::find(m_window, QStringLiteral("pedalFilesMenu")); }

    // Opens the menu of the tool bar's pedal-files button; true once it shows.
    bool openMenu()
    {
        if (!QmlDriver::click(item("pedalFilesButton")))
            return false;
        return QTest::qWaitFor([this] { return menu() && menu()->property("opened").toBool(); }, 5000);
    }

    // Installed before the device search makes its MIDI link.
    LoopbackPedal m_pedal;
    std::unique_ptr<QTemporaryDir> m_folder;
    QVector<int> m_rows;
};

STOMPVAULT_GUI_TEST_MAIN(TestCopyToLibrary)

#include "tst_copytolibrary.moc"
