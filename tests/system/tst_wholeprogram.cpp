// The built stompvault program as a user meets it: started offscreen beside a
// private JACK server and the stompvault-pedal-sim program, driven through its
// debug-build automation socket (clicks, keys, property reads), at real timing.
#include "DeviceManager.h"
#include "DeviceSearch.h"
#include "appprocess.h"
#include "jackfixture.h"

#include <QJsonArray>
#include <QTemporaryDir>
#include <QtTest>

class TestWholeProgram : public QObject
{
    Q_OBJECT
    JackServer m_jack;

    // One search period plus the identity exchanges on a busy machine.
    static constexpr int searchPeriod = DeviceSearch::interval * 2 + 3000;

    static void startProgram(AppProcess &app)
    {
        QString error;
        QVERIFY2(app.start(&error), qPrintable(error));
    }

private slots:
    void initTestCase()
    {
        QVERIFY2(QFile::exists(AppProcess::programPath()), qPrintable(AppProcess::programPath()));
        QVERIFY(QFile::exists(PedalSimProcess::programPath()));
        QString error;
        QVERIFY2(m_jack.start(&error), qPrintable(error));
    }
    void cleanupTestCase() { m_jack.stop(); }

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
};

QTEST_GUILESS_MAIN(TestWholeProgram)
#include "tst_wholeprogram.moc"
