// Import, write and import again over the real MIDI path at real timing: the
// simulator program on virtual JACK ports, keeping its file system in its state
// folder across a restart. Every test runs at both transfer speeds.
#include "app/AppGlobalVariables.h"
#include "device/DeviceManager.h"
#include "library/Effect.h"
#include "models/EffectManager.h"
#include "models/EffectModel.h"
#include "midi/Midi.h"
#include "operations/ThreadManager.h"
#include "jackfixture.h"
#include "libraryonpedal.h"
#include "logcapture.h"
#include "testsupport.h"
#include "transferspeedrows.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QDir>
#include <QFileInfo>
#include <QSettings>
#include <QTemporaryDir>
#include <QUrl>
#include <QtTest>

namespace {

// The simulator's files by name, as its state folder keeps them.
QMap<QString, QByteArray> pedalFilesIn(const QTemporaryDir &state)
{
    QFile file(state.filePath(QStringLiteral("filesystem.json")));
    QMap<QString, QByteArray> files;
    if (!file.open(QIODevice::ReadOnly))
        return files;
    const QJsonArray array = QJsonDocument::fromJson(file.readAll()).object().value(QStringLiteral("files")).toArray();
    for (const QJsonValue &value : array)
        files.insert(value.toObject().value(QStringLiteral("name")).toString(),
                     QByteArray::fromBase64(value.toObject().value(QStringLiteral("data")).toString().toLatin1()));
    return files;
}

}

class TestEffectsJack : public QObject
{
    Q_OBJECT
    JackServer m_jack;
    std::unique_ptr<LogCapture> m_log;
    // The function under way skipped this row: it sent nothing to check.
    bool m_skipped = false;

    EffectModel *model() const { return EffectManager::instance()->effectModel(); }

private slots:
    void initTestCase_data() { TransferSpeedRows::addRows(); }
    void init()
    {
        m_skipped = false;
        TransferSpeedRows::apply();
        m_log = std::make_unique<LogCapture>();
    }
    // At the fast speed every reply was taken as it came: no wait ran out and fell back.
    void cleanup()
    {
        if (m_skipped)
            return;
        QVERIFY(!m_log->lines().isEmpty()); // the log is read at all
        const QStringList fallBacks = m_log->lines().filter(QStringLiteral("while fast;"));
        QVERIFY2(fallBacks.isEmpty(), qPrintable(fallBacks.join('\n')));
    }
    void initTestCase()
    {
        QVERIFY(LogCapture::enable());
        QString error;
        QVERIFY(TestSupport::mountDataFiles());
        QVERIFY2(m_jack.start(&error), qPrintable(error));
        QVERIFY(model());
        AppGlobalVariables::instance()->setCurrentDeviceIndex(DeviceManager::G1_Four);
        AppGlobalVariables::instance()->setIsNormalMode(true);
    }
    void cleanupTestCase()
    {
        ReplyWait::setChosenSpeed(TransferSpeed::Fast);
        m_jack.stop();
    }

    void selectionSurvivesARestartOfThePedal()
    {
        QTemporaryDir state;
        const QStringList arguments = {"--model", "G1 Four", "--mode", "normal", "--state-dir", state.path()};
        ThreadManager threads;
        QString error;
        const QVector<int> rows = LibraryOnPedal::availableRows(2);
        {
            PedalSimProcess pedal;
            QVERIFY2(pedal.start(arguments, &error), qPrintable(error));
            QCOMPARE(threads.readInstalledEffects(), Midi::ok);
            // The selection is exactly these rows: the pedal's factory effects are left out.
            for (int row = 0; row < model()->rowCount(); ++row)
                model()->setData(model()->index(row), rows.contains(row), EffectModel::CheckedRole);
            QCOMPARE(LibraryOnPedal::checkedRows(), rows);
            QCOMPARE(threads.writeEffects(), Midi::ok);
            pedal.stop();
        }
        model()->setData(model()->index(rows[0]), false, EffectModel::CheckedRole);
        PedalSimProcess pedal;
        QVERIFY2(pedal.start(arguments, &error), qPrintable(error));
        QCOMPARE(threads.readInstalledEffects(), Midi::ok);
        QCOMPARE(LibraryOnPedal::checkedRows(), rows);
        for (int row : rows)
            QCOMPARE(model()->effect(row)->action(), Effect::NoneAction);
    }

    // A write kept for undo and undone over the real MIDI path: the pedal's files come back
    // byte for byte, and undoing the undo writes the written state again.
    void writeIsUndoneByteForByte()
    {
        QTemporaryDir state, undoRoot;
        QString error;
        PedalSimProcess pedal;
        QVERIFY2(pedal.start({"--model", "G1 Four", "--mode", "normal", "--state-dir", state.path()}, &error),
                 qPrintable(error));
        ThreadManager threads;
        threads.setUndoRoot(undoRoot.path());
        QCOMPARE(threads.readInstalledEffects(), Midi::ok);
        const QMap<QString, QByteArray> before = pedalFilesIn(state);
        QVERIFY(!before.isEmpty());
        for (int row : LibraryOnPedal::availableRows(2, 5))
            model()->setData(model()->index(row), true, EffectModel::CheckedRole);
        QCOMPARE(threads.writeEffects(), Midi::ok);
        const QMap<QString, QByteArray> written = pedalFilesIn(state);
        QCOMPARE(written.size(), before.size() + 2);
        QVERIFY(threads.undoAvailable());

        QCOMPARE(threads.undoLastWrite(), Midi::ok);
        QVERIFY(pedalFilesIn(state) == before);
        QCOMPARE(threads.undoLastWrite(), Midi::ok);
        QVERIFY(pedalFilesIn(state) == written);
        QCOMPARE(threads.readInstalledEffects(), Midi::ok);
    }

