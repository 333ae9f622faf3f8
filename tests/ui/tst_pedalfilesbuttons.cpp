// "Back up pedal…" and "Restore backup…" in the real main window against the real
// backend and a simulated pedal on the in-memory MIDI bus: disabled without a pedal,
// the folder dialog, the backup's report, the restore's question and the pedal put back.
#include "app/AppGlobalVariables.h"
#include "device/DeviceManager.h"
#include "midi/MidiTiming.h"
#include "effectsframestart.h"
#include "guitestmain.h"
#include "libraryonpedal.h"
#include "mainwindowfixture.h"
#include "qmldriver.h"
#include "testsupport.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QLineEdit>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSettings>
#include <QTemporaryDir>
#include <QtTest>

using namespace LibraryOnPedal;

// Drives the tool bar's pedal-files button against a LoopbackPedal plugged through
// EffectsFrameStart. m_rows are the three library rows put on that pedal, and m_dir holds the
// backup folders.
class TestPedalFilesButtons : public QObject, protected MainWindowFixture
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        QVERIFY(TestSupport::mountDataFiles());
        QVERIFY(m_dir.isValid());
        // Protocol pauses run at 0.05 of their real length.
        MidiTiming::setScale(0.05);
        QmlDriver::registerAll();
    }
    void init()
    {
        EffectsFrameStart::writeSettings(store(), 1);
        EffectsFrameStart::resetState();
        // Picks three rows from the library. Fewer would break the row indexes used below.
        m_rows = availableRows(3);
        QCOMPARE(m_rows.size(), 3);
    }
    void cleanup()
    {
        // A test that failed while a folder dialog was open leaves it on screen. Rejecting it
        // keeps shownFolderDialog() in the next test from finding a stale one.
        for (QWidget *widget : QApplication::topLevelWidgets())
            if (auto *dialog = qobject_cast<QFileDialog *>(widget))
                dialog->reject();
        // The pedal is unplugged before the window goes, and the test waits for it.
        QVERIFY(EffectsFrameStart::unplugAndWait(m_pedal));
        unloadMainWindow();
    }

    void buttonsNeedConnectedPedal()
    {
        QVERIFY(loadMainWindow());
        QVERIFY(!item("pedalFilesButton")->isEnabled());
        QCOMPARE(item("pedalFilesButtonSlot")->property("shownTip").toString(),
                 QStringLiteral("No pedal is connected: connect a pedal that holds effect files (ZD2) to back it up, "
                                "restore it or copy its effects to your library"));
        // A click opens nothing.
        QmlDriver::click(item("pedalFilesButton"));
        QmlDriver::settle(m_window);
        // The menu may not exist yet, or exist hidden. Either way nothing opened.
        QVERIFY(!menu() || !menu()->property("visible").toBool());

        QVERIFY(plugPedal());
        QVERIFY(item("pedalFilesButton")->isEnabled());
        QCOMPARE(item("pedalFilesButtonSlot")->property("shownTip").toString(),
                 QStringLiteral("Back up the pedal, restore a backup, or copy the pedal's effects to my library"));
        QVERIFY(QmlDriver::click(item("pedalFilesButton")));
        QTRY_VERIFY(menu() && menu()->property("opened").toBool());
        QCOMPARE(QmlDriver::find(menu(), "backupMenuItem")->property("text").toString(), QStringLiteral("Back up pedal…"));
        QCOMPARE(QmlDriver::find(menu(), "restoreMenuItem")->property("text").toString(), QStringLiteral("Restore backup…"));
        QCOMPARE(QmlDriver::find(menu(), "copyToLibraryMenuItem")->property("text").toString(),
                 QStringLiteral("Copy the pedal's effects to my library"));
        QMetaObject::invokeMethod(menu(), "close");
        QTRY_VERIFY(!menu()->property("visible").toBool());
    }

    void backupThenRestoreFromTheToolBar()
    {
        QVERIFY(loadMainWindow());
        QVERIFY(plugPedal());
        // Snapshot of every file's bytes before the backup, to compare with after the restore.
        const QMap<QString, QByteArray> backedUp = pedalContents();
        const QString folder = m_dir.filePath(QStringLiteral("ui-backup"));
        QVERIFY(QDir().mkpath(folder));

        QVERIFY(chooseFolder("backupMenuItem", folder));
        // The report names the chosen folder with the platform's separators.
        QVERIFY(infoShown().contains(QDir::toNativeSeparators(folder)));
        QVERIFY(QFile::exists(QDir(folder).filePath(QStringLiteral("manifest.json"))));
        QVERIFY(answer("okButton"));

        // The user deletes an effect with another tool; the backup puts it back.
        PedalFileSystem fs = m_pedal->fileSystem();
        // The second row's file must be on the pedal, or gone stays empty and the test stops.
        const QString gone = fs.names().contains(pedalNameOf(m_rows[1])) ? pedalNameOf(m_rows[1]) : QString();
        QVERIFY(!gone.isEmpty());
        fs.remove(gone);
        m_pedal->setFileSystem(fs);

        QVERIFY(chooseFolder("restoreMenuItem", folder));
        QObject *question = shared("AppDialog");
        QObject *restoreQuestion = nullptr;
        QTRY_VERIFY((restoreQuestion = QmlDriver::find(m_window, "restoreQuestion"))
                    && restoreQuestion->property("opened").toBool());
        const QString summary = QmlDriver::findItem(restoreQuestion, "restoreQuestionMessage")->property("text").toString();
        QVERIFY2(summary.contains(QStringLiteral("write 1")), qPrintable(summary));
        QVERIFY(!question->property("visible").toBool());
        // Listened to before the click, so the read that follows the restore cannot finish unseen.
        QSignalSpy readClosed(shared("ReadProgressWindow"), SIGNAL(closed()));
        QVERIFY(QmlDriver::click(QmlDriver::findItem(restoreQuestion, "restoreQuestionRestoreButton")));
        QVERIFY2(infoShown().contains(QStringLiteral("exactly the files of the backup")), qPrintable(infoShown()));
        QCOMPARE(pedalContents(), backedUp);
        // Read again once the user has read the report: the list shows the pedal as it is.
        QVERIFY(answer("okButton"));
        QTRY_VERIFY_WITH_TIMEOUT(readClosed.count() > 0, 10000);
        // After the re-read, the effects list again shows exactly the three rows on the pedal.
        QTRY_COMPARE(checkedRows(), m_rows);
    }

    void restoreAsksAndCancelChangesNothing()
    {
        QVERIFY(loadMainWindow());
        QVERIFY(plugPedal());
        const QString folder = m_dir.filePath(QStringLiteral("ui-cancel"));
        QVERIFY(QDir().mkpath(folder));
        QVERIFY(chooseFolder("backupMenuItem", folder));
        QVERIFY(!infoShown().isEmpty());
        QVERIFY(answer("okButton"));

        // Nothing differs: the user is told so, and nothing is asked.
        QVERIFY(chooseFolder("restoreMenuItem", folder));
        QVERIFY2(infoShown().contains(QStringLiteral("nothing needs to change")), qPrintable(infoShown()));
        QObject *restoreQuestion = QmlDriver::find(m_window, "restoreQuestion");
        QVERIFY(!restoreQuestion || !restoreQuestion->property("visible").toBool());
        QVERIFY(answer("okButton"));

        PedalFileSystem fs = m_pedal->fileSystem();
        // A 300-byte file the backup lacks, so a restore would have to delete it ("delete 1").
        fs.put(QStringLiteral("EXTRA.ZD2"), QByteArray(300, 'x'));
        m_pedal->setFileSystem(fs);
        const QMap<QString, QByteArray> changed = pedalContents();
        QVERIFY(chooseFolder("restoreMenuItem", folder));
        QTRY_VERIFY((restoreQuestion = QmlDriver::find(m_window, "restoreQuestion"))
                    && restoreQuestion->property("opened").toBool());
        QVERIFY(QmlDriver::findItem(restoreQuestion, "restoreQuestionMessage")->property("text").toString().contains(
            QStringLiteral("delete 1")));
        // From here on, only commands sent after the question count.
        m_pedal->resetCounters();
        QVERIFY(QmlDriver::click(QmlDriver::findItem(restoreQuestion, "restoreQuestionCancelButton")));
        QTRY_VERIFY(!restoreQuestion->property("visible").toBool());
        // A write started after Cancel would have this long to reach the pedal before the counters
        // are read.
        QTest::qWait(100);
        QCOMPARE(m_pedal->count(QStringLiteral("fsDelete")) + m_pedal->count(QStringLiteral("fsOpenWrite")), 0);
        QCOMPARE(pedalContents(), changed);
    }

