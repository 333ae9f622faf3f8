// The effects frame in the real main window against the real backend and a simulated
// pedal on the in-memory MIDI bus: the pedal is found and read by itself, the import
// button marks what the pedal carries, and the write goes through its checks in order.
#include "app/AppGlobalVariables.h"
#include "device/Device.h"
#include "device/DeviceManager.h"
#include "library/Effect.h"
#include "library/EffectFile.h"
#include "models/EffectManager.h"
#include "models/EffectModel.h"
#include "midi/MidiTiming.h"
#include "operations/ThreadManager.h"
#include "effectsframestart.h"
#include "guitestmain.h"
#include "libraryonpedal.h"
#include "mainwindowfixture.h"
#include "qmldriver.h"
#include "testsupport.h"

#include <QGuiApplication>
#include <QQmlApplicationEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSettings>
#include <QTemporaryDir>
#include <QtTest>

using namespace LibraryOnPedal;

namespace {
const QString unchangedList =
    QStringLiteral("The effects on the pedal already match the selection, so there is nothing to write.");
}

class TestEffectsFramePedal : public QObject, protected MainWindowFixture
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void connectingPedalIsReadAtOnce();
    void importButtonMarksInstalledEffects();
    void pedalButtonsNeedConnectedPedal();
    void writeWithNothingPendingStops();
    void memoryFillDecidesTheWrite_data();
    void memoryFillDecidesTheWrite();
    void pedalModeDecidesTheWrite_data();
    void pedalModeDecidesTheWrite();
    void importInUpdateModeAsksForNormalMode();
    void keptFilesQuestion_data();
    void keptFilesQuestion();
    void writeRepairsAListNamingMissingFiles();
    void unreadableListIsReported();
    void fileLimitNamesCountAndLimit();
    void failedImportKeepsSelection_data();
    void failedImportKeepsSelection();
    void firstGenerationImportAsksAboutItsOwnList();
    void fileLabelAfterAutomaticImport_data();
    void fileLabelAfterAutomaticImport();
    void updateModeWriteIsConfirmed_data();
    void updateModeWriteIsConfirmed();

private:
    bool load();
    QSettings *store() { return AppGlobalVariables::instance()->settings(); }
    EffectModel *model() { return EffectManager::instance()->effectModel(); }
    // Plugs a G1 Four carrying the effects of ROWS; returns when the frame has read it.
    bool plugAndWaitForImport(const QVector<int> &rows);
    // Plugs a G1 Four holding FS; returns when the frame's import has ended.
    bool plugPedal(const PedalFileSystem &fs);
    // The files of ROWS and a list naming them, as plugAndWaitForImport installs them.
    PedalFileSystem pedalOf(const QVector<int> &rows) const;
    // Plugs a factory pedal of MODEL; returns when the frame has it connected (and,
    // in normal mode, has read it).
    bool plugModel(DeviceManager::DeviceNumber model, const QString &name, bool firmwareMode);
    void setCapacity(quint32 pages);
    bool dialogShows(const QString &message, const QString &title = QStringLiteral("Error"));
    // The shared dialog is open with a question; its text, or empty after a warning.
    QString questionShown();
    bool answer(const char *button);
    QString fileLabel() { return item("fileNameLabel")->property("text").toString(); }
    QStringList pedalFiles() const;

    // Installed before the device search makes its MIDI link.
    LoopbackPedal m_pedal;
    QVector<int> m_rows;
};

void TestEffectsFramePedal::initTestCase()
{
    QVERIFY(TestSupport::mountDataFiles());
    MidiTiming::setScale(0.05);
    QmlDriver::registerAll();
}

void TestEffectsFramePedal::init()
{
    EffectsFrameStart::writeSettings(store(), 1);
    EffectsFrameStart::resetState();
    m_rows = availableRows(3);
    QCOMPARE(m_rows.size(), 3);
}

void TestEffectsFramePedal::cleanup()
{
    QVERIFY(EffectsFrameStart::unplugAndWait(m_pedal));
    unloadMainWindow();
}

bool TestEffectsFramePedal::load()
{
    return loadMainWindow();
}

PedalFileSystem TestEffectsFramePedal::pedalOf(const QVector<int> &rows) const
{
    PedalFileSystem fs(PedalFileSystem::capacityPagesOf(DeviceManager::G1_Four));
    QVector<PedalFileSystem::ListedEffect> entries;
    for (int row : rows)
        entries.append(listed(row));
    fs.put("FLST_SEQ.ZT2", PedalFileSystem::effectList(entries));
    putFiles(fs, rows);
    return fs;
}

bool TestEffectsFramePedal::plugPedal(const PedalFileSystem &fs)
{
    return EffectsFrameStart::plugG1Four(m_pedal, fs, shared("ReadProgressWindow"));
}

bool TestEffectsFramePedal::plugAndWaitForImport(const QVector<int> &rows)
{
    return plugPedal(pedalOf(rows)) && checkedRows() == rows;
}

bool TestEffectsFramePedal::plugModel(DeviceManager::DeviceNumber model, const QString &name, bool firmwareMode)
{
    store()->setValue("main/lastActiveDevice", int(model));
    if (!load())
        return false;
    const PedalModel *pedalModel = PedalModels::byName(name);
    if (!pedalModel)
        return false;
    auto pedal = std::make_shared<SimulatedPedal>(*pedalModel, firmwareMode ? SimulatedPedal::Mode::FirmwareUpdate
                                                                           : SimulatedPedal::Mode::Normal);
    pedal->setFileSystem(PedalFileSystem::factory(*pedalModel));
    QSignalSpy readClosed(shared("ReadProgressWindow"), SIGNAL(closed()));
    m_pedal.plug(pedal);
    AppGlobalVariables *g = AppGlobalVariables::instance();
    if (!QTest::qWaitFor([g] { return g->isDeviceConnected(); }, 10000))
        return false;
    // Files are managed one by one only on a second-generation pedal running normally.
    const bool fileByFile = !firmwareMode && int(model) >= int(DeviceManager::G1_Four);
    if (g->currentDeviceIndex() != int(model) || g->isNormalMode() != fileByFile) {
        qWarning("connected as model %d, normal mode %d", g->currentDeviceIndex(), int(g->isNormalMode()));
        return false;
    }
    return !fileByFile || QTest::qWaitFor([&readClosed] { return readClosed.count() > 0; }, 10000);
}

