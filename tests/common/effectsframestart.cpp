/*
 * Prepares the settings, global state and a simulated pedal for window tests; the plug and unplug
 * helpers run the event loop until the program has reacted.
 */
#include "effectsframestart.h"

#include "app/AppGlobalVariables.h"
#include "device/DeviceManager.h"
#include "models/EffectManager.h"
#include "PedalModels.h"

#include <QSettings>
#include <QSignalSpy>
#include <QTest>

namespace EffectsFrameStart {

void writeSettings(QSettings *store, int view, QSize size)
{
    store->clear();
    store->setValue("main/checkUpdatesOnStartup", false);
    store->setValue("main/lastActiveDevice", int(DeviceManager::G1_Four));
    store->setValue("effectFileSaveSettings/saveEffectListFileAtExitProgram", 2); // no question
    store->setValue("EffectsFrame/effectsView", view);
    store->setValue("window/windowX", 0);
    store->setValue("window/windowY", 30);
    store->setValue("window/windowWidth", size.width());
    store->setValue("window/windowHeight", size.height());
}

void resetState()
{
    AppGlobalVariables *g = AppGlobalVariables::instance();
    g->setCurrentDeviceIndex(DeviceManager::G1_Four);
    g->setCheckForNewerVersionOfEffects(true);
    g->setCheckForSmallerSizeEffects(true);
    // Empties both effect-list generations, 1 and 2, before their edited flags are cleared.
    for (int gen = 1; gen <= 2; ++gen)
        EffectManager::instance()->clearEffectList(uchar(gen), EffectManager::NoneAction);
    g->setCurrentEffectListEdited(false);
    g->setEffectListEditedGen2(false);
}

bool plugG1Four(LoopbackPedal &pedal, const PedalFileSystem &fs, QObject *readProgress)
{
    auto g1Four = std::make_shared<SimulatedPedal>(*PedalModels::byName(QStringLiteral("G1 Four")));
    g1Four->setFileSystem(fs);
    // The spy is attached before plugging, so a close during plug is not missed; qWaitFor keeps
    // processing events for up to 10 seconds.
    QSignalSpy closed(readProgress, SIGNAL(closed()));
    pedal.plug(g1Four);
    return QTest::qWaitFor([&closed] { return closed.count() > 0; }, 10000);
}

bool unplugAndWait(LoopbackPedal &pedal)
{
    // Having nothing to unplug counts as success.
    if (!pedal.isPlugged())
        return true;
    pedal.unplug();
    AppGlobalVariables *g = AppGlobalVariables::instance();
    // Waits up to 5 seconds for the program's own connected flag to drop.
    return QTest::qWaitFor([g] { return !g->isDeviceConnected(); }, 5000);
}

}
