// The effects frame in the real main window against the real backend and a simulated
// pedal on the in-memory MIDI bus: the pedal is found and read by itself, the import
// button marks what the pedal carries, and the write goes through its checks in order.
#include "AppGlobalVaribles.h"
#include "DeviceManager.h"
#include "Effect.h"
#include "EffectFile.h"
#include "EffectManager.h"
#include "EffectModel.h"
#include "LoopbackMidiBus.h"
#include "MidiTiming.h"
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
#include <QtTest>

using namespace LibraryOnPedal;

namespace {
const QString unchangedList = QStringLiteral("\u0415he list of effects has not been changed");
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
    void writeNeedsConnectedPedal();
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

private:
    bool load();
    QSettings *store() { return AppGlobalVaribles::instance()->settings(); }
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
    bool dialogShows(const QString &message);
    QStringList pedalFiles() const;

    std::shared_ptr<LoopbackMidiBus> m_bus = LoopbackMidiBus::create();
    std::shared_ptr<SimulatedPedal> m_pedal;
    int m_handle = -1;
    QVector<int> m_rows;
};

void TestEffectsFramePedal::initTestCase()
{
    QVERIFY(TestSupport::mountDataFiles());
    MidiTiming::setScale(0.05);
    // Before the device search makes its MIDI link.
    m_bus->install();
    QmlDriver::registerAll();
}

void TestEffectsFramePedal::init()
{
    store()->clear();
    store()->setValue("main/checkUpdatesOnStartup", false);
    store()->setValue("main/lastActiveDevice", int(DeviceManager::G1_Four));
    store()->setValue("effectFileSaveSettings/saveEffectListFileAtExitProgram", 2); // no question
    store()->setValue("EffectsFrame/effectsView", 1);
    store()->setValue("window/windowX", 0);
    store()->setValue("window/windowY", 30);
    store()->setValue("window/windowWidth", 1280);
    store()->setValue("window/windowHeight", 800);
    AppGlobalVaribles *g = AppGlobalVaribles::instance();
    g->setCurrentDeviceIndex(DeviceManager::G1_Four);
    g->setCheckForNewerVersionOfEffects(true);
    g->setCheckForSmallerSizeEffects(true);
    for (int gen = 1; gen <= 2; ++gen)
        EffectManager::instance()->clearEffectList(uchar(gen), EffectManager::NoneAction);
    g->setCurrentEffectListEdited(false);
    g->setEffectListEditedGen2(false);
    m_rows = availableRows(3);
    QCOMPARE(m_rows.size(), 3);
}

void TestEffectsFramePedal::cleanup()
{
    if (m_handle >= 0) {
        m_bus->unplug(m_handle);
        m_handle = -1;
        QTRY_VERIFY(!AppGlobalVaribles::instance()->isDeviceConnected());
    }
    m_pedal.reset();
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
    m_pedal = std::make_shared<SimulatedPedal>(*PedalModels::byName(QStringLiteral("G1 Four")));
    m_pedal->setFileSystem(fs);
    QObject *progress = shared("ReadProgressWindow");
    QSignalSpy closed(progress, SIGNAL(closed()));
    m_handle = m_bus->plug(m_pedal);
    return QTest::qWaitFor([&closed] { return closed.count() > 0; }, 10000);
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
    m_pedal = std::make_shared<SimulatedPedal>(*pedalModel, firmwareMode ? SimulatedPedal::Mode::FirmwareUpdate
                                                                        : SimulatedPedal::Mode::Normal);
    m_pedal->setFileSystem(PedalFileSystem::factory(*pedalModel));
    QSignalSpy readClosed(shared("ReadProgressWindow"), SIGNAL(closed()));
    m_handle = m_bus->plug(m_pedal);
    AppGlobalVaribles *g = AppGlobalVaribles::instance();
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

bool TestEffectsFramePedal::dialogShows(const QString &message)
{
    QObject *dialog = shared("AppDialog");
    if (!QTest::qWaitFor([dialog] { return dialog->property("opened").toBool(); }, 5000))
        return false;
    const QString shown = dialog->property("message").toString();
    if (shown != message)
        qWarning("dialog shows \"%s\"", qPrintable(shown));
    return shown == message && dialog->property("titleText").toString() == QStringLiteral("Error");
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
    // What the pedal carries is now the list, and a list not saved yet.
    QVERIFY(AppGlobalVaribles::instance()->currentEffectListEdited());
    QTRY_COMPARE(item("selectedLabel")->property("text").toString(),
                 QStringLiteral("Selected: 2 of %1").arg(model()->allEffectsCount()));
    // The device search runs again after the import.
    m_bus->unplug(m_handle);
    m_handle = -1;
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

void TestEffectsFramePedal::writeNeedsConnectedPedal()
{
    QVERIFY(load());
    QVERIFY(model()->setData(model()->index(m_rows[0]), true, EffectModel::CheckedRole));
    QSignalSpy writeOpened(shared("WriteDoubleProgressWindow"), SIGNAL(opened()));
    QVERIFY(QmlDriver::click(item("writeButton")));
    QVERIFY(dialogShows(QStringLiteral("Device not connected")));
    QCOMPARE(writeOpened.count(), 0);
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
    QVERIFY(dialogShows(unchangedList));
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
        QVERIFY(dialogShows(QStringLiteral("Memory size exceeded")));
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
    EffectManager::instance()->clearEffectList(AppGlobalVaribles::instance()->currentDeviceIndex() < 9 ? 1 : 2,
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
    QObject *progress = shared("ReadProgressWindow");
    QSignalSpy opened(progress, SIGNAL(opened()));
    QObject *modeDialog = shared("DeviceModeDialog");
    QVERIFY(QmlDriver::click(item("importButton")));
    QTRY_VERIFY(modeDialog->property("opened").toBool());
    QVERIFY(!modeDialog->property("isFWUpdateMode").toBool());
    QCOMPARE(opened.count(), 1);
    QTRY_VERIFY(!progress->property("visible").toBool());
    QVERIFY(!shared("AppDialog")->property("visible").toBool());
    QVERIFY(item("importButton")->isEnabled());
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

    QObject *dialog = QmlDriver::find(m_window, "keptFilesDialog");
    QVERIFY(dialog);
    QTRY_VERIFY(dialog->property("opened").toBool());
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
    m_bus->unplug(m_handle);
    m_handle = -1;
    QTRY_VERIFY(!AppGlobalVaribles::instance()->isDeviceConnected());
    QSignalSpy opened(dialog, SIGNAL(opened()));
    QSignalSpy replugRead(shared("ReadProgressWindow"), SIGNAL(closed()));
    m_handle = m_bus->plug(m_pedal);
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
    QVERIFY(dialogShows(unchangedList));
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
    QVERIFY(!QmlDriver::find(m_window, "keptFilesDialog")->property("visible").toBool());
    QVERIFY(model()->effectListRewriteNeeded());
}

STOMPVAULT_GUI_TEST_MAIN(TestEffectsFramePedal)

#include "tst_effectsframepedal.moc"