void TestEffectsFramePedal::setCapacity(quint32 pages)
{
    const PedalFileSystem old = m_pedal->fileSystem();
    PedalFileSystem fs(pages);
    for (const QString &name : old.names())
        fs.put(name, old.file(name));
    m_pedal->setFileSystem(fs);
}

bool TestEffectsFramePedal::dialogShows(const QString &message, const QString &title)
{
    QObject *dialog = shared("AppDialog");
    if (!QTest::qWaitFor([dialog] { return dialog->property("opened").toBool(); }, 5000))
        return false;
    const QString shown = dialog->property("message").toString();
    if (shown != message)
        qWarning("dialog shows \"%s\"", qPrintable(shown));
    const QString shownTitle = dialog->property("frameTitle").toString();
    if (shownTitle != title)
        qWarning("dialog titled \"%s\"", qPrintable(shownTitle));
    return shown == message && shownTitle == title;
}

QString TestEffectsFramePedal::questionShown()
{
    QObject *dialog = shared("AppDialog");
    if (!QTest::qWaitFor([dialog] { return dialog->property("opened").toBool(); }, 5000))
        return QString();
    if (dialog->property("icon").toInt() != 2) {
        qWarning("not a question: \"%s\"", qPrintable(dialog->property("message").toString()));
        return QString();
    }
    return dialog->property("message").toString();
}

bool TestEffectsFramePedal::answer(const char *button)
{
    QObject *dialog = shared("AppDialog");
    const QString asked = dialog->property("message").toString();
    if (!QmlDriver::click(QmlDriver::findItem(dialog, QLatin1String(button))))
        return false;
    // Closed, or already showing what followed the answer (a pedal operation runs within the click).
    return QTest::qWaitFor([dialog, asked] {
        return !dialog->property("visible").toBool() || dialog->property("message").toString() != asked;
    }, 5000);
}

QStringList TestEffectsFramePedal::pedalFiles() const
{
    QStringList names = m_pedal->fileSystem().names();
    names.sort();
    return names;
}

void TestEffectsFramePedal::connectingPedalIsReadAtOnce()
{
    QVERIFY(load());
    QCOMPARE(item("connectionLabel")->property("text").toString(), QStringLiteral("Not connected"));
    QSignalSpy opened(shared("ReadProgressWindow"), SIGNAL(opened()));
    QVERIFY(plugAndWaitForImport({m_rows[0], m_rows[1]}));
    QCOMPARE(opened.count(), 1);
    QCOMPARE(item("connectionLabel")->property("text").toString(), QStringLiteral("Connected"));
    QCOMPARE(item("deviceSelector")->property("currentText").toString(), QStringLiteral("G1 Four"));
    QVERIFY(!shared("ReadProgressWindow")->property("visible").toBool());
    QVERIFY(!shared("AppDialog")->property("visible").toBool());
    // What the pedal carries is now the list: the user changed nothing, and nothing is lost
    // unsaved, since the pedal keeps it.
    QVERIFY(!AppGlobalVariables::instance()->currentEffectListEdited());
    QCOMPARE(fileLabel(), QStringLiteral("File:  untitled"));
    QTRY_COMPARE(item("selectedLabel")->property("text").toString(),
                 QStringLiteral("Selected: 2 of %1").arg(model()->allEffectsCount()));
    // The device search runs again after the import.
    m_pedal.unplug();
    QTRY_COMPARE(item("connectionLabel")->property("text").toString(), QStringLiteral("Not connected"));
}

void TestEffectsFramePedal::importButtonMarksInstalledEffects()
{
    QVERIFY(load());
    QVERIFY(plugAndWaitForImport({m_rows[0], m_rows[1]}));
    // The pedal now carries another effect (changed by hand on the pedal).
    PedalFileSystem fs = m_pedal->fileSystem();
    fs.put("FLST_SEQ.ZT2", PedalFileSystem::effectList({listed(m_rows[2])}));
    putFiles(fs, {m_rows[2]});
    m_pedal->setFileSystem(fs);

    QObject *progress = shared("ReadProgressWindow");
    QSignalSpy opened(progress, SIGNAL(opened()));
    QSignalSpy closed(progress, SIGNAL(closed()));
    QVERIFY(QmlDriver::click(item("importButton")));
    QTRY_COMPARE(closed.count(), 1);
    QCOMPARE(opened.count(), 1);
    QCOMPARE(checkedRows(), QVector<int>{m_rows[2]});
    QVERIFY(!shared("AppDialog")->property("visible").toBool());
    QVERIFY(item("importButton")->isEnabled());

    // The card of the installed effect says it is on the pedal; the others show no badge.
    for (int row : m_rows) {
        QQuickItem *card = item(QStringLiteral("effectCard_") + model()->effect(row)->name());
        QVERIFY(card);
        auto *badge = qobject_cast<QQuickItem *>(QmlDriver::find(card, QStringLiteral("actionBadge")));
        QVERIFY(badge);
        const bool installed = row == m_rows[2];
        QCOMPARE(badge->isVisible(), installed);
        QCOMPARE(badge->property("source").toUrl().toString(),
                 installed ? QStringLiteral("qrc:/icons/check_20.png") : QString());
    }
}

