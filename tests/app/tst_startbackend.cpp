// The start's back end with a pedal model stored: the model is chosen before the interface is
// made, and the library and the pedal models are left as the interface's choice of the model
// used to leave them. The controllers exist once per process, so each model is started in a
// process of its own: this test runs itself with the model to start with.
#include "app/AppGlobalVariables.h"
#include "app/AppStartup.h"
#include "device/DeviceManager.h"
#include "models/EffectManager.h"
#include "models/EffectModel.h"
#include "LoopbackMidiBus.h"
#include "testsupport.h"

#include <QApplication>
#include <QProcess>
#include <QSettings>
#include <QtTest>

namespace {

const char modelVariable[] = "SV_START_WITH_MODEL";

// Per effect of the library on screen, whether the chosen model can take it.
QString availability()
{
    const EffectModel *model = EffectManager::instance()->effectModel();
    QString marks;
    for (int row = 0; row < model->rowCount(); ++row)
        marks += model->index(row, 0).data(EffectModel::AvailableRole).toBool() ? QLatin1Char('1') : QLatin1Char('0');
    return marks;
}

// The started back end, one "name value" per line.
int startAndReport(int stored)
{
    AppGlobalVariables *globals = AppGlobalVariables::instance();
    globals->settings()->setValue(QStringLiteral("main/lastActiveDevice"), stored);
    AppStartup::selectStoredModel();
    AppStartup::startBackend();

    const QString atStart = availability();
    const int checkedPages = EffectManager::instance()->effectModel()->checkedEffectsPageSize();
    // What the interface's choice of the model used to do.
    EffectManager::instance()->recountCheckedEffectsPageSize();
    const DeviceManager *devices = DeviceManager::instance();
    std::printf("model %d\ngeneration %d\navailable %d\nsameAsRecounted %d\nsamePagesAsRecounted %d\n"
                "budget %u\nonlineBudget %u\nfatal %d\n",
                globals->currentDeviceIndex(), int(globals->currentEffectGeneration()),
                int(atStart.count(QLatin1Char('1'))), int(atStart == availability()),
                int(checkedPages == EffectManager::instance()->effectModel()->checkedEffectsPageSize()),
                devices->currentFsPageSize(), devices->currentFsPageSizeOnline(), int(globals->isFatalError()));
    std::fflush(stdout);
    return 0;
}

}

class TestStartBackend : public QObject
{
    Q_OBJECT
private slots:
    void storedModelIsReadyBeforeTheInterface_data();
    void storedModelIsReadyBeforeTheInterface();
};

void TestStartBackend::storedModelIsReadyBeforeTheInterface_data()
{
    QTest::addColumn<int>("stored");
    QTest::addColumn<int>("generation");
    // The first model is also the one chosen before any choice: nothing changes for it.
    QTest::newRow("MS-50G, the first model") << int(DeviceManager::MS_50G) << 1;
    QTest::newRow("another first-generation model") << int(DeviceManager::MS_70CDR) << 1;
    QTest::newRow("G1 Four") << int(DeviceManager::G1_Four) << 2;
}

void TestStartBackend::storedModelIsReadyBeforeTheInterface()
{
    QFETCH(int, stored);
    QFETCH(int, generation);

    QProcess child;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QLatin1String(modelVariable), QString::number(stored));
    child.setProcessEnvironment(environment);
    child.start(QCoreApplication::applicationFilePath(), QStringList());
    QVERIFY(child.waitForFinished(120000));
    QCOMPARE(child.exitCode(), 0);
    QMap<QString, QString> report;
    for (const QByteArray &line : child.readAllStandardOutput().split('\n')) {
        const QList<QByteArray> parts = line.trimmed().split(' ');
        if (parts.size() == 2)
            report.insert(QString::fromLatin1(parts.at(0)), QString::fromLatin1(parts.at(1)));
    }
    QVERIFY2(!report.isEmpty(), child.readAllStandardError().constData());

    QCOMPARE(report.value("fatal"), QStringLiteral("0"));
    QCOMPARE(report.value("model").toInt(), stored);
    QCOMPARE(report.value("generation").toInt(), generation);
    // The library tells which effects the stored model takes, as a recount for it does.
    QVERIFY(report.value("available").toInt() > 0);
    QCOMPARE(report.value("sameAsRecounted"), QStringLiteral("1"));
    QCOMPARE(report.value("samePagesAsRecounted"), QStringLiteral("1"));
    // Until a pedal reports its own figure, its memory budget is the catalogue's, also for the
    // first model, which is the one chosen before any choice.
    QVERIFY(report.value("budget").toUInt() > 0);
    QCOMPARE(report.value("onlineBudget"), report.value("budget"));
}

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    TestSupport::useProgramNames();
    // The device search runs on an empty in-memory MIDI service.
    const auto noPedals = LoopbackMidiBus::create();
    noPedals->install();
    if (qEnvironmentVariableIsSet(modelVariable))
        return startAndReport(qEnvironmentVariableIntValue(modelVariable));
    TestStartBackend test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_startbackend.moc"
