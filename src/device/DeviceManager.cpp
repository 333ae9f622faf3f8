/*
 * Keeps the catalogue records in a DeviceModel and tracks which models are connected. It exposes
 * the selected model's values to bindings. It also computes how many file-system pages remain for
 * effects and records which ports the device search chose per model. The selected model comes from
 * a PedalSelection: its deviceIndex is used directly as a model number and as a row of the list
 * model. This works because the catalogue's array order matches DeviceNumber. Changes of selection
 * or of the drum-writing choice recompute the page budget and re-announce the current values. The
 * port table alone is guarded by a mutex, for readers on other threads.
 */
#include "device/DeviceManager.h"

#include "device/Device.h"
#include "device/DeviceCatalogue.h"
#include "device/DrumManager.h"
#include "base/Logger.h"
#include "base/PropertySetter.h"
#include "base/SettingsKeys.h"

namespace {
// Builds a name-to-number table for the inclusive range first..last of the names table. For
// example, G1_Four..MS_200D_Plus gives the 14 entries numbered 9 to 22.
QHash<QString, int> namesOfRange(int first, int last)
{
    static const char *const names[] = {
        "MS-50G", "MS-60B", "MS-70CDR", "G1on", "G1Xon", "B1on", "B1Xon", "G1on-AK", "G1Xon-K",
        "G1 Four", "G1X Four", "B1 Four", "B1X Four", "A1 Four", "A1X Four", "G3n", "G3Xn", "B3n",
        "G5n", "MS-50G+", "MS-60B+", "MS-70CDR+", "MS-200D+"};
    // Ties the table's length to the enum, so adding a model without a name, or the reverse, stops
    // the build.
    static_assert(sizeof(names) / sizeof(names[0]) == DeviceManager::DeviceCount,
                  "one name per model number");
    QHash<QString, int> table;
    for (int number = first; number <= last; ++number)
        table.insert(QString::fromLatin1(names[number]), number);
    return table;
}

bool inRange(int number, int first, int last)
{
    return number >= first && number <= last;
}
}

DeviceManager *DeviceManager::instance()
{
    // Created on first call and never deleted. C++ makes this first initialisation happen once,
    // even with concurrent callers.
    static DeviceManager *const object = new DeviceManager();
    return object;
}

QString DeviceManager::defaultCataloguePath()
{
    return DeviceCatalogue::builtInPath();
}

DeviceManager::DeviceManager(const QString &cataloguePath, DrumManager *drums, PedalSelection *selection,
                             QObject *parent)
    : QObject(parent),
      m_drums(drums ? drums : DrumManager::instance()),
      m_selection(selection ? selection : PedalSelection::program())
{
    // The registrations let these types travel in queued signals and QVariant.
    qRegisterMetaType<DeviceManager::DeviceNumber>();
    qRegisterMetaType<DeviceManager::MessageType>();
    qRegisterMetaType<PedalPorts>();

    QString error;
    const QVector<Device *> devices = DeviceCatalogue::read(cataloguePath, &error);
    // A failed read only logs the error. The manager then runs with an empty model, and every
    // current-model getter returns its default.
    if (!error.isEmpty())
        Logger::instance()->log(QStringLiteral("Device catalogue not loaded: ") + error);
    // The model takes ownership and deletes the records when it is destroyed.
    for (Device *device : devices)
        m_deviceModel.append(device);

    // The budget must be computed before it is copied into the online figure, or that copy would
    // be the initial 0.
    updateCurrentFsPageSize();
    // Until a pedal reports its own figure, the online budget is the catalogue's; the model
    // chosen before any choice gets no change of model that would set it.
    m_currentFsPageSizeOnline = m_currentFsPageSize;

    connect(m_selection, &PedalSelection::deviceIndexChanged, this, &DeviceManager::currentDeviceChanged);
    connect(m_selection, &PedalSelection::writeDrumsChanged, this, &DeviceManager::updateCurrentFsPageSize);
}

const QHash<QString, int> &DeviceManager::modelNumberByName()
{
    // Each table is built on first use and shared afterwards; the enum's order decides which names
    // fall in each range.
    static const QHash<QString, int> table = namesOfRange(MS_50G, MS_200D_Plus);
    return table;
}

const QHash<QString, int> &DeviceManager::gen1ModelNumberByName()
{
    static const QHash<QString, int> table = namesOfRange(MS_50G, G1Xon_K);
    return table;
}

const QHash<QString, int> &DeviceManager::gen2ModelNumberByName()
{
    static const QHash<QString, int> table = namesOfRange(G1_Four, MS_200D_Plus);
    return table;
}

Device *DeviceManager::device(int number) const
{
    return m_deviceModel.device(number);
}

Device *DeviceManager::currentDevice() const
{
    // deviceIndex serves as a row number; an index with no row gives nullptr.
    return device(m_selection->deviceIndex());
}

DeviceManager::DeviceNumber DeviceManager::currentDeviceNumber() const
{
    const Device *device = currentDevice();
    return device ? DeviceNumber(device->number()) : UnknownDevice;
}