void TestEffectsFramePedal::pedalButtonsNeedConnectedPedal()
{
    QVERIFY(load());
    QVERIFY(model()->setData(model()->index(m_rows[0]), true, EffectModel::CheckedRole));
    struct Button
    {
        const char *name;
        QString tipWithout;
        QString tipWith;
    };
    const QList<Button> buttons = {
        {"importButton", "No pedal is connected: connect the pedal to import the list of its effects",
         "Import list of installed effects from device (Ctrl+R)"},
        {"writeButton", "No pedal is connected: connect the pedal to write effects to it",
         "Write effects to device (Ctrl+W)"}};
    // The pointer over each button shows why it is disabled.
    auto tipOver = [this](const char *name) {
        QQuickItem *slot = item(QLatin1String(name) + QStringLiteral("Slot"));
        if (!slot)
            return QStringLiteral("<no button>");
        // From elsewhere (an earlier click may have left the pointer there), onto the button.
        QTest::mouseMove(m_window, QPoint(m_window->width() / 2, m_window->height() - 5));
        QTest::mouseMove(m_window, slot->mapToScene(QPointF(slot->width() / 2, slot->height() / 2)).toPoint());
        // The tip is made when first pointed at.
        const QString tipName = QLatin1String(name) + QStringLiteral("SlotTip");
        QObject *tip = nullptr;
        if (!QTest::qWaitFor([&] {
                tip = QmlDriver::find(slot, tipName);
                return tip && tip->property("visible").toBool();
            }, 5000))
            return tip ? QStringLiteral("<tool tip not shown>") : QStringLiteral("<no tool tip>");
        const QString text = tip->property("text").toString();
        QTest::mouseMove(m_window, QPoint(m_window->width() / 2, m_window->height() - 5));
        if (!QTest::qWaitFor([tip] { return !tip->property("visible").toBool(); }, 5000))
            return QStringLiteral("<tool tip stays>");
        return text;
    };
    for (const Button &button : buttons) {
        QVERIFY(!item(button.name)->isEnabled());
        QCOMPARE(tipOver(button.name), button.tipWithout);
    }
    // Neither a click nor the keys reach the pedal operations, so nothing asks or complains.
    QSignalSpy readOpened(shared("ReadProgressWindow"), SIGNAL(opened()));
    QmlDriver::click(item("writeButton"));
    QmlDriver::click(item("importButton"));
    QTest::keyClick(m_window, Qt::Key_W, Qt::ControlModifier);
    QTest::keyClick(m_window, Qt::Key_R, Qt::ControlModifier);
    QmlDriver::settle(m_window);
    QVERIFY(!shared("AppDialog")->property("visible").toBool());
    QCOMPARE(readOpened.count(), 0);

    QVERIFY(plugAndWaitForImport({m_rows[0], m_rows[1]}));
    for (const Button &button : buttons) {
        QTRY_VERIFY(item(button.name)->isEnabled());
        QCOMPARE(tipOver(button.name), button.tipWith);
    }
}

void TestEffectsFramePedal::writeWithNothingPendingStops()
{
    QVERIFY(load());
    QVERIFY(plugAndWaitForImport({m_rows[0], m_rows[1]}));
    const QStringList before = pedalFiles();
    QSignalSpy writeOpened(shared("WriteDoubleProgressWindow"), SIGNAL(opened()));
    // Effects are selected, but all of them are on the pedal already.
    QVERIFY(model()->checkedEffectsCount() > 0);
    QVERIFY(QmlDriver::click(item("writeButton")));
    // Nothing is wrong: there is just nothing to do.
    QVERIFY(dialogShows(unchangedList, QStringLiteral("Information")));
    QCOMPARE(shared("AppDialog")->property("icon").toInt(), 0);
    QCOMPARE(writeOpened.count(), 0);
    QCOMPARE(pedalFiles(), before);
}

void TestEffectsFramePedal::memoryFillDecidesTheWrite_data()
{
    QTest::addColumn<bool>("selectAll");  // the whole library instead of one more effect
    QTest::addColumn<int>("overBy");      // pages the selection is over (under) the budget
    QTest::addColumn<double>("shownFill"); // the gauge, -1 when it depends on the library
    QTest::addColumn<bool>("writes");

    QTest::newRow("100.0 writes") << false << 0 << 100.0 << true;
    QTest::newRow("one page under writes") << false << -1 << -1.0 << true;
    QTest::newRow("100.1 stops") << true << 1001 << 100.1 << false;
    QTest::newRow("one page over stops") << true << 1 << -1.0 << false;
}

