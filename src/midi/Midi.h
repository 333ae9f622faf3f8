#pragma once

#include "base/FlashPages.h"
#include "device/DeviceManager.h"
#include "midi/ImportedEffects.h"
#include "midi/MidiContext.h"
#include "midi/MidiEncoding.h"
#include "midi/MidiExchange.h"
#include "midi/MidiPortLayer.h"
#include "midi/ReplyWait.h"
#include "device/PedalPorts.h"
#include "midi/PedalReplies.h"

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariantMap>
#include <QVector>

#include <functional>
#include <initializer_list>
#include <memory>

class MidiFileSystem;
class MidiFlash;
class MidiInstalledEffects;
class MidiModes;

// The program's only link to the pedal: one MIDI input and one output port, and
// every pedal command as a request/reply exchange of SysEx messages. Each worker
// that talks to the pedal owns one and uses it from its own thread only; every
// command blocks until the reply arrives or the wait runs out.
//
// Built like the simulator: an exchange core (MidiExchange: ports, sending, the
// one waiting rule) and one class per command group (MidiModes, MidiFileSystem,
// MidiInstalledEffects, MidiFlash); the operations here are thin calls onto them.
class Midi : public QObject
{
    Q_OBJECT
public:
    // Success of every operation that returns a result string.
    static const QString ok;

    // Number of takes of the waiting rule and the pause before each take.
    static constexpr int replyTakes = MidiExchange::replyTakes;
    static constexpr int replyPollMs = MidiExchange::replyPollMs;

    // The ports come from the installed port-layer factory (RtMidi by default).
    Midi();
    explicit Midi(std::unique_ptr<MidiPortLayer> ports);
    ~Midi() override;

    // --- link ---
    // One pedal's port pair in the current port lists.
    using PortPair = MidiExchange::PortPair;
    // The selected model, its ports and the catalogue of models, given by the
    // operation that owns this Midi before it talks to the pedal.
    void setContext(const MidiContext &context) { m_context = context; }
    const MidiContext &context() const { return m_context; }

    // Opens the ports of the pedal the user selected (the context's model, on
    // the ports the device search chose for it).
    QString openPorts();
    // Opens the first pedal port pair whose identity reply names the selected model.
    // When the preferred pair is in the port lists, only that pair is tried; the
    // others are tried when it is not (a pedal plugged in again since the search).
    QString openPorts(DeviceManager::DeviceNumber selected, const PedalPorts &preferred);
    // Opens the selected pedal's ports and, unless it is an MS Plus pedal (never asked
    // for its mode), checks that it runs normally, with the pauses the pedal needs
    // around the two. IDENTITYREPLY, when given, receives the pedal's identity reply.
    QString openPortsInNormalMode(MidiMessage *identityReply = nullptr);
    bool openPortPair(unsigned inputIndex, unsigned outputIndex);
    // Asks for the identity of the pedal on the open ports: true when its reply
    // names the selected model (its model byte and, where models share one, its sub-id).
    bool checkModel();
    bool checkModel(DeviceManager::DeviceNumber selected);
    // What openPorts answers when only pedals of other models answered.
    static QString otherPedalText(const QString &answeredModel, const QString &selectedModel);
    QString closePorts();
    QString sendMessage();
    bool waitForReply();

    // Each waiting for a reply ends at once (as an unanswered request) while check
    // returns true, so a worker told to stop returns within one exchange. Without
    // a check, the interruption request of the calling thread counts
    // (QThread::requestInterruption, as PedalOperation sends it on a time-out).
    void setStopCheck(std::function<bool()> check);
    bool stopRequested() const;

    // Every "ZOOM" input with the "ZOOM" output of the same pedal: the output of
    // the same name first, then the same name apart from a client's number suffix,
    // then the next unused one in list order. Throws MidiPortError.
    QVector<PortPair> pedalPortPairs();

    // Opens a pedal's pair by the ports' names, each looked up just before it is
    // opened: once the program's own input is open, some MIDI services list it
    // among the outputs and the indexes move (the pair would then hear the
    // program's own requests). A pair without names is opened by its indexes.
    bool openPortPair(const PortPair &pair);

    // --- identification and modes ---
    DeviceManager::DeviceNumber identifyDevice(unsigned inputIndex, unsigned outputIndex);
    DeviceManager::DeviceNumber identifyDevice(const PortPair &pair);
    QString checkUpdateMode();
    QString checkNormalMode();
    // mode: 0 normal, 1 firmware update, 2 unknown.
    QString getDeviceMode(int &mode);
    QString onPcMode();
    QString offPcMode();

    // Which caller leaves firmware-update mode; decides the progress signal and texts.
    enum class ExitUpdateModeCaller { EffectsWrite, FirmwareChange, FsImage, FwImage };
    QString exitUpdateMode(ExitUpdateModeCaller caller);

