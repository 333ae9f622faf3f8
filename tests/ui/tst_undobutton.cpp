// "Undo last write" in the effects tool bar of the real main window, against the real
// backend and a simulated pedal on the in-memory MIDI bus: disabled without a pedal or
// without a kept write, and with both it asks, names what comes back, and puts the
// pedal back as it was before the write.
#include "app/AppGlobalVariables.h"
#include "device/DeviceManager.h"
#include "library/Effect.h"
#include "library/EffectFile.h"
#include "midi/MidiTiming.h"
#include "models/EffectManager.h"
#include "models/EffectModel.h"
#include "operations/ThreadManager.h"
#include "effectsframestart.h"
#include "guitestmain.h"
#include "libraryonpedal.h"
#include "mainwindowfixture.h"
#include "qmldriver.h"
#include "testsupport.h"

#include <QQuickItem>
#include <QSettings>
#include <QTemporaryDir>
#include <QtTest>

using namespace LibraryOnPedal;

namespace {
const QString noPedal = QStringLiteral("No pedal is connected: connect the pedal to undo the last write to it");
const QString nothingKept = QStringLiteral("No write to this pedal model has been kept to undo (writes are kept for "
                                           "second-generation pedals running normally)");
const QString undoTip =
    QStringLiteral("Undo last write: put the pedal's effects back as they were before the last write");
}

// Each test loads the main window itself, and cleanup unloads it. Every test therefore starts with
// a new window, a new undo root and the same three library rows.
class TestUndoButton : public QObject, protected MainWindowFixture
{
    Q_OBJECT
private slots:
    // Runs once before all tests. The data files must mount before any window loads, and the MIDI
    // timing scale of 0.05 then applies to every test.
    void initTestCase()
    {
        QVERIFY(TestSupport::mountDataFiles());
        MidiTiming::setScale(0.05);
        QmlDriver::registerAll();
    }
    // Settings are written and the frame state is reset before each test, so one test's frame
    // state cannot carry over into the next.
    void init()
    {
        EffectsFrameStart::writeSettings(store(), 1);
        EffectsFrameStart::resetState();
        // The undo root is a new, empty temporary directory for each test. m_root must outlive the
        // window, which is why cleanup releases it only after unloading.
        m_root = std::make_unique<QTemporaryDir>();
        QVERIFY(m_root->isValid());
        ThreadManager::instance()->setUndoRoot(m_root->path());
        // Three rows are needed: two go on the pedal when it is plugged, and the third is the one
        // the write adds. The size check stops the test early if fewer are available.
        m_rows = availableRows(3);
        QCOMPARE(m_rows.size(), 3);
    }
    void cleanup()
    {
        // The first test has already unplugged by this point, so unplugAndWait is relied on to
        // succeed on an unplugged pedal too. The pedal goes first, then the window, then the undo
        // root.
        QVERIFY(EffectsFrameStart::unplugAndWait(m_pedal));
        unloadMainWindow();
        m_root.reset();
    }

    void disabledWithoutPedalOrKeptWrite();
    void undoIsAskedForAndPutsThePedalBack();

private:
    QSettings *store() { return AppGlobalVariables::instance()->settings(); }
    EffectModel *model() { return EffectManager::instance()->effectModel(); }
    // The shownTip property is read from the slot that wraps the button; the tests look up the
    // button itself by its own name.
    QQuickItem *slot() { return item("undoLastWriteButtonSlot"); }
    QString shownTip() { return slot()->property("shownTip").toString(); }

    // Plugs a G1 Four holding rows[0] and rows[1] and waits for the frame's import.
    bool plugTwo()
    {
        // The file system is sized for a G1 Four. Its effect list names rows[0] and rows[1] in
        // that order, and putFiles adds the effect files for those two rows.
        PedalFileSystem fs(PedalFileSystem::capacityPagesOf(DeviceManager::G1_Four));
        fs.put("FLST_SEQ.ZT2", PedalFileSystem::effectList({listed(m_rows[0]), listed(m_rows[1])}));
        putFiles(fs, {m_rows[0], m_rows[1]});
        // Succeeds only if the plug completes with its read progress window and the frame then
        // shows exactly those two rows checked, in that order.
        return EffectsFrameStart::plugG1Four(m_pedal, fs, shared("ReadProgressWindow"))
               && checkedRows() == QVector<int>({m_rows[0], m_rows[1]});
    }
    // Adds rows[2] through the Write button; true when the write ended well.
    bool writeOneMore()
    {
        // Checking rows[2] is what makes the next write add it. If setData refuses, the helper
        // returns before any click.
        if (!model()->setData(model()->index(m_rows[2]), true, EffectModel::CheckedRole))
            return false;
        // The spy is created before the click, so a closed signal that fires quickly is still
        // counted.
        QSignalSpy closed(shared("WriteDoubleProgressWindow"), SIGNAL(closed()));
        if (!QmlDriver::click(item("writeButton")))
            return false;
        // Waits up to 60 seconds for the progress window to close. It then confirms on the pedal
        // itself that the new effect's in-device file is present.
        return QTest::qWaitFor([&closed] { return closed.count() > 0; }, 60000)
               && m_pedal->fileSystem().contains(model()->effect(m_rows[2])->currentEffectFile()->inDeviceFileName());
    }
    // Snapshot of every pedal file, keyed by name, so whole pedal states can be compared before
    // and after a write or an undo.
    QMap<QString, QByteArray> pedalFiles() const
    {
        QMap<QString, QByteArray> files;
        const PedalFileSystem fs = m_pedal->fileSystem();
        for (const QString &name : fs.names())
            files.insert(name, fs.file(name));
        return files;
    }
    // Waits up to 5 seconds for the shared dialog to open. It returns the message only when the
    // icon property is 2, and an empty string otherwise.
    QString questionShown()
    {
        QObject *dialog = shared("AppDialog");
        if (!QTest::qWaitFor([dialog] { return dialog->property("opened").toBool(); }, 5000))
            return QString();
        return dialog->property("icon").toInt() == 2 ? dialog->property("message").toString() : QString();
    }
    bool answer(const char *button)
    {
        QObject *dialog = shared("AppDialog");
        // The message is read before the click, so the wait below can tell that the dialog moved
        // on even if it stays visible with a new message.
        const QString asked = dialog->property("message").toString();
        if (!QmlDriver::click(QmlDriver::findItem(dialog, QLatin1String(button))))
            return false;
        return QTest::qWaitFor([dialog, asked] {
            return !dialog->property("visible").toBool() || dialog->property("message").toString() != asked;
        }, 5000);
    }