void TestEffectsFramePedal::memoryFillDecidesTheWrite()
{
    QFETCH(bool, selectAll);
    QFETCH(int, overBy);
    QFETCH(double, shownFill);
    QFETCH(bool, writes);

    QVERIFY(load());
    QVERIFY(plugAndWaitForImport({m_rows[0], m_rows[1]}));
    QQuickItem *frame = item("effectsFrame");
    const quint32 capacity = m_pedal->fileSystem().capacityPages();
    const quint32 otherPages = capacity - DeviceManager::instance()->currentFsPageSizeOnline();

    auto select = [&] {
        if (selectAll)
            QTest::keyClick(m_window, Qt::Key_A, Qt::ControlModifier);
        else
            QVERIFY(model()->setData(model()->index(m_rows[2]), true, EffectModel::CheckedRole));
        QTRY_VERIFY(model()->effect(m_rows[2])->checked());
    };
    select();
    const qint64 selected = model()->checkedEffectsPageSizeOnline();
    // The budget the row asks for: 1001 stands for "just enough over to show 100.1".
    qint64 budget = selected - overBy;
    if (overBy == 1001) {
        budget = qint64(selected * 1000 / 1000.5);
        QVERIFY2(qRound(1000.0 * selected / budget) == 1001, "the library is too small to show 100.1");
    }
    QVERIFY(budget > 0);

    // The pedal gets that budget and is read again.
    setCapacity(quint32(otherPages + budget));
    QSignalSpy readClosed(shared("ReadProgressWindow"), SIGNAL(closed()));
    QVERIFY(QmlDriver::click(item("importButton")));
    QTRY_COMPARE(readClosed.count(), 1);
    QCOMPARE(qint64(DeviceManager::instance()->currentFsPageSizeOnline()), budget);
    select();
    QCOMPARE(model()->checkedEffectsPageSizeOnline(), selected);
    if (shownFill >= 0)
        QCOMPARE(frame->property("memoryFill").toDouble(), shownFill);
    QCOMPARE(frame->property("memoryExceeded").toBool(), !writes);

    const QStringList before = pedalFiles();
    QObject *progress = shared("WriteDoubleProgressWindow");
    QSignalSpy writeOpened(progress, SIGNAL(opened()));
    QSignalSpy writeClosed(progress, SIGNAL(closed()));
    QVERIFY(QmlDriver::click(item("writeButton")));
    if (!writes) {
        QVERIFY(dialogShows(QStringLiteral("Memory size exceeded: the selected effects need %1 pages, but only %2 "
                                           "pages are free for effects.")
                                .arg(selected)
                                .arg(budget)));
        QCOMPARE(writeOpened.count(), 0);
        QCOMPARE(pedalFiles(), before);
        return;
    }
    // The progress window closes itself when the whole write is done.
    QTRY_COMPARE_WITH_TIMEOUT(writeClosed.count(), 1, 30000);
    QCOMPARE(writeOpened.count(), 1);
    QVERIFY(!shared("AppDialog")->property("visible").toBool());
    QVERIFY(m_pedal->fileSystem().contains(model()->effect(m_rows[2])->currentEffectFile()->inDeviceFileName()));
    QCOMPARE(model()->forUploadEffectsCountOnline(), 0);
    QVERIFY(item("writeButton")->isEnabled());
}

void TestEffectsFramePedal::pedalModeDecidesTheWrite_data()
{
    QTest::addColumn<int>("device");
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("firmwareMode");
    QTest::addColumn<bool>("selectOne");
    // "writes", "ask firmware mode", "ask normal mode" or the error shown.
    QTest::addColumn<QString>("outcome");

    QTest::newRow("update mode, nothing selected") << int(DeviceManager::G1_Four) << "G1 Four" << true << false
                                                   << "No effect selected";
    QTest::newRow("update mode writes the image") << int(DeviceManager::G1_Four) << "G1 Four" << true << true
                                                  << "writes";
    QTest::newRow("G5n writes only in normal mode") << int(DeviceManager::G5n) << "G5n" << true << true
                                                    << "ask normal mode";
    // Known only when the pedal answers: the write finds it running normally.
    QTest::newRow("MS-50G writes only in update mode") << int(DeviceManager::MS_50G) << "MS-50G" << false << true
                                                       << "ask firmware mode";
}

void TestEffectsFramePedal::pedalModeDecidesTheWrite()
{
    QFETCH(int, device);
    QFETCH(QString, name);
    QFETCH(bool, firmwareMode);
    QFETCH(bool, selectOne);
    QFETCH(QString, outcome);

    QVERIFY(plugModel(DeviceManager::DeviceNumber(device), name, firmwareMode));
    EffectManager::instance()->clearEffectList(AppGlobalVariables::instance()->currentDeviceIndex() < 9 ? 1 : 2,
                                               EffectManager::NoneAction);
    const QVector<int> rows = availableRows(1);
    QCOMPARE(rows.size(), 1);
    if (selectOne) {
        QVERIFY(model()->setData(model()->index(rows[0]), true, EffectModel::CheckedRole));
        QVERIFY(!item("effectsFrame")->property("memoryExceeded").toBool());
    }

    QSignalSpy singleOpened(shared("WriteProgressWindow"), SIGNAL(opened()));
    QSignalSpy doubleOpened(shared("WriteDoubleProgressWindow"), SIGNAL(opened()));
    QObject *modeDialog = shared("DeviceModeDialog");
    QVERIFY(QmlDriver::click(item("writeButton")));
    if (outcome == "writes") {
        // The image write replaces the pedal's whole effect memory: it starts once the user agrees.
        const QString question = questionShown();
        QVERIFY2(question.startsWith(QStringLiteral("Write the selected effects (1) to the %1 in update mode?").arg(name)),
                 qPrintable(question));
        QCOMPARE(singleOpened.count(), 0);
        QVERIFY(answer("yesButton"));
        QObject *progress = shared("WriteProgressWindow");
        // The image write ends with its window open and closable.
        QTRY_VERIFY_WITH_TIMEOUT(progress->property("closeEnabled").toBool() && item("writeButton")->isEnabled(), 60000);
        QCOMPARE(singleOpened.count(), 1);
        QCOMPARE(doubleOpened.count(), 0);
        QVERIFY(progress->property("visible").toBool());
        QVERIFY(!shared("AppDialog")->property("visible").toBool());
        // The pedal was left in normal mode to run its new effects.
        QTRY_COMPARE(m_pedal->mode(), SimulatedPedal::Mode::Normal);
        QVERIFY(QmlDriver::click(QmlDriver::findItem(progress, "writeProgressWindowOkButton")));
        QTRY_VERIFY(!progress->property("visible").toBool());
    } else if (outcome.startsWith("ask")) {
        QTRY_VERIFY(modeDialog->property("opened").toBool());
        QCOMPARE(modeDialog->property("isFWUpdateMode").toBool(), outcome == "ask firmware mode");
        QVERIFY(!shared("WriteProgressWindow")->property("visible").toBool());
        QVERIFY(!shared("WriteDoubleProgressWindow")->property("visible").toBool());
        QVERIFY(!shared("AppDialog")->property("visible").toBool());
        QVERIFY(QmlDriver::click(QmlDriver::findItem(modeDialog, "deviceModeOkButton")));
        QTRY_VERIFY(!modeDialog->property("visible").toBool());
    } else {
        QVERIFY(dialogShows(outcome));
        QCOMPARE(singleOpened.count() + doubleOpened.count(), 0);
    }
}

