// The workbench as the custom effects frame sees it: published under its class
// name, its grid shown by a real TableView, its invokables called from QML.
#include "app/AppGlobalVariables.h"
#include "iconeditor/CustomEffectManager.h"
#include "iconeditor/EffectIconModel.h"
#include "app/QmlRegistration.h"

#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QtTest>

class TestIconEditorQml : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void gridShowsCurrentModel();
    void invokablesAndEnumFromQml();

private:
    // The "lit" value of the delegate at (row, column), -1 while it does not exist.
    int litAt(int row, int column) const;

    QQmlEngine *m_engine = nullptr;
    QQuickWindow *m_window = nullptr;
    QObject *m_root = nullptr;
};

// Delegates are visual children only: walk the item tree.
static QQuickItem *findItem(QQuickItem *item, const QString &name)
{
    if (item->objectName() == name)
        return item;
    for (QQuickItem *child : item->childItems())
        if (QQuickItem *found = findItem(child, name))
            return found;
    return nullptr;
}

static const char *const source = R"(
import QtQuick 2.15
import QtQuick.Window 2.15
import CustomEffectManager 1.0
Window {
    width: 400; height: 200; visible: true
    property int iconColumns: CustomEffectManager.effectIconModel.columnCount()
    property int lengthHex: CustomEffectManager.iconLengthHex
    property int enum47: CustomEffectManager.Icon_47x32
    function compress() { CustomEffectManager.calcIconSizeHex() }
    TableView {
        objectName: "grid"
        anchors.fill: parent
        model: CustomEffectManager.effectIconModel
        delegate: Rectangle {
            objectName: "cell_" + row + "_" + column
            implicitWidth: 3; implicitHeight: 3
            property int lit: pixel
            color: lit ? "black" : "white"
        }
    }
}
)";

void TestIconEditorQml::initTestCase()
{
    AppGlobalVariables::instance()->setCurrentEffectGeneration(2);
    QmlRegistration::registerTypes();
    QmlRegistration::publishControllers();
    m_engine = new QQmlEngine(this);
    QQmlComponent component(m_engine);
    component.setData(source, QUrl(QStringLiteral("qrc:/tst_iconeditorqml.qml")));
    m_root = component.create();
    QVERIFY2(m_root, qPrintable(component.errorString()));
    m_window = qobject_cast<QQuickWindow *>(m_root);
    QVERIFY(m_window);
    QVERIFY(QTest::qWaitForWindowExposed(m_window));
}

int TestIconEditorQml::litAt(int row, int column) const
{
    const QQuickItem *cell =
        findItem(m_window->contentItem(), QStringLiteral("cell_%1_%2").arg(row).arg(column));
    return cell ? cell->property("lit").toInt() : -1;
}

void TestIconEditorQml::gridShowsCurrentModel()
{
    CustomEffectManager *manager = CustomEffectManager::instance();
    QCOMPARE(m_root->property("iconColumns").toInt(), 23);
    EffectIconModel *model = manager->effectIconModel();
    model->setData(model->index(0, 1), 1, EffectIconModel::PixelRole);
    QTRY_COMPARE(litAt(0, 1), 1);
    QCOMPARE(litAt(0, 2), 0);
    // A band write resets the model; the view rebuilds and shows the new column.
    model->setData(model->index(0, 1), 0x02, EffectIconModel::ColumnPixelsRole);
    QTRY_COMPARE(litAt(1, 1), 1);
    QTRY_COMPARE(litAt(0, 1), 0);

    AppGlobalVariables::instance()->setCurrentEffectGeneration(1);
    QTRY_COMPARE(m_root->property("iconColumns").toInt(), 128);
    QTRY_COMPARE(litAt(0, 100), 0);
}

void TestIconEditorQml::invokablesAndEnumFromQml()
{
    QCOMPARE(m_root->property("enum47").toInt(), 4);
    AppGlobalVariables::instance()->setCurrentEffectGeneration(1);
    CustomEffectManager::instance()->iconModel(CustomEffectManager::Icon_128x96)->setData(
        CustomEffectManager::instance()->iconModel(CustomEffectManager::Icon_128x96)->index(0, 0), 1,
        EffectIconModel::PixelRole);
    QVERIFY(QMetaObject::invokeMethod(m_root, "compress"));
    // One lit pixel, then the rest of the 128 x 64 grid blank: 0x01, then runs of
    // 129, 129, ... and a last run of 117 zero bytes.
    QCOMPARE(m_root->property("lengthHex").toInt(), 1 + 8 * 3);
}

QTEST_MAIN(TestIconEditorQml)
#include "tst_iconeditorqml.moc"