private:
    QSettings *store() { return AppGlobalVariables::instance()->settings(); }

    bool plugPedal()
    {
        // The pedal is filled from m_rows. The read progress window is passed so plugging can wait
        // for the effects frame's read.
        return EffectsFrameStart::plugG1Four(m_pedal, pedalWith(DeviceManager::G1_Four, m_rows),
                                             shared("ReadProgressWindow"));
    }

    static QString pedalNameOf(int row)
    {
        return listed(row).name;
    }

    // Name to bytes. A QMap compares equal regardless of the order the pedal lists names in.
    QMap<QString, QByteArray> pedalContents() const
    {
        QMap<QString, QByteArray> contents;
        const PedalFileSystem fs = m_pedal->fileSystem();
        for (const QString &name : fs.names())
            contents.insert(name, fs.file(name));
        return contents;
    }

    // The folder dialog on screen (Qt's own here), or null when none appears within MS.
    static QFileDialog *shownFolderDialog(int ms = 5000)
    {
        // Polls the top-level widgets until a visible QFileDialog appears or MS passes. qWaitFor's
        // result is dropped because found already says which happened.
        QFileDialog *found = nullptr;
        (void)QTest::qWaitFor([&found] {
            for (QWidget *widget : QApplication::topLevelWidgets()) {
                auto *dialog = qobject_cast<QFileDialog *>(widget);
                if (dialog && dialog->isVisible())
                    found = dialog;
            }
            return found != nullptr;
        }, ms);
        return found;
    }

    QObject *menu() const { return QmlDriver::find(m_window, QStringLiteral("pedalFilesMenu")); }

    // Opens the tool-bar button's menu, clicks ENTRY and chooses FOLDER in the dialog that opens.
    bool chooseFolder(const char *entry, const QString &folder)
    {
        if (!QmlDriver::click(item("pedalFilesButton")))
            return false;
        QObject *shownMenu = menu();
        if (!shownMenu)
            return false;
        if (!QTest::qWaitFor([shownMenu] { return shownMenu->property("opened").toBool(); }, 5000))
            return false;
        if (!QmlDriver::click(QmlDriver::findItem(shownMenu, QLatin1String(entry))))
            return false;
        QFileDialog *dialog = shownFolderDialog();
        if (!dialog || !(dialog->fileMode() == QFileDialog::Directory || dialog->fileMode() == QFileDialog::DirectoryOnly))
            return false;
        // The path is typed into the dialog's own name field and confirmed with Return, as a user
        // would.
        auto *field = dialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
        if (!field)
            return false;
        field->clear();
        QTest::keyClicks(field, folder);
        QTest::keyClick(field, Qt::Key_Return);
        return QTest::qWaitFor([dialog] { return !dialog->isVisible(); }, 5000);
    }

    // The shared dialog open with information; its text, or empty after anything else.
    QString infoShown()
    {
        QObject *dialog = shared("AppDialog");
        if (!QTest::qWaitFor([dialog] { return dialog->property("opened").toBool(); }, 10000))
            return QString();
        // Icon 0 is information. Any other dialog logs its text and returns empty, so the caller's
        // contains() check fails with the message in the log.
        if (dialog->property("icon").toInt() != 0) {
            qWarning("not information: \"%s\"", qPrintable(dialog->property("message").toString()));
            return QString();
        }
        return dialog->property("message").toString();
    }

    bool answer(const char *button)
    {
        QObject *dialog = shared("AppDialog");
        if (!QmlDriver::click(QmlDriver::findItem(dialog, QLatin1String(button))))
            return false;
        // Succeeds only once the shared dialog is hidden again, so the next step does not see it.
        return QTest::qWaitFor([dialog] { return !dialog->property("visible").toBool(); }, 5000);
    }

    LoopbackPedal m_pedal;
    // The library rows chosen in init(), in the order the pedal was filled from.
    QVector<int> m_rows;
    QTemporaryDir m_dir;
};

STOMPVAULT_GUI_TEST_MAIN(TestPedalFilesButtons)

#include "tst_pedalfilesbuttons.moc"
