// The built stompvault program as a user meets it: started offscreen beside a
// private JACK server and the stompvault-pedal-sim program, driven through its
// debug-build automation socket (clicks, keys, property reads), at real timing.
// What the pedal holds is read from the simulator's state folder; what it should
// hold comes from the same library, loaded in this process. A long scenario is cut
// into steps, one test function or row each, so that each stays short on a busy
// machine: the program, the pedal and its state folder go on from one step to the next.
#include "app/AppGlobalVariables.h"
#include "device/DeviceManager.h"
#include "operations/DeviceSearch.h"
#include "library/Effect.h"
#include "library/EffectFile.h"
#include "models/EffectManager.h"
#include "models/EffectModel.h"
#include "operations/FsImageReader.h"
#include "PedalFlash.h"
#include "PedalModels.h"
#include "PedalStateFolder.h"
#include "appprocess.h"
#include "jackfixture.h"
#include "libraryonpedal.h"
#include "testsupport.h"

#include <QJsonArray>
#include <QTemporaryDir>
#include <QUrl>
#include <QtTest>

using namespace LibraryOnPedal;

// Runs a helper that checks; the test ends at the helper's first failure.
#define STEP(call)                                                                                                     \
    do {                                                                                                               \
        call;                                                                                                          \
        if (QTest::currentTestFailed())                                                                                \
            return;                                                                                                    \
    } while (false)

namespace {

// Connecting, then an import or a write at real timing on a busy machine.
constexpr int operationTime = 120000;

// A write that ended with this error met a reply later than the protocol waits for.
bool isTimeOut(const QString &error)
{
    return error.contains(QLatin1String("response time"), Qt::CaseInsensitive)
           || error.contains(QLatin1String("no answer"), Qt::CaseInsensitive);
}

EffectModel *library() { return EffectManager::instance()->effectModel(); }

// Up to `count` rows of the type that the selected model can take.
QVector<int> rowsOfType(const QString &type, int count)
{
    QVector<int> rows;
    for (int row : availableRows(library()->rowCount()))
        if (library()->effect(row)->type() == type && rows.size() < count)
            rows.append(row);
    return rows;
}

QStringList namesOf(const QVector<int> &rows)
{
    QStringList names;
    for (int row : rows)
        names << library()->effect(row)->name();
    names.sort();
    return names;
}

QStringList sorted(QStringList list)
{
    list.sort();
    return list;
}

// Names of the rows of a model in the program for which `test` holds.
template <typename Test>
QStringList namesWhere(AppProcess &app, const QString &property, const QStringList &roles, Test test)
{
    QStringList names;
    for (const QJsonValue &row : app.rows(QStringLiteral("EffectManager"), property, QStringList{"name"} + roles))
        if (test(row.toObject()))
            names << row.toObject().value(QStringLiteral("name")).toString();
    names.sort();
    return names;
}

// The effects checked in the program's library.
QStringList checkedIn(AppProcess &app)
{
    return namesWhere(app, QStringLiteral("effectModel"), {QStringLiteral("checked")},
                      [](const QJsonObject &row) { return row.value(QStringLiteral("checked")).toBool(); });
}

// The effects the program's filters let through.
QStringList visibleIn(AppProcess &app)
{
    return namesWhere(app, QStringLiteral("effectFiltredByDeviceAndTypeProxyModel"), {},
                      [](const QJsonObject &) { return true; });
}

// The effect files (of the given suffix) in the file-system image that the simulated
// pedal keeps in its flash.
QStringList effectFilesInFlash(const QString &stateFolder, const QString &model, const QString &suffix)
{
    const PedalModel *pedalModel = PedalModels::byName(model);
    const std::optional<QByteArray> saved = PedalStateFolder(stateFolder).loadFlash();
    if (!pedalModel || !saved)
        return {QStringLiteral("(no flash saved)")};
    PedalFlash flash(pedalModel->number);
    flash.setContents(*saved);
    const FsImageReader::Contents contents = FsImageReader::read(flash.fsArea());
    if (!contents.ok())
        return {contents.error};
    QStringList names;
    for (const FsImageReader::File &file : contents.files)
        if (file.name.endsWith(suffix))
            names << file.name;
    names.sort();
    return names;
}

PedalFileSystem pedalFiles(const QString &stateFolder)
{
    return PedalStateFolder(stateFolder).loadFileSystem().value_or(PedalFileSystem());
}

// The effect files (of the given suffix) the pedal holds, sorted.
QStringList effectFilesOn(const PedalFileSystem &fs, const QString &suffix)
{
    QStringList names;
    for (const QString &name : fs.names())
        if (name.endsWith(suffix))
            names << name;
    names.sort();
    return names;
}

QStringList pedalNamesOf(const QVector<int> &rows)
{
    QStringList names;
    for (int row : rows)
        names << library()->effect(row)->currentEffectFile()->inDeviceFileName();
    names.sort();
    return names;
}

// Shows the program's own output when a test fails, for the reason behind it.
struct OutputOnFailure
{
    AppProcess &app;
    ~OutputOnFailure()
    {
        if (QTest::currentTestFailed())
            qWarning("program output:\n%s", qPrintable(app.output()));
    }
};

QVector<int> joined(QVector<int> a, const QVector<int> &b)
{
    a += b;
    std::sort(a.begin(), a.end());
    return a;
}

}