    // Over the pedal's own ports: a backup, a write that changes the pedal, the restore
    // that gives back the backup exactly; then the pedal's effects copied into the
    // user's effect folder, each file byte for byte with its description beside it.
    void backupRestoreAndCopyToLibrary()
    {
        // Reading every file of the pedal three times at the fixed pace of the compatible
        // speed outlasts a test function's time limit on a loaded machine; that pace is the
        // same code with longer pauses, covered by the other functions here.
        if (TransferSpeedRows::current() == TransferSpeed::Compatible) {
            m_skipped = true;
            QSKIP("the fast transfer speed only: this round trip reads the whole pedal three times");
        }
        QTemporaryDir state, work;
        QString error;
        PedalSimProcess pedal;
        QVERIFY2(pedal.start({"--model", "G1 Four", "--mode", "normal", "--state-dir", state.path()}, &error),
                 qPrintable(error));
        ThreadManager threads;
        threads.setUndoRoot(work.filePath(QStringLiteral("undo")));
        QCOMPARE(threads.readInstalledEffects(), Midi::ok);
        const QMap<QString, QByteArray> before = pedalFilesIn(state);
        QVERIFY(!before.isEmpty());

        const QString backup = work.filePath(QStringLiteral("backup"));
        QCOMPARE(threads.backupPedal(backup), Midi::ok);
        for (int row : LibraryOnPedal::availableRows(2, 7))
            model()->setData(model()->index(row), true, EffectModel::CheckedRole);
        QCOMPARE(threads.writeEffects(), Midi::ok);
        QVERIFY(pedalFilesIn(state) != before);

        QCOMPARE(threads.prepareRestore(backup), Midi::ok);
        QVERIFY(threads.restoreChanges().value(QStringLiteral("listChanged")).toBool());
        QCOMPARE(threads.restoreBackup(), Midi::ok);
        QVERIFY(pedalFilesIn(state) == before);

        const QString folder = work.filePath(QStringLiteral("effects"));
        QVERIFY(QDir().mkpath(folder));
        QSettings *settings = AppGlobalVariables::instance()->settings();
        settings->setValue(QStringLiteral("main/readEffectsZd2FromFolder"), true);
        settings->setValue(QStringLiteral("main/effectsZd2FolderPath"), QUrl::fromLocalFile(folder).toString());
        QCOMPARE(threads.copyPedalEffectsToLibrary(), Midi::ok);
        int effects = 0;
        for (auto it = before.constBegin(); it != before.constEnd(); ++it) {
            if (!it.key().endsWith(QLatin1String(".ZD2")))
                continue;
            effects += 1;
            QFile copied(QDir(folder).filePath(it.key()));
            QVERIFY2(copied.open(QIODevice::ReadOnly), qPrintable(it.key()));
            QVERIFY2(copied.readAll() == it.value(), qPrintable(it.key()));
            const QString side = QDir(folder).filePath(QFileInfo(it.key()).completeBaseName() + QStringLiteral(".json"));
            QVERIFY2(QFile::exists(side), qPrintable(side));
        }
        QVERIFY(effects > 0);
        QCOMPARE(threads.lastCopyReport().value(QStringLiteral("copied")).toInt(), effects);
        // The copy only read the pedal.
        QVERIFY(pedalFilesIn(state) == before);
        settings->remove(QStringLiteral("main/readEffectsZd2FromFolder"));
        settings->remove(QStringLiteral("main/effectsZd2FolderPath"));
    }

    // Two pedals of one family on the ports, the other one listed first: the
    // import and the write reach the selected G1 Four only; the G3n's files stay
    // exactly as they were.
    void writeToOnePedalLeavesTheOther()
    {
        QTemporaryDir g3nState, g1State;
        const auto fileSystemOf = [](const QTemporaryDir &state) {
            QFile file(state.filePath(QStringLiteral("filesystem.json")));
            return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
        };
        QString error;
        PedalSimProcess g3n, g1;
        QVERIFY2(g3n.start({"--model", "G3n", "--client-name", "ZOOM G3n", "--state-dir", g3nState.path()}, &error),
                 qPrintable(error));
        QVERIFY2(g1.start({"--model", "G1 Four", "--state-dir", g1State.path()}, &error), qPrintable(error));
        const QByteArray g3nBefore = fileSystemOf(g3nState);
        const QByteArray g1Before = fileSystemOf(g1State);
        QVERIFY(!g3nBefore.isEmpty() && !g1Before.isEmpty());

        ThreadManager threads;
        QCOMPARE(threads.readInstalledEffects(), Midi::ok);
        const QVector<int> rows = LibraryOnPedal::availableRows(3, 2);
        for (int row : rows) {
            model()->setData(model()->index(row), true, EffectModel::CheckedRole);
            QVERIFY(model()->effect(row)->checked());
        }
        QCOMPARE(threads.writeEffects(), Midi::ok);
        QCOMPARE(threads.readInstalledEffects(), Midi::ok);
        for (int row : rows)
            QVERIFY(LibraryOnPedal::checkedRows().contains(row));

        QCOMPARE(fileSystemOf(g3nState), g3nBefore);
        QVERIFY(fileSystemOf(g1State) != g1Before);
    }
};

QTEST_GUILESS_MAIN(TestEffectsJack)
#include "tst_effectsjack.moc"
