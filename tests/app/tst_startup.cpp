// Starts the built program as a user would (offscreen) and checks what it does at start-up.
#include "testsupport.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSettings>
#include <QTemporaryDir>
#include <QtTest>

class TestStartup : public QObject
{
    Q_OBJECT
private slots:
    void startsCleanlyFromAnyWorkingFolder();
    void missingDataFilesAreFatal();
    void debugLogFollowsSetting();

private:
    // Runs the program for a moment, returns what it printed on stderr.
    QString runFor(const QString &program, const QString &workingDir, int ms);
};

QString TestStartup::runFor(const QString &program, const QString &workingDir, int ms)
{
    QProcess p;
    p.setProgram(program);
    p.setWorkingDirectory(workingDir);
    p.setProcessChannelMode(QProcess::SeparateChannels);
    p.start();
    if (!p.waitForStarted(5000))
        return QStringLiteral("<did not start>");
    if (p.waitForFinished(ms))
        return QStringLiteral("<exited early: %1> ").arg(p.exitCode()) + QString::fromUtf8(p.readAllStandardError());
    p.terminate();
    p.waitForFinished(5000);
    return QString::fromUtf8(p.readAllStandardError());
}

static QString programPath() { return TestSupport::binaryDir() + "/bin/stompvault"; }

void TestStartup::startsCleanlyFromAnyWorkingFolder()
{
    QTemporaryDir elsewhere;
    const QString err = runFor(programPath(), elsewhere.path(), 3000);
    QVERIFY2(!err.contains("<exited early"), qPrintable(err));
    QVERIFY2(!err.contains("qrc:/"), qPrintable(err));
    QVERIFY2(!err.contains("not found, reinstall application"), qPrintable(err));
}

void TestStartup::missingDataFilesAreFatal()
{
    // A copy of the program with no data folder beside it still starts and reports the fatal error.
    QTemporaryDir install;
    QVERIFY(QDir().mkpath(install.path() + "/bin"));
    const QString copy = install.path() + "/bin/stompvault";
    QVERIFY(QFile::copy(programPath(), copy));
    QFile::setPermissions(copy, QFile::permissions(programPath()));
    const QString err = runFor(copy, TestSupport::binaryDir() + "/bin", 3000);
    QVERIFY2(!err.contains("<exited early"), qPrintable(err));
    QVERIFY2(err.contains("File \"icons_devices.dat\" not found, reinstall application"), qPrintable(err));
}

void TestStartup::debugLogFollowsSetting()
{
    const QString logFile = QDir::homePath() + "/Documents/Stompvault/logs/debug.log";
    QFile::remove(logFile);
    {
        QSettings s(QSettings::NativeFormat, QSettings::UserScope, "Stompvault", "Stompvault 2");
        s.setValue("main/enableDebugLog", false);
    }
    runFor(programPath(), QDir::tempPath(), 1500);
    QVERIFY(!QFile::exists(logFile));
    {
        QSettings s(QSettings::NativeFormat, QSettings::UserScope, "Stompvault", "Stompvault 2");
        s.setValue("main/enableDebugLog", true);
    }
    runFor(programPath(), QDir::tempPath(), 2500);
    QFile f(logFile);
    QVERIFY(f.open(QIODevice::ReadOnly));
    const QByteArray text = f.readAll();
    QVERIFY(text.startsWith(QByteArray(53, '=') + "\nStompvault 2.3.3"));
    QVERIFY(text.contains("Start - "));
}

QTEST_GUILESS_MAIN(TestStartup)
#include "tst_startup.moc"