class TestWholeProgram : public QObject
{
    Q_OBJECT
    JackServer m_jack;

    // One search period twice over, plus the identity exchanges on a busy machine.
    static constexpr int searchPeriod = DeviceSearch::interval * 4 + 6000;

    // What one step of a scenario leaves to the next: the pedal and its state folder,
    // the program while it runs, the rows the scenario is about, and the name of the
    // last step that passed (a step that finds another name fails at once).
    struct Scenario
    {
        QString passed;
        QTemporaryDir state;
        AppProcess app;
        PedalSimProcess pedal;
        QVector<int> shown;
        QVector<int> selection;
    };
    std::unique_ptr<Scenario> m_scenario;

    // The scenario left by the step named; fails when that step did not pass just before.
    static void expectStep(const std::unique_ptr<Scenario> &scenario, const QString &step)
    {
        QVERIFY2(scenario && scenario->passed == step,
                 qPrintable(QStringLiteral("continues the step \"%1\", which did not pass just before").arg(step)));
    }

    static void startProgram(AppProcess &app)
    {
        QString error;
        QVERIFY2(app.start(&error), qPrintable(error));
    }

    // The program finds the pedal in firmware-update mode, the user selects every effect
    // of one type and writes; the pedal then runs with the image.
    void writeImage(const QString &model, int number, const QString &type, const QString &suffix)
    {
        m_scenario = std::make_unique<Scenario>();
        Scenario &s = *m_scenario;
        s.selection = rowsOfType(type, 1000);
        QVERIFY2(s.selection.size() > 1, qPrintable(QString::number(s.selection.size())));
        AppProcess &app = s.app;
        OutputOnFailure diagnosis{app};
        STEP(startProgram(app));
        STEP(startPedal(s.pedal, model, QStringLiteral("update"), s.state.path()));
        QTRY_COMPARE_WITH_TIMEOUT(app.get(QStringLiteral("connectionLabel"), QStringLiteral("text")).toString(),
                                  QStringLiteral("Connected"), searchPeriod);
        QCOMPARE(app.get(QStringLiteral("deviceSelector"), QStringLiteral("displayText")).toString(), model);
        QCOMPARE(app.get(QStringLiteral("DeviceManager"), QStringLiteral("currentDeviceIsInNormalMode")).toBool(), false);
        QCOMPARE(checkedIn(app), QStringList());

        STEP(showOnlyType(app, type, s.selection));
        QVERIFY(app.key(QStringLiteral("Ctrl+A")));
        QTRY_COMPARE(checkedIn(app), namesOf(s.selection));
        STEP(writeWithShortcut(app, true));

        // The program started the pedal normally; the pedal now runs with the image.
        QTRY_COMPARE_WITH_TIMEOUT(effectFilesInFlash(s.state.path(), model, suffix), pedalNamesOf(s.selection),
                                  searchPeriod);
        QTRY_VERIFY_WITH_TIMEOUT(
            app.get(QStringLiteral("DeviceManager"), QStringLiteral("currentDeviceIsInNormalMode")).toBool(),
            searchPeriod);
        const bool firstGeneration = number < int(DeviceManager::G1_Four);
        if (!firstGeneration)
            QTRY_COMPARE(effectFilesOn(pedalFiles(s.state.path()), suffix), pedalNamesOf(s.selection));
        STEP(closeDecliningSave(app));
        s.passed = model + QStringLiteral(": image written");
    }

