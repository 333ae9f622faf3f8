// The settings keys the C++ reads: their stored strings, and the same names in the interface's store.
#include "base/SettingsKeys.h"
#include "testsupport.h"

#include <QFile>
#include <QRegularExpression>
#include <QtTest>

// Reads the key names the interface stores from the QML source, then checks each C++ key string
// against both a fixed literal and that list.
class TestSettingsKeys : public QObject
{
    Q_OBJECT

    // The key names AppSettings keeps in its "main" store.
    QStringList m_mainStoreKeys;

private slots:
    // initTestCase: reads AppSettings.qml from the source tree, finds the first "store: mainStore,
    // keys: [...]" list and collects each double-quoted name in it.
    void initTestCase()
    {
        QFile file(TestSupport::sourceDir() + QStringLiteral("/qml/Common/AppSettings.qml"));
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QString text = QString::fromUtf8(file.readAll());
        // [^\]]* stops at the first ']', so the capture holds only the text inside that one
        // bracket pair.
        const QRegularExpression mainKeys(QStringLiteral("store: mainStore, keys: \\[([^\\]]*)\\]"));
        const QRegularExpressionMatch match = mainKeys.match(text);
        QVERIFY(match.hasMatch());
        // Only names made of ASCII letters and digits are collected; a quoted name with any other
        // character would be skipped.
        const QRegularExpression quoted(QStringLiteral("\"([A-Za-z0-9]+)\""));
        auto it = quoted.globalMatch(match.captured(1));
        while (it.hasNext())
            m_mainStoreKeys << it.next().captured(1);
        // More than ten names shows that a whole list was read, not a fragment.
        QVERIFY(m_mainStoreKeys.size() > 10);
    }

    // The stored strings never change: a renamed key would lose every user's setting.
    void storedStrings_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("stored");
        QTest::addColumn<bool>("inInterfaceStore");
        using namespace SettingsKeys;
        QTest::newRow("debug log") << key(enableDebugLog) << "main/enableDebugLog" << true;
        QTest::newRow("developer functions") << key(enableDeveloperFunctions) << "main/enableDeveloperFunctions" << true;
        QTest::newRow("drums") << key(writeDrums) << "main/writeDrums" << true;
        QTest::newRow("skipped build") << key(skipUpdateBuildNumber) << "main/skipUpdateBuildNumber" << true;
        // The folder keys are built from a number: 1 gives the Zdl name, 2 gives the Zd2 name.
        QTest::newRow("zdl folder read") << readEffectsFromFolder(1) << "main/readEffectsZdlFromFolder" << true;
        QTest::newRow("zd2 folder read") << readEffectsFromFolder(2) << "main/readEffectsZd2FromFolder" << true;
        QTest::newRow("zdl folder") << effectsFolderPath(1) << "main/effectsZdlFolderPath" << true;
        QTest::newRow("zd2 folder") << effectsFolderPath(2) << "main/effectsZd2FolderPath" << true;
        QTest::newRow("zdl prefer folder") << effectsPreferLoadFromFolder(1) << "main/effectsZdlPreferLoadFromFolder" << true;
        QTest::newRow("zd2 prefer folder") << effectsPreferLoadFromFolder(2) << "main/effectsZd2PreferLoadFromFolder" << true;
        QTest::newRow("type number patch") << key(replaceTypeNumberZd2) << "main/replaceTypeNumberZd2" << true;
        QTest::newRow("index patch") << key(replace0xCIndexZd2) << "main/replace0xCIndexZd2" << true;
        QTest::newRow("undo folders kept") << key(undoFoldersKept) << "main/undoFoldersKept" << true;
        // The update/ keys are not part of the interface's main store, so these rows expect them
        // to be absent.
        QTest::newRow("update server") << key(updateServer) << "update/server" << false;
        QTest::newRow("update user") << key(updateUserName) << "update/userName" << false;
        QTest::newRow("update password") << key(updatePassword) << "update/password" << false;
    }
    void storedStrings()
    {
        QFETCH(QString, key);
        QFETCH(QString, stored);
        QFETCH(bool, inInterfaceStore);
        QCOMPARE(key, stored);
        // What the C++ reads is what the settings page writes.
        const QString name = key.section(QLatin1Char('/'), 1);
        QCOMPARE(m_mainStoreKeys.contains(name), inInterfaceStore);
    }
};

QTEST_GUILESS_MAIN(TestSettingsKeys)
#include "tst_settingskeys.moc"