DeviceManager::DeviceNumber DeviceManager::deviceNumberFromIdentity(quint8 id, quint8 subId) const
{
    // Linear scan that returns the first match. A first-generation record matches on id alone, a
    // second-generation one also needs subId, and any other generation never matches. For example,
    // two generation-2 records sharing an id with subIds 1 and 2 are told apart by a reply
    // carrying subId 2.
    for (const Device *d : m_deviceModel.devices()) {
        if (d->id() != id)
            continue;
        if (d->effectGeneration() == 1 || (d->effectGeneration() == 2 && d->subId() == subId))
            return DeviceNumber(d->number());
    }
    return UnknownDevice;
}

quint8 DeviceManager::effectGenerationOf(int number) const
{
    const Device *d = device(number);
    return d ? d->effectGeneration() : 0;
}

void DeviceManager::setCurrentFsPageSizeOnline(quint32 pages)
{
    Property::assign(this, m_currentFsPageSizeOnline, pages, &DeviceManager::currentFsPageSizeOnlineChanged);
}

void DeviceManager::updateCurrentFsPageSize()
{
    qint64 pages = 0;
    if (const Device *d = currentDevice()) {
        // Signed 64-bit arithmetic lets the subtraction go below zero safely. For example, 100 fs
        // pages minus 4 metadata pages minus a 30-page drum set leaves 66. With a 120-page drum
        // set the result is -24, which the clamp below turns into 0.
        pages = qint64(d->fwFsPageSize()) - qint64(d->metadataPagesNumber());
        if (m_selection->writeDrums() && d->isDrumsSupport())
            pages -= m_drums->drumsetPageSize(d->drumset());
    }
    // A catalogue whose tables and drums exceed the area leaves no room, not a huge budget.
    const quint32 budget = pages > 0 ? quint32(pages) : 0;
    // Emits only on a real change, since this runs on every selection and drum-writing change.
    if (budget == m_currentFsPageSize)
        return;
    m_currentFsPageSize = budget;
    emit currentFsPageSizeChanged();
}

void DeviceManager::currentDeviceChanged()
{
    emit currentDeviceNameChanged();
    emit currentDeviceIconChanged();
    emit currentDeviceIconFirmwareChangeChanged();
    emit currentDeviceIconFactoryResetChanged();
    emit currentDeviceFirmwareChangeSupportChanged();
    emit currentDeviceEffectGenerationChanged();
    // Must come before the copy below so the online figure takes the new model's budget.
    updateCurrentFsPageSize();
    // Until a pedal reports its own figure, the online budget is the catalogue's.
    m_currentFsPageSizeOnline = m_currentFsPageSize;
    // The remaining values change with the model too; telling bindings keeps them current.
    emit currentDeviceIdChanged();
    emit currentDeviceSubIdChanged();
    emit currentDeviceReadInstalledEffectsSupportChanged();
    emit currentDeviceNormalModeWriteEffectsSupportChanged();
    emit currentDeviceFirmwareUpdateModeWriteEffectsSupportChanged();
    emit currentDeviceMetadataFilesCountChanged();
    emit currentDeviceMaxFilesInFsChanged();
    emit currentDeviceDrumsetNameChanged();
    emit currentDevicePortNameChanged();
}

quint8 DeviceManager::currentDeviceId() const
{
    const Device *d = currentDevice();
    return d ? d->id() : 0;
}

quint8 DeviceManager::currentDeviceSubId() const
{
    const Device *d = currentDevice();
    return d ? d->subId() : 0;
}

QString DeviceManager::currentDeviceName() const
{
    const Device *d = currentDevice();
    return d ? d->name() : QString();
}

QString DeviceManager::currentDeviceIcon() const
{
    const Device *d = currentDevice();
    return d ? d->icon() : QString();
}

QString DeviceManager::currentDeviceIconFirmwareChange() const
{
    const Device *d = currentDevice();
    return d ? d->iconFirmwareChange() : QString();
}

QString DeviceManager::currentDeviceIconFactoryReset() const
{
    const Device *d = currentDevice();
    return d ? d->iconFactoryReset() : QString();
}

bool DeviceManager::currentDeviceReadInstalledEffectsSupport() const
{
    const Device *d = currentDevice();
    return d && d->readInstalledEffectsSupport();
}

bool DeviceManager::currentDeviceNormalModeWriteEffectsSupport() const
{
    const Device *d = currentDevice();
    return d && d->normalModeWriteEffectsSupport();
}

bool DeviceManager::currentDeviceFirmwareUpdateModeWriteEffectsSupport() const
{
    const Device *d = currentDevice();
    return d && d->firmwareUpdateModeWriteEffectsSupport();
}

bool DeviceManager::currentDeviceFirmwareChangeSupport() const
{
    const Device *d = currentDevice();
    return d && d->firmwareChangeSupport();
}