    // Started again beside the same pedal, the program learns from it what it carries:
    // a second-generation pedal is read at once; a first-generation one when the user
    // presses Import, by probing its patches.
    void readImageBack(const QString &model, int number)
    {
        STEP(expectStep(m_scenario, model + QStringLiteral(": image written")));
        const std::unique_ptr<Scenario> scenario = std::move(m_scenario);
        const bool firstGeneration = number < int(DeviceManager::G1_Four);
        AppProcess again;
        OutputOnFailure diagnosis{again};
        STEP(startProgram(again));
        QTRY_COMPARE_WITH_TIMEOUT(again.get(QStringLiteral("connectionLabel"), QStringLiteral("text")).toString(),
                                  QStringLiteral("Connected"), searchPeriod);
        QCOMPARE(again.get(QStringLiteral("deviceSelector"), QStringLiteral("displayText")).toString(), model);
        if (firstGeneration) {
            QCOMPARE(checkedIn(again), QStringList());
            QTRY_VERIFY(again.get(QStringLiteral("importButton"), QStringLiteral("enabled")).toBool());
            QVERIFY(again.click(QStringLiteral("importButton")));
        }
        QTRY_COMPARE_WITH_TIMEOUT(checkedIn(again), namesOf(scenario->selection), operationTime);
        QTRY_VERIFY_WITH_TIMEOUT(!again.isShown(QStringLiteral("readProgressWindow")), operationTime);
        // The import has ended (and shown any error) when Import is offered again.
        QTRY_VERIFY_WITH_TIMEOUT(again.get(QStringLiteral("importButton"), QStringLiteral("enabled")).toBool(),
                                 operationTime);
        QCOMPARE(again.isShown(QStringLiteral("appDialogMessage"))
                     ? again.get(QStringLiteral("appDialogMessage"), QStringLiteral("text")).toString()
                     : QString(),
                 QString());
        STEP(closeDecliningSave(again));
    }

private slots:
    void initTestCase()
    {
        QVERIFY(TestSupport::mountDataFiles());
        QVERIFY(library());
        QVERIFY2(QFile::exists(AppProcess::programPath()), qPrintable(AppProcess::programPath()));
        QVERIFY(QFile::exists(PedalSimProcess::programPath()));
        QString error;
        QVERIFY2(m_jack.start(&error), qPrintable(error));
    }
    // After a failed step its scenario ends. A program ended by a signal has not closed
    // its MIDI ports, and the synchronous JACK server would wait for it in every cycle for
    // a long while: the server starts afresh for the next test.
    void cleanup()
    {
        if (!QTest::currentTestFailed())
            return;
        m_scenario.reset();
        const QString serverNotes = m_jack.output();
        if (!serverNotes.isEmpty())
            qWarning("JACK server output:\n%s", qPrintable(serverNotes));
        m_jack.stop();
        QString error;
        QVERIFY2(m_jack.start(&error), qPrintable(error));
    }
    void cleanupTestCase()
    {
        m_scenario.reset();
        m_jack.stop();
    }

    static void startPedal(PedalSimProcess &pedal, const QString &model, const QString &mode, const QString &state)
    {
        QString error;
        QVERIFY2(pedal.start({QStringLiteral("--model"), model, QStringLiteral("--mode"), mode,
                              QStringLiteral("--state-dir"), state},
                             &error),
                 qPrintable(error));
    }