void TestEffectsFramePedal::importInUpdateModeAsksForNormalMode()
{
    QVERIFY(plugModel(DeviceManager::G1_Four, QStringLiteral("G1 Four"), true));
    // An unsaved selection: the import cannot run, so it is neither offered for saving nor lost.
    shared("AppSettings")->setProperty("saveEffectListFileAtExitProgram", 1);
    QVERIFY(model()->setData(model()->index(m_rows[0]), true, EffectModel::CheckedRole));
    QTRY_VERIFY(AppGlobalVariables::instance()->currentEffectListEdited());
    QObject *progress = shared("ReadProgressWindow");
    QSignalSpy opened(progress, SIGNAL(opened()));
    QSignalSpy dialogOpened(shared("AppDialog"), SIGNAL(opened()));
    QObject *modeDialog = shared("DeviceModeDialog");
    QVERIFY(QmlDriver::click(item("importButton")));
    QTRY_VERIFY(modeDialog->property("opened").toBool());
    QVERIFY(!modeDialog->property("isFWUpdateMode").toBool());
    // Told at once, without asking the pedal what it knows already.
    QCOMPARE(opened.count(), 0);
    QCOMPARE(dialogOpened.count(), 0);
    QVERIFY(!shared("AppDialog")->property("visible").toBool());
    QVERIFY(item("importButton")->isEnabled());
    QCOMPARE(checkedRows(), QVector<int>{m_rows[0]});
    QVERIFY(AppGlobalVariables::instance()->currentEffectListEdited());
    QCOMPARE(fileLabel(), QStringLiteral("File:  *untitled"));
}

void TestEffectsFramePedal::keptFilesQuestion_data()
{
    QTest::addColumn<QString>("answer");
    QTest::newRow("Keep") << "keep";
    QTest::newRow("Enter keeps") << "enter";
    QTest::newRow("Escape keeps") << "escape";
    QTest::newRow("Delete") << "delete";
}

void TestEffectsFramePedal::keptFilesQuestion()
{
    QFETCH(QString, answer);
    QVERIFY(load());
    // Two effect files the library does not know: a factory effect in use and a loose one.
    const QVector<int> rows = {m_rows[0], m_rows[1]};
    PedalFileSystem fs = pedalOf(rows);
    QVector<PedalFileSystem::ListedEffect> entries = {listed(rows[0]), listed(rows[1])};
    entries.append({"FACTORY1.ZD2", "1.00", 0x7F000001, 1, true});
    fs.put("FLST_SEQ.ZT2", PedalFileSystem::effectList(entries));
    fs.put("FACTORY1.ZD2", QByteArray(9000, 'f'));
    fs.put("LOOSE.ZD2", QByteArray(100, 'l'));
    QVERIFY(plugPedal(fs));
    QCOMPARE(checkedRows(), rows);

    QObject *dialog = nullptr;
    QTRY_VERIFY((dialog = QmlDriver::find(m_window, "keptFilesDialog")) && dialog->property("opened").toBool());
    QVERIFY(!shared("AppDialog")->property("visible").toBool());
    QCOMPARE(QmlDriver::find(dialog, "keptFilesMessage")->property("text").toString(),
             QStringLiteral("The pedal holds 2 effect files that the library does not know, taking 4 pages; "
                            "they stay on the pedal unless you delete them."));
    QCOMPARE(QmlDriver::find(dialog, "keptFilesNames")->property("text").toString(),
             QStringLiteral("FACTORY1.ZD2, LOOSE.ZD2"));
    const QStringList before = pedalFiles();
    QSignalSpy readClosed(shared("ReadProgressWindow"), SIGNAL(closed()));

    if (answer == "keep")
        QVERIFY(QmlDriver::click(QmlDriver::findItem(dialog, "keptFilesKeepButton")));
    else if (answer == "enter")
        QTest::keyClick(m_window, Qt::Key_Return);
    else if (answer == "escape")
        QTest::keyClick(m_window, Qt::Key_Escape);
    else
        QVERIFY(QmlDriver::click(QmlDriver::findItem(dialog, "keptFilesDeleteButton")));
    QTRY_VERIFY(!dialog->property("visible").toBool());

    if (answer == "delete") {
        // Deleted behind the progress window, then read again.
        QTRY_COMPARE(readClosed.count(), 1);
        QStringList after = before;
        after.removeAll("FACTORY1.ZD2");
        after.removeAll("LOOSE.ZD2");
        QCOMPARE(pedalFiles(), after);
        QCOMPARE(m_pedal->count("fsDelete"), 2);
        QCOMPARE(checkedRows(), rows);
        // FACTORY1.ZD2 was in the pedal's list: the user is told to write the list anew.
        QObject *appDialog = shared("AppDialog");
        QTRY_VERIFY(appDialog->property("opened").toBool());
        QCOMPARE(appDialog->property("message").toString(),
                 QStringLiteral("The files were deleted; press Write to bring the pedal's effect list up to date."));
        QVERIFY(model()->effectListRewriteNeeded());
        QVERIFY(!dialog->property("visible").toBool());
        return;
    }
    QCOMPARE(pedalFiles(), before);
    QCOMPARE(m_pedal->count("fsDelete"), 0);
    QCOMPARE(readClosed.count(), 0);

    // The import button asks again; connecting the same pedal again does not.
    QVERIFY(QmlDriver::click(item("importButton")));
    QTRY_VERIFY(dialog->property("opened").toBool());
    QVERIFY(QmlDriver::click(QmlDriver::findItem(dialog, "keptFilesKeepButton")));
    QTRY_VERIFY(!dialog->property("visible").toBool());
    m_pedal.unplug();
    QTRY_VERIFY(!AppGlobalVariables::instance()->isDeviceConnected());
    QSignalSpy opened(dialog, SIGNAL(opened()));
    QSignalSpy replugRead(shared("ReadProgressWindow"), SIGNAL(closed()));
    m_pedal.plugAgain();
    QTRY_COMPARE_WITH_TIMEOUT(replugRead.count(), 1, 10000);
    QCOMPARE(checkedRows(), rows);
    QCOMPARE(opened.count(), 0);
    QCOMPARE(pedalFiles(), before);
}

