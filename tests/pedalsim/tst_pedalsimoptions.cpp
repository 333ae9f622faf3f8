// The simulator program refuses a latency it cannot keep before it touches any
// MIDI service, with a plain message and its own exit code.
#include "jackfixture.h"

#include <QProcess>
#include <QtTest>

class TestPedalSimOptions : public QObject
{
    Q_OBJECT
private slots:
    void badLatencyIsRefused_data()
    {
        QTest::addColumn<QString>("latency");
        QTest::newRow("negative") << "-1";
        QTest::newRow("not a number") << "fast";
        QTest::newRow("empty") << "";
        QTest::newRow("fraction") << "2.5";
        QTest::newRow("beyond ten seconds") << "10001";
    }
    void badLatencyIsRefused()
    {
        QFETCH(QString, latency);
        QProcess program;
        program.start(PedalSimProcess::programPath(), {QStringLiteral("--latency-ms"), latency});
        QVERIFY2(program.waitForFinished(30000), "the program did not end");
        QCOMPARE(program.exitStatus(), QProcess::NormalExit);
        QCOMPARE(program.exitCode(), 2);
        QVERIFY(QString::fromLocal8Bit(program.readAllStandardError())
                    .contains(QStringLiteral("latency must be a whole number of milliseconds from 0 to 10000")));
    }
};

QTEST_GUILESS_MAIN(TestPedalSimOptions)
#include "tst_pedalsimoptions.moc"