    // "None" in the type filters, then the one type switched on: exactly the rows show.
    static void showOnlyType(AppProcess &app, const QString &type, const QVector<int> &rows)
    {
        QVERIFY(app.click(QStringLiteral("typeNoneButton")));
        QTRY_VERIFY(app.isShown(QStringLiteral("typeFilter_") + type));
        QVERIFY(app.click(QStringLiteral("typeFilter_") + type));
        QTRY_COMPARE(visibleIn(app), namesOf(rows));
    }

    // Writes with the shortcut and waits for the end of the write: in normal mode the
    // double progress window closes itself; an image write (firmware-update mode) is
    // agreed to first and leaves its window open with the Ok button enabled, and the
    // user closes it. The
    // JACK server loses no message; a reply may still come later than the protocol
    // waits on a machine far busier than a user's. The write then ends with a time-out,
    // and the user answers it and writes again, once. Any other error is a fault.
    static void writeWithShortcut(AppProcess &app, bool image = false)
    {
        const QString shown = image ? QStringLiteral("writeProgressWindow") : QStringLiteral("writeDoubleProgressTop");
        const QString error = QStringLiteral("appDialogMessage");
        for (int attempt = 1;; ++attempt) {
            QVERIFY(app.key(QStringLiteral("Ctrl+W")));
            if (image) {
                // An image replaces the pedal's whole effect memory: the user agrees to it first.
                const QString yes = QStringLiteral("yesButton");
                QTRY_VERIFY_WITH_TIMEOUT(app.isShown(yes), 20000);
                const QString question = app.get(error, QStringLiteral("text")).toString();
                QVERIFY2(question.contains(QStringLiteral("in update mode?")), qPrintable(question));
                QVERIFY(app.click(yes));
            }
            QTRY_VERIFY_WITH_TIMEOUT(app.isShown(shown) || app.isShown(error), 20000);
            if (image) {
                const QString ok = QStringLiteral("writeProgressWindowOkButton");
                QTRY_VERIFY_WITH_TIMEOUT(app.isShown(error) || app.get(ok, QStringLiteral("enabled")).toBool(),
                                         operationTime);
                if (!app.isShown(error)) {
                    QVERIFY(app.click(ok));
                    QTRY_VERIFY(!app.isShown(shown));
                    return;
                }
            } else {
                QTRY_VERIFY_WITH_TIMEOUT(!app.isShown(shown), operationTime);
                // The write has ended (and shown any error) when Write is offered again.
                QTRY_VERIFY_WITH_TIMEOUT(app.get(QStringLiteral("writeButton"), QStringLiteral("enabled")).toBool(),
                                         operationTime);
                if (!app.isShown(error))
                    return;
            }
            const QString text = app.get(error, QStringLiteral("text")).toString();
            const QString failure = QStringLiteral("write attempt %1 ended with \"%2\"").arg(attempt).arg(text);
            QVERIFY2(attempt == 1 && isTimeOut(text), qPrintable(failure));
            qWarning("%s; writing again", qPrintable(failure));
            QVERIFY(app.click(QStringLiteral("okButton")));
            QTRY_VERIFY(!app.isShown(error));
        }
    }

    // Closes the window; the program asks about each unsaved list (one per effect
    // generation), and the user declines each time.
    static void closeDecliningSave(AppProcess &app)
    {
        const QString dontSave = QStringLiteral("dontSaveButton");
        const auto question = [&app] {
            return app.get(QStringLiteral("appDialogMessage"), QStringLiteral("text")).toString();
        };
        QVERIFY(!app.call(QStringLiteral("mainWindow"), QStringLiteral("close"), {}).isUndefined());
        QString answered;
        for (int asked = 0; asked < 2; ++asked) {
            QTRY_VERIFY(!app.isRunning() || (app.isShown(dontSave) && question() != answered));
            if (!app.isRunning())
                break;
            answered = question();
            QVERIFY(app.click(dontSave));
        }
        QVERIFY(app.waitForEnd(15000));
    }

