// The names of effect types in the effects frame follow the interface's language:
// the type switches of the filter column, the "Other" and "From folder" device
// switches and the grouped view's section headings, while the filters and the
// stored names stay English.
#include "app/AppGlobalVariables.h"
#include "device/DeviceManager.h"
#include "models/EffectManager.h"
#include "models/FilterModel.h"
#include "models/FilterProxyModel.h"
#include "app/Translator.h"
#include "guitestmain.h"
#include "mainwindowfixture.h"
#include "qmldriver.h"
#include "testsupport.h"

#include <QQuickItem>
#include <QQuickWindow>
#include <QSettings>
#include <QtTest>

class TestEffectTypeNames : public QObject, protected MainWindowFixture
{
    Q_OBJECT

    QSettings *store() { return AppGlobalVariables::instance()->settings(); }

    // The grouped view's section of a type, as the user sees it.
    QQuickItem *section(const QString &type) const { return item(QStringLiteral("group_") + type); }
    QString heading(const QString &type) const
    {
        QQuickItem *group = section(type);
        QQuickItem *title = group ? QmlDriver::findItem(group, QStringLiteral("groupTitle")) : nullptr;
        return title ? title->property("text").toString() : QStringLiteral("<no heading>");
    }
    QString switchText(const QString &name) const
    {
        QQuickItem *control = item(name);
        return control ? control->property("text").toString() : QStringLiteral("<no switch>");
    }
    // Whether the type's filter row is on, and under which name the model keeps it.
    QPair<QString, bool> filterRow(const QString &type) const
    {
        const FilterModel *types = EffectManager::instance()->filterTypeModel();
        for (int row = 0; row < types->rowCount(); ++row) {
            const QModelIndex index = types->index(row, 0);
            if (index.data(FilterModel::NameRole).toString() == type)
                return {type, index.data(FilterModel::CheckedRole).toBool()};
        }
        return {QString(), false};
    }

private slots:
    void initTestCase()
    {
        QVERIFY(TestSupport::mountDataFiles());
        QmlDriver::registerAll();
    }
    void init()
    {
        store()->clear();
        store()->setValue("main/lastActiveDevice", int(DeviceManager::G1_Four));
        store()->setValue("main/checkUpdatesOnStartup", false);
        store()->setValue("EffectsFrame/effectsView", 0);
        store()->setValue("window/windowWidth", 1280);
        store()->setValue("window/windowHeight", 800);
        AppGlobalVariables::instance()->setCurrentDeviceIndex(DeviceManager::G1_Four);
        EffectManager::instance()->filterTypeModel()->setAllFilters(true);
        EffectManager::instance()->filterDeviceModel()->setAllFilters(true);
        EffectManager::instance()->filterFiltredByTypeModel()->updateAllFilters();
        QVERIFY(loadMainWindow());
    }
    void cleanup()
    {
        unloadMainWindow();
        Translator::instance()->setTranslation(QStringLiteral("en_EN"));
    }

    void namesFollowTheLanguage_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("shown");
        QTest::newRow("English, Dynamics") << "en_EN" << "Dynamics" << "Dynamics";
        QTest::newRow("English, AMP Simulator") << "en_EN" << "AMP Simulator" << "AMP Simulator";
        QTest::newRow("Russian, Dynamics") << "ru_RU" << "Dynamics" << "Динамика";
        QTest::newRow("Russian, AMP Simulator") << "ru_RU" << "AMP Simulator" << "Усилитель";
        QTest::newRow("Russian, Acoustic guitar") << "ru_RU" << "Acoustic guitar" << "Акустика";
        QTest::newRow("Russian, Delay") << "ru_RU" << "Delay" << "Задержка";
    }
    void namesFollowTheLanguage()
    {
        QFETCH(QString, language);
        QFETCH(QString, type);
        QFETCH(QString, shown);
        Translator::instance()->setTranslation(language);
        QTRY_COMPARE(switchText(QStringLiteral("typeFilter_") + type), shown);
        // Only this type shown, so that its section is the first on screen.
        QVERIFY(QmlDriver::click(item(QStringLiteral("typeNoneButton"))));
        QVERIFY(QmlDriver::click(item(QStringLiteral("typeFilter_") + type)));
        QTRY_COMPARE(filterRow(type), qMakePair(type, true));
        QTRY_VERIFY(section(type) && QmlDriver::isShown(section(type)));
        QTRY_COMPARE(heading(type), shown);
        // Model names are no type names: they stay as they are in either language.
        QCOMPARE(switchText(QStringLiteral("deviceFilter_G1 Four")), QStringLiteral("G1 Four"));
        QCOMPARE(switchText(QStringLiteral("deviceFilter_Other")),
                 language == QLatin1String("ru_RU") ? QStringLiteral("Прочие") : QStringLiteral("Other"));
    }

    // The switch the user reads in Russian still filters by the English name.
    void russianSwitchStillFilters()
    {
        Translator::instance()->setTranslation(QStringLiteral("ru_RU"));
        QQuickItem *dynamics = item(QStringLiteral("typeFilter_Dynamics"));
        QVERIFY(dynamics);
        QTRY_COMPARE(dynamics->property("text").toString(), QStringLiteral("Динамика"));
        // Every Russian type name fits the column.
        const FilterModel *types = EffectManager::instance()->filterTypeModel();
        for (int row = 0; row < types->rowCount(); ++row) {
            const QString name = types->index(row, 0).data(FilterModel::NameRole).toString();
            QQuickItem *control = item(QStringLiteral("typeFilter_") + name);
            QVERIFY2(control, qPrintable(name));
            QQuickItem *label = control->property("contentItem").value<QQuickItem *>();
            QVERIFY2(label && !label->property("truncated").toBool(), qPrintable(control->property("text").toString()));
        }
        QTRY_VERIFY(section(QStringLiteral("Dynamics")));
        QVERIFY(QmlDriver::click(dynamics));
        QTRY_COMPARE(filterRow(QStringLiteral("Dynamics")), qMakePair(QStringLiteral("Dynamics"), false));
        // Its section is gone: the type's row left the sections' model.
        const FilterProxyModel *sections = EffectManager::instance()->filterFiltredByTypeModel();
        const auto hasSection = [sections](const QString &type) {
            for (int row = 0; row < sections->rowCount(); ++row)
                if (sections->index(row, 0).data(FilterModel::NameRole).toString() == type)
                    return true;
            return false;
        };
        QTRY_VERIFY(!hasSection(QStringLiteral("Dynamics")));
        QTRY_VERIFY(!section(QStringLiteral("Dynamics")));
        QVERIFY(QmlDriver::click(dynamics));
        QTRY_COMPARE(filterRow(QStringLiteral("Dynamics")), qMakePair(QStringLiteral("Dynamics"), true));
        QTRY_VERIFY(hasSection(QStringLiteral("Dynamics")));
        QTRY_COMPARE(heading(QStringLiteral("Dynamics")), QStringLiteral("Динамика"));

        // Back to English without a restart.
        Translator::instance()->setTranslation(QStringLiteral("en_EN"));
        QTRY_COMPARE(dynamics->property("text").toString(), QStringLiteral("Dynamics"));
        QTRY_COMPARE(heading(QStringLiteral("Dynamics")), QStringLiteral("Dynamics"));
    }
};

STOMPVAULT_GUI_TEST_MAIN(TestEffectTypeNames)

#include "tst_effecttypenames.moc"