void TestEffectsFramePedal::writeRepairsAListNamingMissingFiles()
{
    QVERIFY(load());
    // The pedal's list names three effects, but the file of the second is gone.
    PedalFileSystem fs = pedalOf(m_rows);
    fs.remove(model()->effect(m_rows[1])->currentEffectFile()->inDeviceFileName());
    QVERIFY(plugPedal(fs));
    QCOMPARE(checkedRows(), (QVector<int>{m_rows[0], m_rows[2]}));
    QVERIFY(model()->effectListRewriteNeeded());
    QVERIFY(!shared("AppDialog")->property("visible").toBool());

    // Nothing to upload or delete, yet Write goes ahead and writes the list anew.
    QObject *progress = shared("WriteDoubleProgressWindow");
    QSignalSpy writeClosed(progress, SIGNAL(closed()));
    QVERIFY(QmlDriver::click(item("writeButton")));
    QTRY_COMPARE_WITH_TIMEOUT(writeClosed.count(), 1, 30000);
    QVERIFY(!shared("AppDialog")->property("visible").toBool());
    QVERIFY(!model()->effectListRewriteNeeded());
    const QByteArray list = m_pedal->fileSystem().file("FLST_SEQ.ZT2");
    QVERIFY(!list.contains(model()->effect(m_rows[1])->currentEffectFile()->inDeviceFileName().toLatin1()));
    QVERIFY(list.contains(model()->effect(m_rows[2])->currentEffectFile()->inDeviceFileName().toLatin1()));

    // Now the pedal and the selection agree again.
    QVERIFY(QmlDriver::click(item("writeButton")));
    QVERIFY(dialogShows(unchangedList, QStringLiteral("Information")));
}

void TestEffectsFramePedal::unreadableListIsReported()
{
    QVERIFY(load());
    PedalFileSystem fs = pedalOf({m_rows[0], m_rows[1]});
    fs.put("FLST_SEQ.ZT2", QByteArray());
    fs.put("EMPTY.BDL", QByteArray());
    fs.put("FACTORY1.ZD2", QByteArray(9000, 'f'));
    QStringList before = fs.names();
    before.sort();
    QVERIFY(plugPedal(fs));
    QVERIFY(dialogShows(QStringLiteral("The pedal's effect list could not be read completely, so nothing was deleted "
                                       "from the pedal; please import again.")));
    QCOMPARE(pedalFiles(), before);
    QCOMPARE(checkedRows(), (QVector<int>{m_rows[0], m_rows[1]}));
    const QObject *keptFiles = QmlDriver::find(m_window, "keptFilesDialog");
    QVERIFY(!keptFiles || !keptFiles->property("visible").toBool());
    QVERIFY(model()->effectListRewriteNeeded());
}

void TestEffectsFramePedal::fileLimitNamesCountAndLimit()
{
    QVERIFY(load());
    // Files the library does not manage fill the pedal's directory almost to its limit.
    PedalFileSystem fs = pedalOf({m_rows[0]});
    const int limit = int(DeviceManager::instance()->device(DeviceManager::G1_Four)->maxFilesInFs());
    QVERIFY(limit > 0);
    for (int i = 0; i < limit - 2; ++i)
        fs.put(QStringLiteral("X%1.BIN").arg(i, 3, 10, QLatin1Char('0')), QByteArray(10, 'x'));
    QVERIFY(plugPedal(fs));
    QCOMPARE(checkedRows(), QVector<int>{m_rows[0]});
    QVERIFY(model()->setData(model()->index(m_rows[1]), true, EffectModel::CheckedRole));
    QVERIFY(model()->setData(model()->index(m_rows[2]), true, EffectModel::CheckedRole));
    QQuickItem *frame = item("effectsFrame");
    const int count = frame->property("fileCount").toInt();
    QVERIFY2(count > limit, qPrintable(QString::number(count)));
    QVERIFY(!frame->property("memoryExceeded").toBool());

    const QStringList before = pedalFiles();
    QSignalSpy writeOpened(shared("WriteDoubleProgressWindow"), SIGNAL(opened()));
    QVERIFY(QmlDriver::click(item("writeButton")));
    QVERIFY(dialogShows(QStringLiteral("File limit exceeded: the selection needs %1 files on the pedal, but it holds "
                                       "at most %2.")
                            .arg(count)
                            .arg(limit)));
    QCOMPARE(writeOpened.count(), 0);
    QCOMPARE(pedalFiles(), before);
}

void TestEffectsFramePedal::failedImportKeepsSelection_data()
{
    QTest::addColumn<int>("setting"); // what to do with unsaved lists: 0 save, 1 ask, 2 leave
    QTest::addColumn<QString>("button");
    QTest::newRow("ask, don't save") << 1 << "dontSaveButton";
    QTest::newRow("ask, save") << 1 << "saveButton";
    QTest::newRow("never ask") << 2 << "";
}

