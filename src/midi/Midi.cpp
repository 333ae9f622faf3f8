/*
 * Fronts every pedal command of the link: each public operation forwards to the exchange core or
 * to one of four command groups (modes, file system, installed effects, flash). The groups all
 * share that core and report progress through this object's signals. The constructor builds the
 * core from the port layer first and the groups after it, each holding references to this Midi and
 * to the core; the installed-effects group also reaches the file-system group. The selected model
 * and ports live in m_context, which setContext replaces; the core reads the model byte from it at
 * each message.
 */
#include "midi/Midi.h"

#include "midi/MidiFileSystem.h"
#include "midi/MidiFlash.h"
#include "midi/MidiInstalledEffects.h"
#include "midi/MidiModes.h"
#include "midi/MidiTiming.h"

const QString Midi::ok = QStringLiteral("ok");

// Delegates with the port layer that MidiPortLayer::create() supplies.
Midi::Midi() : Midi(MidiPortLayer::create())
{
}

// Members are initialised in their declaration order in Midi.h, not in this list's order.
// Declaring m_core before every group, and m_fileSystem before m_installedEffects, is what makes
// the dereferences here valid; reordering those declarations would pass references to objects not
// yet built.
Midi::Midi(std::unique_ptr<MidiPortLayer> ports)
    : m_core(std::make_unique<MidiExchange>(std::move(ports))),
      m_fileSystem(std::make_unique<MidiFileSystem>(*this, *m_core)),
      m_modes(std::make_unique<MidiModes>(*this, *m_core)),
      m_installedEffects(std::make_unique<MidiInstalledEffects>(*this, *m_core, *m_fileSystem)),
      m_flash(std::make_unique<MidiFlash>(*this, *m_core))
{
    // Reads m_context on each call rather than copying the byte now, so the 0 it gives before any
    // setContext (no catalogue) changes as soon as a context is set.
    m_core->setModelByte([this] { return m_context.modelByte(); });
}

// Defined here, where the group classes are complete, because the unique_ptr deleters need their
// full types.
Midi::~Midi() = default;

// --- link ---

QString Midi::openPorts()
{
    // Uses the context's model and the ports the device search chose for it.
    return openPorts(m_context.device, m_context.ports);
}

QString Midi::openPortsInNormalMode(MidiMessage *identityReply)
{
    // Pauses 100 ms before opening and again before the mode query; these are the pauses the pedal
    // needs around the two steps.
    MidiTiming::sleep(100);
    const QString opened = openPorts();
    // Copied before checkNormalMode runs, because that exchange replaces the core's last incoming
    // message.
    if (identityReply)
        *identityReply = inMessage();
    // A failed open returns its own text; an MS Plus pedal is never asked for its mode, so a
    // successful open is its whole result.
    if (opened != ok || m_context.isMsPlus(m_context.device))
        return opened;
    MidiTiming::sleep(100);
    return checkNormalMode();
}

QString Midi::otherPedalText(const QString &answeredModel, const QString &selectedModel)
{
    return tr("The pedal that answered is a %1, not the selected %2, so nothing was sent to it; select the pedal's "
              "model and try again.")
        .arg(answeredModel, selectedModel);
}

QString Midi::openPorts(DeviceManager::DeviceNumber selected, const PedalPorts &preferred)
{
    return m_modes->openPorts(selected, preferred);
}

bool Midi::openPortPair(unsigned inputIndex, unsigned outputIndex)
{
    // Empty names make the core open the pair by these indexes exactly as given.
    return openPortPair(PortPair{inputIndex, outputIndex, PedalPorts()});
}

bool Midi::openPortPair(const PortPair &pair)
{
    return m_core->openPortPair(pair);
}

bool Midi::checkModel()
{
    return checkModel(m_context.device);
}

bool Midi::checkModel(DeviceManager::DeviceNumber selected)
{
    return m_modes->checkModel(selected);
}

QString Midi::closePorts()
{
    return m_core->closePorts();
}

QString Midi::sendMessage()
{
    return m_core->sendMessage();
}

bool Midi::waitForReply()
{
    return m_core->waitForReply();
}

void Midi::setStopCheck(std::function<bool()> check)
{
    // Stored in the core, whose reply waits consult it; an empty function falls back to the
    // calling thread's interruption request.
    m_core->setStopCheck(std::move(check));
}

bool Midi::stopRequested() const
{
    return m_core->stopRequested();
}

QVector<Midi::PortPair> Midi::pedalPortPairs()
{
    return m_core->pedalPortPairs();
}

const MidiMessage &Midi::outMessage() const
{
    return m_core->outMessage();
}

