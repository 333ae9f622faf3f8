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

// The one instance of T, for every engine that asks (tests create several engines); made
// when first asked for where the controllers were not made before. Registering needs no
// instance, so the interface's types can be read before the controllers exist.
template <typename T>
void registerController(const char *name)
{
    qmlRegisterSingletonType<T>(name, 1, 0, name, [](QQmlEngine *, QJSEngine *) -> QObject * {
        T *object = T::instance();
        QQmlEngine::setObjectOwnership(object, QQmlEngine::CppOwnership);
        return object;
    });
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

    // The interface knows the global state by its first name.
    registerController<AppGlobalVariables>("AppGlobalVaribles");
    registerController<DeviceManager>("DeviceManager");
    registerController<EffectManager>("EffectManager");
    registerController<DrumManager>("DrumManager");
    qmlRegisterAnonymousType<EffectIconModel>("CustomEffectManager", 1);
    registerController<CustomEffectManager>("CustomEffectManager");
    registerController<ThreadManager>("ThreadManager");
    // Every progress window shows the progress the pedal operations report.
    qmlRegisterSingletonType<OperationProgress>("OperationProgress", 1, 0, "OperationProgress",
                                                [](QQmlEngine *, QJSEngine *) -> QObject * {
                                                    OperationProgress *progress = ThreadManager::instance()->progress();
                                                    QQmlEngine::setObjectOwnership(progress, QQmlEngine::CppOwnership);
                                                    return progress;
                                                });
    registerController<Translator>("Translator");
    registerController<Logger>("Logger");
}

void publishControllers()
{
    // In start-up order; the device search starts once the pedal operations exist.
    AppGlobalVariables::instance();
    DeviceManager::instance();
    EffectManager::instance();
    DrumManager::instance();
    CustomEffectManager::instance();
    UpdaterSetup::connect(ThreadManager::instance(), AppGlobalVariables::instance());
    ThreadManager::instance()->startDeviceSearch();
    Translator::instance();
    Logger::instance();
}

}