// Only an import that ended may replace the selection: one that breaks off leaves the
// user's unsaved selection and its mark as they were, whatever was answered before it.
void TestEffectsFramePedal::failedImportKeepsSelection()
{
    QFETCH(int, setting);
    QFETCH(QString, button);
    QVERIFY(load());
    QVERIFY(plugAndWaitForImport({m_rows[0], m_rows[1]}));
    QCOMPARE(fileLabel(), QStringLiteral("File:  untitled"));
    shared("AppSettings")->setProperty("saveEffectListFileAtExitProgram", setting);
    // The user's own selection, not saved.
    QVERIFY(QmlDriver::click(QmlDriver::findItem(item(QStringLiteral("effectCard_") + model()->effect(m_rows[2])->name()),
                                                 "cardArea")));
    const QVector<int> mine = {m_rows[0], m_rows[1], m_rows[2]};
    QTRY_COMPARE(checkedRows(), mine);
    QTRY_COMPARE(fileLabel(), QStringLiteral("File:  *untitled"));
    // A saved list goes to a file the test names, as the user would in the save dialog.
    QTemporaryDir folder;
    const QString saved = QUrl::fromLocalFile(folder.filePath("mine.stv")).toString();
    if (button == "saveButton")
        AppGlobalVariables::instance()->setEffectListFileGen2(saved);
    AppGlobalVariables::instance()->setCurrentEffectListFile(AppGlobalVariables::instance()->effectListFileGen2());

    // The pedal's answer about its free memory gets lost: the import breaks off at its end,
    // after it has gone through the pedal's files.
    SimulatedPedal::Faults faults;
    faults.dropCommand = QStringLiteral("fsUsage");
    faults.dropOccurrence = 1;
    faults.dropCount = 1000;
    m_pedal->setFaults(faults);
    QSignalSpy readOpened(shared("ReadProgressWindow"), SIGNAL(opened()));
    QVERIFY(QmlDriver::click(item("importButton")));
    if (!button.isEmpty()) {
        const QString question = questionShown();
        QVERIFY2(question.startsWith(QStringLiteral("Save effect list before import installed effects?")),
                 qPrintable(question));
        QVERIFY2(question.endsWith(QStringLiteral("Effects generation: 2")), qPrintable(question));
        QVERIFY(answer(qPrintable(button)));
    }
    QTRY_COMPARE(readOpened.count(), 1);
    QObject *dialog = shared("AppDialog");
    QTRY_VERIFY_WITH_TIMEOUT(dialog->property("opened").toBool(), 30000);
    QCOMPARE(dialog->property("frameTitle").toString(), QStringLiteral("Error"));
    QVERIFY(m_pedal->count("fsUsage") > 0);
    QVERIFY(answer("okButton"));

    QCOMPARE(checkedRows(), mine);
    const bool wasSaved = button == "saveButton";
    QCOMPARE(AppGlobalVariables::instance()->currentEffectListEdited(), !wasSaved);
    QCOMPARE(fileLabel(), wasSaved ? QStringLiteral("File:  mine") : QStringLiteral("File:  *untitled"));
    // What the pedal holds is not known now: nothing is written until it is read again.
    const QStringList filesBefore = pedalFiles();
    // The buttons come back once the broken-off import has let go of the pedal.
    QTRY_VERIFY(item("writeButton")->isEnabled());
    QVERIFY(QmlDriver::click(item("writeButton")));
    QVERIFY(dialogShows(QStringLiteral("The effects on the pedal have not been read, so nothing was written; "
                                       "import them from the pedal (Ctrl+R) and write again.")));
    QVERIFY(answer("okButton"));
    QTRY_VERIFY(item("writeButton")->isEnabled());
    QCOMPARE(pedalFiles(), filesBefore);

    // The same import that ends replaces the selection with what the pedal carries.
    m_pedal->setFaults({});
    QTRY_VERIFY(item("importButton")->isEnabled());
    QVERIFY(QmlDriver::click(item("importButton")));
    if (!button.isEmpty() && !wasSaved) {
        QVERIFY(!questionShown().isEmpty());
        QVERIFY(answer("dontSaveButton"));
    }
    QTRY_COMPARE(readOpened.count(), 2);
    QTRY_VERIFY(item("importButton")->isEnabled());
    QTRY_COMPARE(checkedRows(), (QVector<int>{m_rows[0], m_rows[1]}));
    QVERIFY(!AppGlobalVariables::instance()->currentEffectListEdited());
    QCOMPARE(fileLabel(), QStringLiteral("File:  untitled"));
    QVERIFY(!shared("AppDialog")->property("visible").toBool());
}

// A first-generation pedal replaces only the first-generation list: only that one is offered
// for saving, and the second generation's unsaved mark stays.
void TestEffectsFramePedal::firstGenerationImportAsksAboutItsOwnList()
{
    store()->setValue("effectFileSaveSettings/saveEffectListFileAtExitProgram", 1);
    AppGlobalVariables::instance()->setEffectListEditedGen2(true);
    QVERIFY(plugModel(DeviceManager::MS_50G, QStringLiteral("MS-50G"), false));
    QCOMPARE(int(AppGlobalVariables::instance()->currentEffectGeneration()), 1);
    const QVector<int> rows = availableRows(1);
    QCOMPARE(rows.size(), 1);
    EffectManager::instance()->clearEffectList(1, EffectManager::NoneAction);
    QVERIFY(model()->setData(model()->index(rows[0]), true, EffectModel::CheckedRole));
    QTRY_VERIFY(AppGlobalVariables::instance()->effectListEditedGen1());

    QSignalSpy readClosed(shared("ReadProgressWindow"), SIGNAL(closed()));
    QSignalSpy dialogOpened(shared("AppDialog"), SIGNAL(opened()));
    QVERIFY(QmlDriver::click(item("importButton")));
    const QString question = questionShown();
    QVERIFY2(question.endsWith(QStringLiteral("Effects generation: 1")), qPrintable(question));
    QVERIFY(answer("dontSaveButton"));
    QTRY_COMPARE_WITH_TIMEOUT(readClosed.count(), 1, 30000);
    QTRY_VERIFY(item("importButton")->isEnabled());
    // One question only; the second generation's list was not the import's to replace.
    QCOMPARE(dialogOpened.count(), 1);
    QVERIFY(AppGlobalVariables::instance()->effectListEditedGen2());
}

