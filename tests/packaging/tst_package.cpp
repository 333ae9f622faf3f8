// Builds the Debian package of this build tree, unpacks it into a temporary root
// (as dpkg would lay it out) and starts the unpacked program offscreen.
#include "testsupport.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

class TestPackage : public QObject
{
    Q_OBJECT
private slots:
    void packageInstallsAndStarts();
};

// Runs a program to completion and returns its exit code. It returns -1 when the program does not
// finish within 600000 ms (ten minutes) or ends abnormally. Stdout and stderr are merged, so the
// output holds both; it is read only after the process ends.
static int run(const QString &program, const QStringList &args, const QString &cwd, QString *output = nullptr)
{
    QProcess p;
    p.setWorkingDirectory(cwd);
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(program, args);
    if (!p.waitForFinished(600000))
        return -1;
    if (output)
        *output = QString::fromUtf8(p.readAll());
    return p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
}

void TestPackage::packageInstallsAndStarts()
{
    QTemporaryDir out;
    QString log;
    // Packs the build tree with CPack's DEB generator into a fresh directory so exactly one
    // matching package can be found; the log is shown if that fails.
    QCOMPARE(run("cpack", {"-G", "DEB", "-B", out.path(), "--config",
                           TestSupport::binaryDir() + "/CPackConfig.cmake"},
                 TestSupport::binaryDir(), &log), 0);
    const QStringList debs = QDir(out.path()).entryList({"stompvault_*.deb"});
    QVERIFY2(debs.size() == 1, qPrintable(log));

    QString info;
    QCOMPARE(run("dpkg-deb", {"--info", out.path() + "/" + debs.first()}, out.path(), &info), 0);
    QVERIFY(info.contains("Package: stompvault"));
    // The control information must list a postinst script.
    QVERIFY(info.contains("postinst"));

    QTemporaryDir root;
    // dpkg -x only extracts the files into root without running the package's scripts, so nothing
    // is installed on the system.
    QCOMPARE(run("dpkg", {"-x", out.path() + "/" + debs.first(), root.path()}, root.path()), 0);
    const QString prefix = root.path() + "/opt/stompvault";
    QVERIFY(QFile::exists(prefix + "/bin/stompvault"));
    QVERIFY(QFile::exists(prefix + "/bin/stompvault-cli"));
    QVERIFY(QFile::exists(prefix + "/share/applications/stompvault.desktop"));
    QVERIFY(QFile::exists(prefix + "/share/icons/hicolor/scalable/apps/stompvault.svg"));
    const QStringList data = QDir(prefix + "/Resources/data").entryList({"*.dat"});
    // Exactly ten .dat files are expected in Resources/data.
    QCOMPARE(data.size(), 10);

    // The unpacked program finds its data files beside it and starts without a fatal error.
    QProcess p;
    p.setWorkingDirectory(root.path());
    p.start(prefix + "/bin/stompvault", QStringList());
    QVERIFY(p.waitForStarted(5000));
    // The program must still be running after three seconds; if it has exited, its standard error
    // is printed.
    QVERIFY2(!p.waitForFinished(3000), qPrintable(QString::fromUtf8(p.readAllStandardError())));
    p.terminate();
    p.waitForFinished(5000);
    const QString err = QString::fromUtf8(p.readAllStandardError());
    // Once the program is stopped, its standard error must carry neither the missing-data message
    // nor any qrc:/ path.
    QVERIFY2(!err.contains("not found, reinstall application"), qPrintable(err));
    QVERIFY2(!err.contains("qrc:/"), qPrintable(err));
}

QTEST_GUILESS_MAIN(TestPackage)
#include "tst_package.moc"