    // --- flash programming (firmware-update mode) ---
    // Bytes of flash written by one block message.
    static constexpr int flashBlockSize = 2048;
    static constexpr int flashPageSize = FlashPages::pageBytes;
    // Pause after an erase request before its acknowledgement is awaited.
    static int eraseWaitMs(quint32 byteCount);
    QString eraseFlash(quint32 address, quint32 byteCount, const QString &message, float completionPercent);
    // Writes whole 2048-byte blocks; donePages grows by one per two blocks.
    QString flashWrite(quint32 address, const QByteArray &data, const QString &name, int totalPages, int &donePages);
    QString dataTransmit(quint32 address, const QByteArray &data, bool withProgress);
    QString writeFsImage(const QString &fileName);
    QString writeFwImage(const QString &fileName, quint32 address);
    QString changeFirmwareImages(DeviceManager::DeviceNumber targetDeviceNumber);
    // The flash ranges (bytes) a firmware change to TARGET erases and writes, in order.
    static QVector<quint32> firmwareChangeRanges(const DeviceManager &catalogue,
                                                 DeviceManager::DeviceNumber targetDeviceNumber);
    // Whether images holding the demo marker may be written: only to the
    // simulated pedal (decided by the flash tools on its identity reply).
    void setDemoDataAllowed(bool allowed);
    // The flash operation under way; an erase or write that fails tells the user what to do
    // for it (FlashFailureAdvice). The image writes and the firmware change set it themselves.
    void setFlashOperation(ExitUpdateModeCaller operation);
    // --- pedal file system (MidiFileSystem.cpp) ---
    // Maps carry "result" ("ok" or an error text) and "message" (a transcript).
    QVariantMap getFileList();
    QVariantMap getFileInfo(const QString &fileName);
    QString fileInfo(const QString &fileName, quint32 &byteSize, quint32 &pageSize);
    QVariantMap getFsUsage();
    // Appends the file's bytes to data, only when every byte the pedal announced
    // arrived (never more); otherwise data stays as it was and the result says why.
    enum class EmptyFile { Allowed, Refused };
    QString readFile(const QString &fileName, QByteArray &data, EmptyFile empty = EmptyFile::Allowed);
    // A listing longer than this is an error (every model holds at most 255 files).
    static constexpr int maxListedFiles = 400;
    QString writeFile(const QString &fileName, const QByteArray &data);
    // What writeFile answers when the pedal refuses to open the name for writing
    // (a bad name, a name already taken, or no room).
    static QString openRefusedText(const QString &fileName);
    QString deleteFile(const QString &fileName);
    QString closeFile();

    // --- installed effects and patches (MidiInstalledEffects.cpp) ---
    // Both imports read which of LIBRARY's effects the pedal carries into IMPORTED;
    // they change no model. IMPORTED.ended tells whether the pedal was read whole.
    QString importInstalledEffectsGen1(const LibraryLookup &library, ImportedEffects &imported);
    // Deletes on its own only files the program can put back (empty files, library
    // effects the pedal's list does not use) and only when the list is complete and
    // well formed; IMPORTED.findings receives what else it found.
    QString importInstalledEffectsGen2(const LibraryLookup &library, ImportedEffects &imported);
    // The import's result when the pedal's effect list could not be trusted.
    static QString effectListUnreadableText();
    // The import's result when the pedal held no effect list.
    static QString effectListMissingText();
    QString readCurrentPatch(int &patchNumber, MidiMessage &savedPatch);
    // The result of the first-generation probe when a patch reply has the wrong shape.
    static QString malformedPatchText();
    void restorePatch(int patchNumber, const MidiMessage &savedPatch);
    // Both texts without their dots are integers and a is the smaller one.
    static bool versionIsOlder(const QString &a, const QString &b);
    // When false, the generation-2 import deletes nothing on its own: the library's
    // files are not the program's to put back (see EffectsReader); the files it
    // would tidy away are kept and named in the debug log.
    void setDeletesAllowed(bool allowed);

    // --- device search ---
    struct FoundPedal
    {
        DeviceManager::DeviceNumber number = DeviceManager::UnknownDevice;
        PedalPorts ports;
        // The firmware version of the identity reply, and whether the pedal said it runs
        // normally (false: firmware-update mode, or the mode query was not answered).
        QString firmware;
        bool normalMode = false;
    };
    // Every identified unit, in port order. The ports are closed before and after.
    // Stops early (with what it found so far) when a stop is requested.
    QVector<FoundPedal> scanDevices();
    // Asked before the scan talks to a pair: false leaves that pair alone (another
    // program talks to it). Without a gate every pair is asked.
    void setProbeGate(std::function<bool(const PedalPorts &)> gate);

    // The last message sent and the last message taken from the input queue.
    const MidiMessage &outMessage() const;
    const MidiMessage &inMessage() const;

    // The exchange core every command goes through (for tests that count its looks at the input queue).
    const MidiExchange &exchangeCore() const { return *m_core; }
    // How this link waits for replies: its speed now and its counts.
    const ReplyWait &replyWait() const { return m_core->replyWait(); }

signals:
    void writeProgress(QString message, float completionPercent);
    void writeDoubleProgress(QString messageTop, float completionPercentTop, QString messageBottom,
                             float completionPercentBottom);
    void readInstalledEffectsProgress(QString message, float completionPercent);
    void fwChangeProgress(QString message, float completionPercent);
    void fsWriteProgress(QString message, float completionPercent);
    void fwWriteProgress(QString message, float completionPercent);
    void debugLog(QString message);
    void progress(QString message, float completionPercent);
    void readAllPatchesProgress(QString message, float completionPercent);
    void readFileProgress(QString fileName, QString message, float completionPercent);
    void writeFileProgress(QString fileName, QString message, float completionPercent);
    // While getFileList runs: the number of files listed so far.
    void fileListProgress(int filesListed);

private:
    MidiContext m_context;
    std::unique_ptr<MidiExchange> m_core;
    std::unique_ptr<MidiFileSystem> m_fileSystem;
    std::unique_ptr<MidiModes> m_modes;
    std::unique_ptr<MidiInstalledEffects> m_installedEffects;
    std::unique_ptr<MidiFlash> m_flash;
};