    // A pedal that appears is chosen in the model selector and shown connected;
    // when it goes the selector says so.
    void pedalDetectedAndSelected_data()
    {
        QTest::addColumn<QString>("model");
        QTest::addColumn<QString>("mode");
        QTest::addColumn<int>("number");
        QTest::newRow("G1 Four, normal mode") << "G1 Four" << "normal" << int(DeviceManager::G1_Four);
        QTest::newRow("MS-50G, first generation") << "MS-50G" << "normal" << int(DeviceManager::MS_50G);
        QTest::newRow("G3n in firmware-update mode") << "G3n" << "update" << int(DeviceManager::G3n);
    }
    void pedalDetectedAndSelected()
    {
        QFETCH(QString, model);
        QFETCH(QString, mode);
        QFETCH(int, number);
        QTemporaryDir state;
        AppProcess app;
        startProgram(app);
        QTRY_COMPARE_WITH_TIMEOUT(app.get(QStringLiteral("connectionLabel"), QStringLiteral("text")).toString(),
                                  QStringLiteral("Not connected"), 5000);

        PedalSimProcess pedal;
        QString error;
        QVERIFY2(pedal.start({QStringLiteral("--model"), model, QStringLiteral("--mode"), mode,
                              QStringLiteral("--state-dir"), state.path()},
                             &error),
                 qPrintable(error));
        QTRY_COMPARE_WITH_TIMEOUT(app.get(QStringLiteral("connectionLabel"), QStringLiteral("text")).toString(),
                                  QStringLiteral("Connected"), searchPeriod);
        QCOMPARE(app.get(QStringLiteral("deviceSelector"), QStringLiteral("currentIndex")).toInt(), number);
        QCOMPARE(app.get(QStringLiteral("deviceSelector"), QStringLiteral("displayText")).toString(), model);
        QCOMPARE(app.get(QStringLiteral("AppGlobalVaribles"), QStringLiteral("currentDeviceIndex")).toInt(), number);
        QCOMPARE(app.get(QStringLiteral("AppGlobalVaribles"), QStringLiteral("isDeviceConnected")).toBool(), true);
        QCOMPARE(app.get(QStringLiteral("DeviceManager"), QStringLiteral("currentDeviceIsInNormalMode")).toBool(),
                 mode == QLatin1String("normal"));

        pedal.stop();
        QTRY_COMPARE_WITH_TIMEOUT(app.get(QStringLiteral("connectionLabel"), QStringLiteral("text")).toString(),
                                  QStringLiteral("Not connected"), searchPeriod);
        QCOMPARE(app.get(QStringLiteral("AppGlobalVaribles"), QStringLiteral("isDeviceConnected")).toBool(), false);
        QVERIFY2(app.quit(&error), qPrintable(error));
    }

    // The model picked with the keyboard is the one shown after the program is
    // closed and started again.
    void chosenModelReopensAfterRestart()
    {
        AppProcess app;
        startProgram(app);
        QString error;
        const int before = app.get(QStringLiteral("deviceSelector"), QStringLiteral("currentIndex"), &error).toInt();
        QVERIFY2(error.isEmpty(), qPrintable(error));
        QVERIFY2(app.click(QStringLiteral("deviceSelector"), &error), qPrintable(error));
        QTRY_VERIFY(app.isShown(QStringLiteral("deviceSelectorPopup")));
        QVERIFY(app.key(QStringLiteral("Escape")));
        QTRY_VERIFY(!app.isShown(QStringLiteral("deviceSelectorPopup")));
        for (int step = 0; step < 3; ++step)
            QVERIFY(app.key(QStringLiteral("Down")));
        const int chosen = before + 3;
        QTRY_COMPARE(app.get(QStringLiteral("deviceSelector"), QStringLiteral("currentIndex")).toInt(), chosen);
        QCOMPARE(app.get(QStringLiteral("AppGlobalVaribles"), QStringLiteral("currentDeviceIndex")).toInt(), chosen);
        const QString chosenName = app.get(QStringLiteral("deviceSelector"), QStringLiteral("displayText")).toString();
        QVERIFY(!chosenName.isEmpty());
        QVERIFY2(app.quit(&error), qPrintable(error));

        AppProcess again;
        startProgram(again);
        QTRY_COMPARE(again.get(QStringLiteral("deviceSelector"), QStringLiteral("currentIndex")).toInt(), chosen);
        QCOMPARE(again.get(QStringLiteral("deviceSelector"), QStringLiteral("displayText")).toString(), chosenName);
        QCOMPARE(again.get(QStringLiteral("AppGlobalVaribles"), QStringLiteral("currentDeviceIndex")).toInt(), chosen);
        QVERIFY2(again.quit(&error), qPrintable(error));
    }