quint8 DeviceManager::currentDeviceEffectGeneration() const
{
    const Device *d = currentDevice();
    return d ? d->effectGeneration() : 0;
}

bool DeviceManager::currentDeviceIsConnected() const
{
    const Device *d = currentDevice();
    return d && d->isConnected();
}

bool DeviceManager::currentDeviceIsInNormalMode() const
{
    const Device *d = currentDevice();
    return d && d->isNormalMode();
}

quint32 DeviceManager::currentDeviceMetadataFilesCount() const
{
    const Device *d = currentDevice();
    return d ? d->metadataFilesCount() : 0;
}

quint32 DeviceManager::currentDeviceMaxFilesInFs() const
{
    const Device *d = currentDevice();
    return d ? d->maxFilesInFs() : 0;
}

QString DeviceManager::currentDeviceDrumsetName() const
{
    const Device *d = currentDevice();
    return d ? d->drumset() : QString();
}

QString DeviceManager::currentDevicePortName() const
{
    // Reads the port table by index instead of through currentDevice, so it works for a model with
    // no catalogue record. It is empty when no ports are stored.
    return devicePorts(m_selection->deviceIndex()).input;
}

PedalPorts DeviceManager::devicePorts(int number) const
{
    QMutexLocker lock(&m_portsMutex);
    // value() returns a default-constructed PedalPorts for a model with no entry.
    return m_devicePorts.value(number);
}

void DeviceManager::setDevicePorts(DeviceManager::DeviceNumber number, const PedalPorts &ports)
{
    {
        QMutexLocker lock(&m_portsMutex);
        // Setting the same ports again changes nothing and emits nothing.
        if (m_devicePorts.value(number) == ports)
            return;
        // Empty ports are removed rather than stored, so the table holds only models with a chosen
        // unit.
        if (ports.isEmpty())
            m_devicePorts.remove(number);
        else
            m_devicePorts.insert(number, ports);
    }
    // The signal is emitted after the lock is released. A directly connected slot that calls
    // devicePorts would otherwise try to take the same non-recursive mutex again.
    if (number == m_selection->deviceIndex())
        emit currentDevicePortNameChanged();
}

// The range tests depend on the enum order; for example, isFourDevice covers 9 to 14 and
// isMsPlusDevice covers 19 to 22.
bool DeviceManager::isMsDevice(DeviceNumber number) const { return inRange(number, MS_50G, MS_70CDR); }
bool DeviceManager::isBGXonDevice(DeviceNumber number) const { return number == G1Xon || number == B1Xon || number == G1Xon_K; }
bool DeviceManager::isBGonDevice(DeviceNumber number) const { return number == G1on || number == B1on || number == G1on_AK; }
bool DeviceManager::isFourDevice(DeviceNumber number) const { return inRange(number, G1_Four, A1X_Four); }
bool DeviceManager::isGBA_FourDevice(DeviceNumber number) const { return number == G1_Four || number == B1_Four || number == A1_Four; }
bool DeviceManager::isGBAX_FourDevice(DeviceNumber number) const { return number == G1X_Four || number == B1X_Four || number == A1X_Four; }
bool DeviceManager::isBBX_FourDevice(DeviceNumber number) const { return number == B1_Four || number == B1X_Four; }
bool DeviceManager::isGB3nDevice(DeviceNumber number) const { return inRange(number, G3n, B3n); }
bool DeviceManager::isG5nDevice(DeviceNumber number) const { return number == G5n; }
bool DeviceManager::isMsPlusDevice(DeviceNumber number) const { return inRange(number, MS_50G_Plus, MS_200D_Plus); }

void DeviceManager::deviceConnected(DeviceManager::DeviceNumber number)
{
    Device *d = device(number);
    // A model without a catalogue record (the "+" models, an unknown pedal) has nothing to mark.
    if (!d)
        return;
    d->setIsConnected(true);
    // Normal mode is switched on only for second-generation models whose record is in normal mode.
    if (d->isNormalMode() && d->effectGeneration() == 2)
        m_selection->setNormalMode(true);
    // Model numbers are list rows, so only that one row is refreshed.
    m_deviceModel.notifyConnectionChanged(number, number);
    emit deviceListChanged(number);
}

void DeviceManager::deviceDisconnected(DeviceManager::DeviceNumber number)
{
    Device *d = device(number);
    if (!d)
        return;
    d->setIsConnected(false);
    // Normal mode is cleared whatever the generation, and no deviceListChanged is sent.
    m_selection->setNormalMode(false);
    m_deviceModel.notifyConnectionChanged(number, number);
}

void DeviceManager::resetAllDevices()
{
    for (Device *d : m_deviceModel.devices())
        d->setIsConnected(false);
    // With an empty model this passes -1 as last, and notifyConnectionChanged returns without
    // emitting.
    m_deviceModel.notifyConnectionChanged(0, m_deviceModel.count() - 1);
}

void DeviceManager::midiErrorDeviceSearch(DeviceManager::MessageType type, const QString &text)
{
    emit midiError(type, text);
}