void TestEffectsFramePedal::fileLabelAfterAutomaticImport_data()
{
    QTest::addColumn<QString>("reopened"); // the list reopened at start: "", "carried" or "other"
    QTest::addColumn<QString>("label");
    QTest::newRow("nothing reopened") << "" << "File:  untitled";
    QTest::newRow("the list the pedal carries") << "carried" << "File:  carried";
    QTest::newRow("a list of other effects") << "other" << "File:  untitled";
}

// The import on connecting a pedal is not a change of the user's: no unsaved mark. A list
// that matches the pedal keeps its name; one the pedal's effects replaced is no longer shown.
void TestEffectsFramePedal::fileLabelAfterAutomaticImport()
{
    QFETCH(QString, reopened);
    QFETCH(QString, label);
    const QVector<int> carried = {m_rows[0], m_rows[1]};
    QTemporaryDir folder;
    QString url;
    if (!reopened.isEmpty()) {
        for (int row : reopened == "carried" ? carried : QVector<int>{m_rows[2]})
            QVERIFY(model()->setData(model()->index(row), true, EffectModel::CheckedRole));
        url = QUrl::fromLocalFile(folder.filePath(reopened + ".stv")).toString();
        QCOMPARE(EffectManager::instance()->saveEffectListToFile(url, 2), QStringLiteral("Ok"));
        EffectManager::instance()->clearEffectList(2, EffectManager::NoneAction);
        store()->setValue("effectFileSaveSettings/lastUsedEffectListFileGen2", url);
    }
    store()->setValue("effectFileSaveSettings/loadLastSevedEffectListFileAtStart", true);
    QVERIFY(load());
    QCOMPARE(fileLabel(), reopened.isEmpty() ? QStringLiteral("File:  untitled") : QStringLiteral("File:  ") + reopened);
    QVERIFY(plugAndWaitForImport(carried));
    QCOMPARE(fileLabel(), label);
    QVERIFY(!AppGlobalVariables::instance()->currentEffectListEdited());
    QVERIFY(!AppGlobalVariables::instance()->effectListEditedGen2());
    // The file itself is never touched.
    if (!url.isEmpty())
        QVERIFY(QFile::exists(QUrl(url).toLocalFile()));
    // The user's first change is marked.
    QVERIFY(model()->setData(model()->index(m_rows[2]), !model()->effect(m_rows[2])->checked(), EffectModel::CheckedRole));
    QTRY_VERIFY(fileLabel().startsWith(QStringLiteral("File:  *")));
}

void TestEffectsFramePedal::updateModeWriteIsConfirmed_data()
{
    QTest::addColumn<QString>("button");
    QTest::newRow("Yes writes") << "yesButton";
    QTest::newRow("No leaves the pedal") << "noButton";
    QTest::newRow("Escape leaves the pedal") << "escape";
}

void TestEffectsFramePedal::updateModeWriteIsConfirmed()
{
    QFETCH(QString, button);
    QVERIFY(plugModel(DeviceManager::G1_Four, QStringLiteral("G1 Four"), true));
    EffectManager::instance()->clearEffectList(2, EffectManager::NoneAction);
    const QVector<int> rows = availableRows(2);
    for (int row : rows)
        QVERIFY(model()->setData(model()->index(row), true, EffectModel::CheckedRole));
    const QVariantMap estimate = ThreadManager::instance()->updateModeWriteEstimate();
    QVERIFY2(!estimate.contains("error"), qPrintable(estimate.value("error").toString()));
    const int seconds = estimate.value("seconds").toInt();
    QVERIFY(seconds > 0);
    const QByteArray flashBefore = m_pedal->flash().contents();

    QSignalSpy progressOpened(shared("WriteProgressWindow"), SIGNAL(opened()));
    QVERIFY(QmlDriver::click(item("writeButton")));
    const QString question = questionShown();
    // The model, what goes and what comes, and how long it takes.
    QCOMPARE(shared("AppDialog")->property("frameTitle").toString(), QStringLiteral("Write to the pedal"));
    QVERIFY2(question.startsWith(QStringLiteral("Write the selected effects (2) to the G1 Four in update mode?")),
             qPrintable(question));
    QVERIFY2(question.contains(QStringLiteral("This erases everything in the pedal's effect memory, including effects "
                                              "that are not selected, and writes the selected effects in its place (%1 KB).")
                                   .arg((estimate.value("bytes").toInt() + 1023) / 1024)),
             qPrintable(question));
    const QString duration = seconds < 90 ? QStringLiteral("about %1 seconds").arg(seconds)
                                          : QStringLiteral("about %1 minutes").arg(qRound(seconds / 60.0));
    QVERIFY2(question.contains(QStringLiteral("It takes %1.").arg(duration)), qPrintable(question));
    QCOMPARE(m_pedal->flash().eraseCount(), 0);

    if (button == "escape") {
        QTest::keyClick(m_window, Qt::Key_Escape);
        QTRY_VERIFY(!shared("AppDialog")->property("visible").toBool());
    } else {
        QVERIFY(answer(qPrintable(button)));
    }
    if (button != "yesButton") {
        QmlDriver::settle(m_window);
        QCOMPARE(progressOpened.count(), 0);
        QCOMPARE(m_pedal->flash().eraseCount(), 0);
        QCOMPARE(m_pedal->flash().contents(), flashBefore);
        QCOMPARE(m_pedal->mode(), SimulatedPedal::Mode::FirmwareUpdate);
        QVERIFY(item("writeButton")->isEnabled());
        return;
    }
    QObject *progress = shared("WriteProgressWindow");
    QTRY_VERIFY_WITH_TIMEOUT(progress->property("closeEnabled").toBool() && item("writeButton")->isEnabled(), 60000);
    QCOMPARE(progressOpened.count(), 1);
    QVERIFY(m_pedal->flash().eraseCount() > 0);
    QVERIFY(!shared("AppDialog")->property("visible").toBool());
}

STOMPVAULT_GUI_TEST_MAIN(TestEffectsFramePedal)

#include "tst_effectsframepedal.moc"
