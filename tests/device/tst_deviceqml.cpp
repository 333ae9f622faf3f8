/*
 * Loads an inline QML window whose ComboBox shows DeviceManager's list model, and checks its
 * bindings from C++. The three singletons are registered before the component is compiled, since
 * its imports name them. The selector and the global current index follow each other both ways: a
 * key press activates a row and writes the index, and DeviceManager's deviceListChanged moves the
 * index to the connected pedal. Both test slots use one window in declaration order and share the
 * singletons' state, and the second turns drum writing on.
 */
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickWindow>
#include <QtTest>

#include "app/AppGlobalVariables.h"
#include "device/DeviceManager.h"
#include "device/DrumManager.h"

// The device catalogue as QML sees it: a model selector fed by the list model,
// predicates called with the current index, budgets and drum look-ups.
class TestDeviceQml : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void selectorShowsCatalogueAndFollowsKeys();
    void connectedPedalIsSelected();

private:
    QQmlEngine *m_engine = nullptr;
    QQuickWindow *m_window = nullptr;
};

// Each window property calls into DeviceManager or DrumManager with
// AppGlobalVaribles.currentDeviceIndex, so QML re-evaluates it whenever that index changes.
static const char *const selectorQml = R"(
import QtQuick 2.15
import QtQuick.Controls 2.15
import QtQuick.Window 2.15
import AppGlobalVaribles 1.0
import DeviceManager 1.0
import DrumManager 1.0

Window {
    width: 300; height: 200; visible: true
    property bool isMs: DeviceManager.isMsDevice(AppGlobalVaribles.currentDeviceIndex)
    property bool isGB3n: DeviceManager.isGB3nDevice(AppGlobalVaribles.currentDeviceIndex)
    property string deviceName: DeviceManager.currentDeviceName
    property int budget: DeviceManager.currentFsPageSize
    property int defaultDrumPages: DrumManager.drumsetPageSize("default")
    property int a1DrumFiles: DrumManager.drumsetFileCount("A1_Four")

    ComboBox {
        id: selector
        objectName: "selector"
        focus: true
        width: 200
        model: DeviceManager.deviceModel
        textRole: "name"
        valueRole: "isConnected"
        currentIndex: AppGlobalVaribles.currentDeviceIndex
        onActivated: AppGlobalVaribles.currentDeviceIndex = index
    }
    Connections {
        target: DeviceManager
        function onDeviceListChanged(deviceNumber) { AppGlobalVaribles.currentDeviceIndex = deviceNumber }
    }
}
)";

void TestDeviceQml::initTestCase()
{
    // Drum writing starts off, which gives the 698 budget the first test expects for MS-50G.
    AppGlobalVariables::instance()->setWriteDrums(false);
    AppGlobalVariables::instance()->setCurrentDeviceIndex(DeviceManager::MS_50G);
    qmlRegisterSingletonInstance("AppGlobalVaribles", 1, 0, "AppGlobalVaribles", AppGlobalVariables::instance());
    qmlRegisterSingletonInstance("DeviceManager", 1, 0, "DeviceManager", DeviceManager::instance());
    qmlRegisterSingletonInstance("DrumManager", 1, 0, "DrumManager", DrumManager::instance());
    m_engine = new QQmlEngine();
    QQmlComponent component(m_engine);
    // The URL only names the document; nothing is read from disk.
    component.setData(selectorQml, QUrl(QStringLiteral("file:///selector.qml")));
    QObject *root = component.create();
    QVERIFY2(root, qPrintable(component.errorString()));
    m_window = qobject_cast<QQuickWindow *>(root);
    QVERIFY(m_window);
    // The key clicks in the first test need an exposed window.
    QVERIFY(QTest::qWaitForWindowExposed(m_window));
}

void TestDeviceQml::cleanupTestCase()
{
    // The window goes before the engine its bindings were created in.
    delete m_window;
    delete m_engine;
}

void TestDeviceQml::selectorShowsCatalogueAndFollowsKeys()
{
    QObject *selector = m_window->findChild<QObject *>(QStringLiteral("selector"));
    QVERIFY(selector);
    QCOMPARE(selector->property("count").toInt(), 19);
    QCOMPARE(selector->property("currentText").toString(), QStringLiteral("MS-50G"));
    QCOMPARE(m_window->property("isMs").toBool(), true);
    QCOMPARE(m_window->property("budget").toInt(), 698);
    QCOMPARE(m_window->property("defaultDrumPages").toInt(), 148);
    QCOMPARE(m_window->property("a1DrumFiles").toInt(), 37);

    // Three steps down the list: MS-60B, MS-70CDR, G1on.
    m_window->requestActivate();
    // Each Down press moves the focused ComboBox one row and emits activated, whose handler writes
    // the global index.
    for (int i = 0; i < 3; ++i)
        QTest::keyClick(m_window, Qt::Key_Down);
    QCOMPARE(AppGlobalVariables::instance()->currentDeviceIndex(), int(DeviceManager::G1on));
    QCOMPARE(m_window->property("deviceName").toString(), QStringLiteral("G1on"));
    QCOMPARE(m_window->property("isMs").toBool(), false);
    QCOMPARE(m_window->property("budget").toInt(), 776);
}

void TestDeviceQml::connectedPedalIsSelected()
{
    QObject *selector = m_window->findChild<QObject *>(QStringLiteral("selector"));
    QVERIFY(selector);
    AppGlobalVariables::instance()->setWriteDrums(true);
    // Connecting emits deviceListChanged, whose QML handler moves the index to G3n, so the
    // selector and the bindings follow.
    DeviceManager::instance()->deviceConnected(DeviceManager::G3n);
    QCOMPARE(selector->property("currentText").toString(), QStringLiteral("G3n"));
    // currentValue reads the isConnected role, set as valueRole.
    QCOMPARE(selector->property("currentValue").toBool(), true);
    QCOMPARE(m_window->property("isGB3n").toBool(), true);
    // With drum writing on, the budget is G3n's 1682 less the 148 default drumset pages read in
    // the first test.
    QCOMPARE(m_window->property("budget").toInt(), 1682 - 148);
    DeviceManager::instance()->deviceDisconnected(DeviceManager::G3n);
    // Disconnecting leaves the index on G3n; only the role value drops.
    QCOMPARE(selector->property("currentValue").toBool(), false);
}

QTEST_MAIN(TestDeviceQml)
#include "tst_deviceqml.moc"