const MidiMessage &Midi::inMessage() const
{
    return m_core->inMessage();
}

// --- identification and modes ---

DeviceManager::DeviceNumber Midi::identifyDevice(unsigned inputIndex, unsigned outputIndex)
{
    return m_modes->identifyDevice(inputIndex, outputIndex);
}

DeviceManager::DeviceNumber Midi::identifyDevice(const PortPair &pair)
{
    return m_modes->identifyDevice(pair);
}

QString Midi::checkUpdateMode()
{
    return m_modes->checkUpdateMode();
}

QString Midi::checkNormalMode()
{
    return m_modes->checkNormalMode();
}

QString Midi::getDeviceMode(int &mode)
{
    return m_modes->getDeviceMode(mode);
}

QString Midi::onPcMode()
{
    return m_modes->onPcMode();
}

QString Midi::offPcMode()
{
    return m_modes->offPcMode();
}

QString Midi::exitUpdateMode(ExitUpdateModeCaller caller)
{
    return m_modes->exitUpdateMode(caller);
}

QVector<Midi::FoundPedal> Midi::scanDevices()
{
    return m_modes->scanDevices();
}

void Midi::setProbeGate(std::function<bool(const PedalPorts &)> gate)
{
    m_modes->setProbeGate(std::move(gate));
}

// --- flash programming ---

QString Midi::eraseFlash(quint32 address, quint32 byteCount, const QString &message, float completionPercent)
{
    return m_flash->eraseFlash(address, byteCount, message, completionPercent);
}

QString Midi::flashWrite(quint32 address, const QByteArray &data, const QString &name, int totalPages, int &donePages)
{
    return m_flash->flashWrite(address, data, name, totalPages, donePages);
}

QString Midi::dataTransmit(quint32 address, const QByteArray &data, bool withProgress)
{
    return m_flash->dataTransmit(address, data, withProgress);
}

QString Midi::writeFsImage(const QString &fileName)
{
    return m_flash->writeFsImage(fileName);
}

QString Midi::writeFwImage(const QString &fileName, quint32 address)
{
    return m_flash->writeFwImage(fileName, address);
}

QString Midi::changeFirmwareImages(DeviceManager::DeviceNumber targetDeviceNumber)
{
    return m_flash->changeFirmwareImages(targetDeviceNumber);
}

void Midi::setDemoDataAllowed(bool allowed)
{
    m_flash->setDemoDataAllowed(allowed);
}

void Midi::setFlashOperation(ExitUpdateModeCaller operation)
{
    m_flash->setFlashOperation(operation);
}

// --- pedal file system ---

QVariantMap Midi::getFileList()
{
    return m_fileSystem->getFileList();
}

QVariantMap Midi::getFileInfo(const QString &fileName)
{
    return m_fileSystem->getFileInfo(fileName);
}

QString Midi::fileInfo(const QString &fileName, quint32 &byteSize, quint32 &pageSize)
{
    return m_fileSystem->fileInfo(fileName, byteSize, pageSize);
}

QVariantMap Midi::getFsUsage()
{
    return m_fileSystem->getFsUsage();
}

QString Midi::readFile(const QString &fileName, QByteArray &data, EmptyFile empty)
{
    return m_fileSystem->readFile(fileName, data, empty);
}

QString Midi::writeFile(const QString &fileName, const QByteArray &data)
{
    return m_fileSystem->writeFile(fileName, data);
}

QString Midi::deleteFile(const QString &fileName)
{
    return m_fileSystem->deleteFile(fileName);
}

QString Midi::closeFile()
{
    return m_fileSystem->closeFile();
}

// --- installed effects and patches ---

QString Midi::importInstalledEffectsGen1(const LibraryLookup &library, ImportedEffects &imported)
{
    // Both generations go to the same group, under shorter names there.
    return m_installedEffects->importGen1(library, imported);
}

QString Midi::importInstalledEffectsGen2(const LibraryLookup &library, ImportedEffects &imported)
{
    return m_installedEffects->importGen2(library, imported);
}

QString Midi::readCurrentPatch(int &patchNumber, MidiMessage &savedPatch)
{
    return m_installedEffects->readCurrentPatch(patchNumber, savedPatch);
}

void Midi::restorePatch(int patchNumber, const MidiMessage &savedPatch)
{
    // Returns nothing, so a failed restore is not reported to the caller.
    m_installedEffects->restorePatch(patchNumber, savedPatch);
}

void Midi::setDeletesAllowed(bool allowed)
{
    m_installedEffects->setDeletesAllowed(allowed);
}