    LoopbackPedal m_pedal;
    std::unique_ptr<QTemporaryDir> m_root;
    QVector<int> m_rows;
};

void TestUndoButton::disabledWithoutPedalOrKeptWrite()
{
    QVERIFY(loadMainWindow());
    QQuickItem *button = item("undoLastWriteButton");
    QVERIFY(button);
    QVERIFY(!button->isEnabled());
    QCOMPARE(shownTip(), noPedal);
    // A click reaches nothing.
    QmlDriver::click(button);
    QmlDriver::settle(m_window);
    // The dialog stays hidden, which shows that a click on the disabled button opened no question.
    QVERIFY(!shared("AppDialog")->property("visible").toBool());

    QVERIFY(plugTwo());
    QVERIFY(!button->isEnabled());
    QCOMPARE(shownTip(), nothingKept);

    QVERIFY(writeOneMore());
    // The button turns on only some time after the write ends, hence the retrying check.
    QTRY_VERIFY(button->isEnabled());
    QCOMPARE(shownTip(), undoTip);
    QVERIFY(EffectsFrameStart::unplugAndWait(m_pedal));
    QTRY_VERIFY(!button->isEnabled());
    QCOMPARE(shownTip(), noPedal);
}

// The before and written snapshots bracket the write. Answering No must leave the written files in
// place, and answering Yes must restore before byte for byte.
void TestUndoButton::undoIsAskedForAndPutsThePedalBack()
{
    QVERIFY(loadMainWindow());
    QVERIFY(plugTwo());
    const QMap<QString, QByteArray> before = pedalFiles();
    QVERIFY(writeOneMore());
    const QMap<QString, QByteArray> written = pedalFiles();
    QVERIFY(written != before);
    QQuickItem *button = item("undoLastWriteButton");
    QTRY_VERIFY(button->isEnabled());

    // The question names what comes back; No changes nothing.
    QVERIFY(QmlDriver::click(button));
    QString question = questionShown();
    // One added effect to remove and no deleted effects, matching the single row that writeOneMore
    // added.
    QVERIFY2(question.startsWith(QStringLiteral("Undo the last write to the G1 Four, made ")), qPrintable(question));
    QVERIFY2(question.contains(QStringLiteral("\nAdded effects removed: 1\nThe effect list as it was.")),
             qPrintable(question));
    QVERIFY(!question.contains(QStringLiteral("Deleted effects")));
    QVERIFY(answer("noButton"));
    QmlDriver::settle(m_window);
    QCOMPARE(pedalFiles(), written);

    // Counts the openings of the progress window; the undo must open it exactly once.
    QSignalSpy undoOpened(shared("WriteDoubleProgressWindow"), SIGNAL(opened()));
    QVERIFY(QmlDriver::click(button));
    QVERIFY(!questionShown().isEmpty());
    QVERIFY(answer("yesButton"));
    QObject *dialog = shared("AppDialog");
    // Waits up to 60 seconds for the dialog to open again with the result message, once the undo
    // has run.
    QTRY_VERIFY_WITH_TIMEOUT(dialog->property("opened").toBool()
                                 && dialog->property("message").toString().startsWith("The pedal is back as it was"),
                             60000);
    QCOMPARE(undoOpened.count(), 1);
    QCOMPARE(pedalFiles(), before);
    // The frame read the pedal again: the selection is what it holds.
    QTRY_COMPARE(checkedRows(), QVector<int>({m_rows[0], m_rows[1]}));
    // The undo is undoable in turn.
    QTRY_VERIFY(button->isEnabled());
}

STOMPVAULT_GUI_TEST_MAIN(TestUndoButton)
#include "tst_undobutton.moc"
