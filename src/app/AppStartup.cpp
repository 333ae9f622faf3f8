#include "app/AppStartup.h"

#include "app/AppGlobalVariables.h"
#include "app/DataFiles.h"
#include "device/DeviceManager.h"
#include "models/EffectCatalogue.h"
#include "models/EffectManager.h"
#include "app/QmlRegistration.h"
#include "buildconfig.h"

#include <QCoreApplication>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickStyle>
#include <QQuickWindow>
#include <QResource>
#include <QSettings>
#include <QThread>

namespace AppStartup {

int storedPedalModel(const QSettings &store)
{
    // Earlier versions kept the model under another name.
    const QString key = store.contains(QStringLiteral("main/lastActiveDevice")) ? QStringLiteral("main/lastActiveDevice")
                                                                                 : QStringLiteral("main/lastActiveEffect");
    // A number as the interface reads it: a fraction counts by its whole part.
    bool isNumber = false;
    const double stored = store.value(key).toString().trimmed().toDouble(&isNumber);
    return isNumber && stored > -1 && stored < DeviceManager::DeviceCount ? int(stored) : 0;
}

void prepareApplication()
{
    QCoreApplication::setAttribute(Qt::AA_EnableHighDpiScaling);
    QCoreApplication::setAttribute(Qt::AA_UseHighDpiPixmaps);
    QGuiApplication::setHighDpiScaleFactorRoundingPolicy(Qt::HighDpiScaleFactorRoundingPolicy::PassThrough);
    QQuickStyle::setStyle(QStringLiteral("Universal"));
    QQuickWindow::setTextRenderType(QQuickWindow::NativeTextRendering);
}

void nameApplication()
{
    QCoreApplication::setOrganizationName(QStringLiteral("Stompvault"));
    QCoreApplication::setOrganizationDomain(QString::fromUtf8(BuildConfig::organisationDomain));
    QCoreApplication::setApplicationName(QStringLiteral("Stompvault 2"));
}

void startReadingFonts()
{
    if (!QFontDatabase::supportsThreadedFontRendering())
        return;
    // The font system reads its configuration and the system's font list once, for the first
    // font asked for; the interface's modules ask for one while this thread waits for them.
    QThread *reading = QThread::create([] { QFontDatabase database; });
    QObject::connect(reading, &QThread::finished, reading, &QObject::deleteLater);
    reading->start();
}

void registerFonts()
{
    // Only the faces the interface uses. A face stored uncompressed is read in place: only
    // the parts the font system reads become resident, and nothing is unpacked or copied.
    int fontId = -1;
    for (const char *face : {"SegoeUI", "SegoeUI-SemiBold", "SegoeUI-Bold"}) {
        const QString path = QStringLiteral(":/fonts/%1.ttf").arg(QLatin1String(face));
        const QResource stored(path);
        if (stored.isValid() && stored.compressionAlgorithm() == QResource::NoCompression)
            fontId = QFontDatabase::addApplicationFontFromData(
                QByteArray::fromRawData(reinterpret_cast<const char *>(stored.data()), int(stored.size())));
        else
            fontId = QFontDatabase::addApplicationFont(path);
    }
    const QStringList families = QFontDatabase::applicationFontFamilies(fontId);
    if (!families.isEmpty())
        QGuiApplication::setFont(QFont(families.first()));
}

namespace {

// Reads FILES one after the other, each once the one before it has been read (the loader thread
// reads whatever it was given in turn, so a file given early would hold up the ones before it).
// The components are kept by the engine: while it lives the types read stay in its cache.
void readInTurn(QQmlEngine *engine, QList<QUrl> files)
{
    if (files.isEmpty())
        return;
    auto *component = new QQmlComponent(engine, files.takeFirst(), QQmlComponent::Asynchronous, engine);
    if (!component->isLoading()) {
        readInTurn(engine, files);
        return;
    }
    // A component read asynchronously leaves Loading once, when its reading has ended.
    QObject::connect(component, &QQmlComponent::statusChanged, engine, [engine, files] { readInTurn(engine, files); });
}

}

QList<QUrl> interfaceFiles()
{
    return {QUrl(QStringLiteral("qrc:/qml/main.qml")), QUrl(QStringLiteral("qrc:/qml/EffectsFrame/EffectsFrame.qml"))};
}

void startReadingInterface(QQmlEngine *engine, const QList<QUrl> &files)
{
    QmlRegistration::registerTypes();
    // The Qt modules first, while this thread waits: the loader thread stops at each of them
    // until this thread has set it up.
    const QQmlComponent modules(engine, QUrl(QStringLiteral("qrc:/qml/Modules.qml")));
    if (modules.isError())
        qWarning("%s", qPrintable(modules.errorString()));
    readInTurn(engine, files);
}

void selectStoredModel()
{
    // The interface chooses the stored pedal model again when it is made; chosen here first,
    // only its generation's library is built, and the interface is made for it rather than
    // made for another model and then updated effect by effect. The pedal models follow
    // the choice from the start (their memory budget is the chosen model's).
    AppGlobalVariables *globals = AppGlobalVariables::instance();
    DeviceManager::instance();
    globals->setCurrentDeviceIndex(storedPedalModel(*globals->settings()));
    // Its library is read on another core while this thread waits for the interface's modules.
    const EffectCataloguePaths paths = EffectCataloguePaths::builtIn();
    EffectCatalogue::readAhead(globals->currentEffectGeneration() == 1 ? paths.effectsZdl : paths.effectsZd2);
}

void startBackend()
{
    AppGlobalVariables *globals = AppGlobalVariables::instance();
    QmlRegistration::publishControllers();

    DataFiles::mountAndReport(DataFiles::dataDirectory(QCoreApplication::applicationDirPath()));
    if (globals->isFatalError())
        qWarning("%s", qPrintable(globals->fatalErrorText()));
    // Which effects the chosen model can take, and the counts: the interface had them
    // recounted when it chose the model.
    EffectManager::instance()->recountCheckedEffectsPageSize();
}

}