    // The automation door answers clearly for what is not there.
    void unknownTargetsAreReported()
    {
        AppProcess app;
        startProgram(app);
        QString error;
        QVERIFY(app.get(QStringLiteral("noSuchItem"), QStringLiteral("text"), &error).isUndefined());
        QVERIFY(error.contains(QStringLiteral("noSuchItem")));
        QVERIFY(!app.click(QStringLiteral("AppGlobalVaribles"), &error));
        QVERIFY2(app.quit(&error), qPrintable(error));
    }

    // A pedal in firmware-update mode takes the selection as one file-system image;
    // the program then starts it normally and reads it back: a second-generation pedal
    // is read at once, a first-generation one when the user presses Import (the patch
    // probe). Both show exactly what was written, and the pedal's flash holds it. Two
    // steps per model, in this order: the write, then the program started again.
    void imageWriteReadsBack_data()
    {
        QTest::addColumn<QString>("model");
        QTest::addColumn<int>("number");
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("suffix");
        QTest::addColumn<bool>("readBack");
        struct Model
        {
            const char *name;
            int number;
            const char *type;
            const char *suffix;
        };
        const Model models[] = {{"G1 Four", DeviceManager::G1_Four, "SFX", ".ZD2"},
                                {"MS-50G", DeviceManager::MS_50G, "Dynamics", ".ZDL"}};
        for (const Model &model : models)
            for (const bool readBack : {false, true})
                QTest::addRow("%s: %s", model.name, readBack ? "read back by the program started again" : "image written")
                    << QString(model.name) << model.number << QString(model.type) << QString(model.suffix) << readBack;
    }
    void imageWriteReadsBack()
    {
        QFETCH(QString, model);
        QFETCH(int, number);
        QFETCH(QString, type);
        QFETCH(QString, suffix);
        QFETCH(bool, readBack);
        AppGlobalVariables::instance()->setCurrentDeviceIndex(number);
        if (readBack)
            readImageBack(model, number);
        else
            writeImage(model, number, type, suffix);
    }

    // A G1 Four carrying three effects, in three steps: the program finds it and reads
    // it at once; the user shows the SFX effects only, selects them all, writes, and
    // the pedal holds exactly the selection; the list is saved, and the program started
    // again without a pedal reopens it.
    void installedEffectsReadAtConnection()
    {
        AppGlobalVariables::instance()->setCurrentDeviceIndex(DeviceManager::G1_Four);
        m_scenario = std::make_unique<Scenario>();
        Scenario &s = *m_scenario;
        const QVector<int> installed = rowsOfType(QStringLiteral("Dynamics"), 3);
        s.shown = rowsOfType(QStringLiteral("SFX"), 1000);
        QCOMPARE(installed.size(), 3);
        QVERIFY(s.shown.size() > 1);
        s.selection = joined(installed, s.shown);
        QVERIFY(PedalStateFolder(s.state.path()).saveFileSystem(pedalWith(DeviceManager::G1_Four, installed)));

        AppProcess &app = s.app;
        OutputOnFailure diagnosis{app};
        STEP(startProgram(app));
        STEP(startPedal(s.pedal, QStringLiteral("G1 Four"), QStringLiteral("normal"), s.state.path()));
        // Found, selected and read at once: the installed effects are checked.
        QTRY_COMPARE_WITH_TIMEOUT(checkedIn(app), namesOf(installed), operationTime);
        QCOMPARE(app.get(QStringLiteral("deviceSelector"), QStringLiteral("displayText")).toString(),
                 QStringLiteral("G1 Four"));
        QTRY_VERIFY_WITH_TIMEOUT(!app.isShown(QStringLiteral("readProgressWindow")), operationTime);
        // The window closes at the import's last report; the import has ended when Import
        // is offered again (no operation starts while another runs).
        QTRY_VERIFY_WITH_TIMEOUT(app.get(QStringLiteral("importButton"), QStringLiteral("enabled")).toBool(),
                                 operationTime);
        s.passed = QStringLiteral("installed effects read");
    }

