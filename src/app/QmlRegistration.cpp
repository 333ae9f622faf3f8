#include "app/QmlRegistration.h"

#include "app/AppGlobalVariables.h"
#include "iconeditor/CustomEffectManager.h"
#include "device/DeviceManager.h"
#include "device/DrumManager.h"
#include "iconeditor/EffectIconModel.h"
#include "models/EffectManager.h"
#include "base/Logger.h"
#include "app/FirstFrame.h"
#include "app/RadialBar.h"
#include "app/RuntimeVersions.h"
#include "app/SharedWindowHost.h"
#include "operations/OperationProgress.h"
#include "operations/ThreadManager.h"
#include "operations/WriteChecks.h"
#include "app/Translator.h"
#include "app/UpdaterSetup.h"

#include <QFile>
#include <QQmlEngine>
#include <QUrl>

namespace {

// The one instance of T, for every engine that asks (tests create several engines).
template <typename T>
void publish(T *object, const char *name)
{
    QQmlEngine::setObjectOwnership(object, QQmlEngine::CppOwnership);
    qmlRegisterSingletonType<T>(name, 1, 0, name,
                                [](QQmlEngine *, QJSEngine *) -> QObject * { return T::instance(); });
}

void registerCompositeSingleton(const char *name)
{
    const QString path = QStringLiteral(":/qml/Common/") + QLatin1String(name) + QStringLiteral(".qml");
    // Windows that are not part of this build are simply not offered.
    if (!QFile::exists(path))
        return;
    qmlRegisterSingletonType(QUrl(QStringLiteral("qrc") + path), name, 1, 0, name);
}

}

namespace QmlRegistration {

void registerTypes()
{
    // Registered before the shared windows, which read it when they are created.
    qmlRegisterSingletonType<SharedWindowHost>("SharedWindowHost", 1, 0, "SharedWindowHost",
                                               [](QQmlEngine *engine, QJSEngine *) -> QObject * {
                                                   return new SharedWindowHost(engine);
                                               });
    for (const char *name : {"AppSettings", "AppColors", "AppDialog", "EffectProperty",
                             "UpdateProgramWindow", "WriteProgressWindow",
                             "WriteDoubleProgressWindow", "ReadProgressWindow",
                             "ReadAllPatchesProgressWindow", "DeviceModeDialog",
                             "UpdateMessageDialog"})
        registerCompositeSingleton(name);
    qmlRegisterType<RadialBar>("RadialBar", 1, 0, "RadialBar");
    qmlRegisterType<FirstFrame>("FirstFrame", 1, 0, "FirstFrame");
    qmlRegisterType<WriteChecks>("WriteChecks", 1, 0, "WriteChecks");
    qmlRegisterSingletonType<RuntimeVersions>("RuntimeVersions", 1, 0, "RuntimeVersions",
                                              [](QQmlEngine *, QJSEngine *) -> QObject * {
                                                  return new RuntimeVersions;
                                              });
    qmlRegisterType(QUrl(QStringLiteral("qrc:/qml/AppMainWindow/OS_Other/AppMainWindow.qml")),
                    "AppMainWindow", 1, 0, "AppMainWindow");
}

void publishControllers()
{
    // The interface knows the global state by its first name.
    publish(AppGlobalVariables::instance(), "AppGlobalVaribles");
    publish(DeviceManager::instance(), "DeviceManager");
    publish(EffectManager::instance(), "EffectManager");
    publish(DrumManager::instance(), "DrumManager");
    qmlRegisterAnonymousType<EffectIconModel>("CustomEffectManager", 1);
    publish(CustomEffectManager::instance(), "CustomEffectManager");
    UpdaterSetup::connect(ThreadManager::instance(), AppGlobalVariables::instance());
    publish(ThreadManager::instance(), "ThreadManager");
    // Every progress window shows the progress the pedal operations report.
    QQmlEngine::setObjectOwnership(ThreadManager::instance()->progress(), QQmlEngine::CppOwnership);
    qmlRegisterSingletonType<OperationProgress>("OperationProgress", 1, 0, "OperationProgress",
                                                [](QQmlEngine *, QJSEngine *) -> QObject * {
                                                    return ThreadManager::instance()->progress();
                                                });
    ThreadManager::instance()->startDeviceSearch();
    publish(Translator::instance(), "Translator");
    publish(Logger::instance(), "Logger");
}

}
