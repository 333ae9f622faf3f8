#include "EffectsReader.h"

#include "AppGlobalVaribles.h"
#include "DemoGuard.h"
#include "Device.h"
#include "DeviceManager.h"
#include "EffectManager.h"
#include "Logger.h"
#include "MidiTiming.h"

#include <QVector>

const QString EffectsReader::ok = QStringLiteral("ok");

EffectsReader::EffectsReader(QObject *parent) : QObject(parent)
{
    // The model's change signals reach the proxies of the user-interface thread queued.
    qRegisterMetaType<QVector<int>>("QVector<int>");
    m_midi.setParent(this);
    connect(&m_midi, &Midi::readInstalledEffectsProgress, this, &EffectsReader::readInstalledEffectsProgress);
}

void EffectsReader::readInstalledEffects()
{
    emit readInstalledEffectsEnded(run());
}

QString EffectsReader::run()
{
    emit readInstalledEffectsProgress(tr("Preparation"), 0);
    MidiTiming::sleep(200);
    const QString opened = m_midi.openPorts();
    if (opened != ok)
        return opened;
    // The identity reply of the port check tells whether this is the simulated pedal.
    const bool simulator = DemoGuard::isSimulator(m_midi.inMessage());

    MidiTiming::sleep(100);
    DeviceManager *devices = DeviceManager::instance();
    const DeviceManager::DeviceNumber number = devices->currentDeviceNumber();
    if (!devices->isMsPlusDevice(number)) {
        const QString mode = m_midi.checkNormalMode();
        if (mode != ok)
            return mode;
        MidiTiming::sleep(100);
    }

    QString result;
    EffectManager *library = EffectManager::instance();
    if (AppGlobalVaribles::instance()->currentEffectGeneration() == 1) {
        result = m_midi.importInstalledEffectsGen1();
    } else {
        library->clearEffectList(2, EffectManager::UndefinedAction);
        // Tidying a real pedal against the synthetic library would delete its real effects.
        const bool deletesAllowed = simulator || !DemoGuard::builtInLibraryIsDemo(library->effectModel());
        if (!deletesAllowed)
            Logger::instance()->log(QStringLiteral("Demo library and a real device: the import deletes no files"));
        m_midi.setDeletesAllowed(deletesAllowed);
        result = m_midi.importInstalledEffectsGen2();
    }
    if (result != ok)
        return result;
    MidiTiming::sleep(100);
    return ok;
}