    void selectionWrittenToPedal()
    {
        STEP(expectStep(m_scenario, QStringLiteral("installed effects read")));
        Scenario &s = *m_scenario;
        AppProcess &app = s.app;
        OutputOnFailure diagnosis{app};
        // Only the SFX effects shown, all of them selected and written with the shortcuts.
        STEP(showOnlyType(app, QStringLiteral("SFX"), s.shown));
        QVERIFY(app.key(QStringLiteral("Ctrl+A")));
        QTRY_COMPARE(checkedIn(app), namesOf(s.selection));
        STEP(writeWithShortcut(app));

        // The write has ended; the pedal may save its state a moment after its last reply.
        QTRY_COMPARE(effectFilesOn(pedalFiles(s.state.path()), QStringLiteral(".ZD2")), pedalNamesOf(s.selection));
        const PedalFileSystem written = pedalFiles(s.state.path());
        QCOMPARE(written.file(QStringLiteral("FLST_SEQ.ZT2")).toHex(), effectListOf(s.selection).toHex());
        QCOMPARE(written.file(QStringLiteral("GUARDZDL.ZT2")), QByteArray(100, 'g'));
        for (int row : s.selection)
            QCOMPARE(written.file(library()->effect(row)->currentEffectFile()->inDeviceFileName()).size(),
                     fileBytes(library()->effect(row)).size());
        s.passed = QStringLiteral("selection written");
    }

    void savedListReopensWithoutPedal()
    {
        STEP(expectStep(m_scenario, QStringLiteral("selection written")));
        const std::unique_ptr<Scenario> scenario = std::move(m_scenario);
        AppProcess &app = scenario->app;
        OutputOnFailure diagnosis{app};
        // Saved through the save dialog (offscreen, Qt's own): the name is typed and confirmed.
        const QString listFile = scenario->state.filePath(QStringLiteral("mine.stv"));
        const QString listUrl = QUrl::fromLocalFile(listFile).toString();
        QVERIFY(app.click(QStringLiteral("saveAsButton")));
        QTRY_VERIFY(app.get(QStringLiteral("saveListDialog"), QStringLiteral("visible")).toBool());
        QString typeError;
        QVERIFY2(app.typeInDialog(listFile, &typeError), qPrintable(typeError));
        QTRY_COMPARE(app.get(QStringLiteral("AppGlobalVaribles"), QStringLiteral("currentEffectListFile")).toString(),
                     listUrl);
        QVERIFY(QFile::exists(listFile));
        QCOMPARE(app.get(QStringLiteral("AppGlobalVaribles"), QStringLiteral("currentEffectListEdited")).toBool(), false);

        QString error;
        QVERIFY2(app.quit(&error), qPrintable(error));
        scenario->pedal.stop();

        // Without a pedal the saved list comes back as it was saved.
        AppProcess again;
        OutputOnFailure diagnosisAgain{again};
        STEP(startProgram(again));
        QTRY_COMPARE(again.get(QStringLiteral("AppGlobalVaribles"), QStringLiteral("currentEffectListFile")).toString(),
                     listUrl);
        QCOMPARE(again.get(QStringLiteral("deviceSelector"), QStringLiteral("displayText")).toString(),
                 QStringLiteral("G1 Four"));
        QCOMPARE(checkedIn(again), namesOf(scenario->selection));
        QCOMPARE(again.get(QStringLiteral("AppGlobalVaribles"), QStringLiteral("currentEffectListEdited")).toBool(), false);
        QVERIFY2(again.quit(&error), qPrintable(error));
    }
};

QTEST_GUILESS_MAIN(TestWholeProgram)
#include "tst_wholeprogram.moc"
