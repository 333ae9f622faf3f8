#pragma once

#include "device/DeviceManager.h"
#include "midi/ImportFindings.h"
#include "midi/MidiEncoding.h"
#include "midi/MidiPortLayer.h"
#include "device/PedalPorts.h"
#include "midi/PedalReplies.h"
#include "midi/ReplyWait.h"

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariantMap>
#include <QVector>

#include <functional>
#include <initializer_list>
#include <memory>

// The program's only link to the pedal: one MIDI input and one output port, and
// every pedal command as a request/reply exchange of SysEx messages. Each worker
// that talks to the pedal owns one and uses it from its own thread only; every
// command blocks until the reply arrives or the wait runs out.
class Midi : public QObject
{
    Q_OBJECT
public:
    // Success of every operation that returns a result string.
    static const QString ok;

    // Number of takes of the waiting rule and the pause before each take.
    static constexpr int replyTakes = 60;
    static constexpr int replyPollMs = 30;

    // The ports come from the installed port-layer factory (RtMidi by default).
    Midi();
    explicit Midi(std::unique_ptr<MidiPortLayer> ports);
    ~Midi() override;

    // --- link ---
    // One pedal's port pair in the current port lists.
    struct PortPair
    {
        unsigned input = 0;
        unsigned output = 0;
        PedalPorts names;
    };
    // Opens the ports of the pedal the user selected (the model at
    // AppGlobalVaribles.currentDeviceIndex, on the ports the device search chose for it).
    QString openPorts();
    // Opens the first pedal port pair whose identity reply names the selected model.
    // When the preferred pair is in the port lists, only that pair is tried; the
    // others are tried when it is not (a pedal plugged in again since the search).
    QString openPorts(DeviceManager::DeviceNumber selected, const PedalPorts &preferred);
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
    void setStopCheck(std::function<bool()> check) { m_stopCheck = std::move(check); }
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
    static constexpr int flashPageSize = 4096;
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
    static QVector<quint32> firmwareChangeRanges(DeviceManager::DeviceNumber targetDeviceNumber);
    // Whether images holding the demo marker may be written: only to the
    // simulated pedal (decided by the flash tools on its identity reply).
    void setDemoDataAllowed(bool allowed) { m_demoDataAllowed = allowed; }
    // The flash operation under way; an erase or write that fails tells the user what to do
    // for it (FlashFailureAdvice). The image writes and the firmware change set it themselves.
    void setFlashOperation(ExitUpdateModeCaller operation) { m_flashOperation = operation; }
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
    QString importInstalledEffectsGen1();
    // Deletes on its own only files the program can put back (empty files, library
    // effects the pedal's list does not use) and only when the list is complete and
    // well formed; FINDINGS, when given, receives what else it found.
    QString importInstalledEffectsGen2(ImportFindings *findings = nullptr);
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
    void setDeletesAllowed(bool allowed) { m_deletesAllowed = allowed; }

    // --- device search ---
    struct FoundPedal
    {
        DeviceManager::DeviceNumber number = DeviceManager::UnknownDevice;
        PedalPorts ports;
    };
    // Every identified unit, in port order. The ports are closed before and after.
    // Stops early (with what it found so far) when a stop is requested.
    QVector<FoundPedal> scanDevices();

    // The last message sent and the last message taken from the input queue.
    const MidiMessage &outMessage() const { return m_outMessage; }
    const MidiMessage &inMessage() const { return m_inMessage; }
    // How this link waits for replies: its speed now and its counts.
    const ReplyWait &replyWait() const { return m_replyWait; }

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
    // Replaces the outgoing message with a template; byte 3 of ZOOM messages
    // becomes the model byte of the current device.
    void setZoomMessage(std::initializer_list<unsigned char> bytes);
    void setZoomMessage(std::initializer_list<unsigned char> bytes, unsigned char modelId);
    // The reply equals the template with byte 3 set to modelId.
    bool inMessageIs(std::initializer_list<unsigned char> bytes, unsigned char modelId) const;
    bool inMessageIs(std::initializer_list<unsigned char> bytes) const;
    // The waiting rule with the given pause before the first take.
    bool waitForReplyAfter(int firstPauseMs);
    // The model an identity reply names; UnknownDevice for any other message.
    static DeviceManager::DeviceNumber modelOfIdentityReply(const MidiMessage &reply);
    static bool isIdentityReply(const MidiMessage &reply);
    // The refusal text when data holding the demo marker is not to be written; empty otherwise.
    QString demoDataRefusal(const QByteArray &data) const;
    // One block message and its acknowledgement.
    QString sendFlashBlock(quint32 address, const char *block);
    // DATA block by block from ADDRESS; BEFOREBLOCK is told each block's number first.
    QString sendFlashBlocks(quint32 address, const QByteArray &data,
                            const std::function<void(int block, int blocks)> &beforeBlock);
    // FAILURE followed by what the user must do when the flash may be partly erased or written.
    QString interruptedFlashText(const QString &failure, bool erasing) const;
    // Where an image goes: its start address and the bytes it may take.
    struct FlashArea
    {
        quint32 address = 0;
        quint64 byteSize = 0;
    };
    struct FirmwareImage
    {
        QString name;
        FlashArea area;
        QByteArray data;
    };
    // Why an image of BYTESIZE bytes must not be erased and written into AREA; empty when it may.
    static QString imageMisfit(const QString &name, qint64 byteSize, const FlashArea &area);
    // Erase and write of a user image file (file-system area or any offset).
    struct ImageTexts;
    QString writeImageFile(const QString &fileName, const FlashArea &area, const ImageTexts &texts,
                           void (Midi::*progressSignal)(QString, float));
    // Erase and write of one catalogue image of a firmware change.
    QString changeFirmwareImage(const FirmwareImage &image, int totalPages, int &donePages);
    // Closes whichever port is open; library errors are ignored.
    void closePortsQuietly();
    static unsigned char currentDeviceId();
    void log(const QString &message) const;

    // A file command: F0 52 00 <id> 60 <head...> <name> 00 F7.
    void setFileMessage(std::initializer_list<unsigned char> head, const QByteArray &name);
    // Sends the outgoing message and waits by the waiting rule after a first pause.
    bool exchange(int firstPauseMs = replyPollMs);
    // An exchange that may be repeated without effect on the pedal: tried once
    // more after a time-out (late replies are discarded first).
    bool exchangeAgainAfterTimeout(const QString &request, int firstPauseMs = replyPollMs);
    // Drops whatever replies wait in the input queue, each named in the debug log.
    void discardPendingReplies();
    // The debug-log line of a reply that does not fit the request it answers.
    void logBadReply(const QString &request, const QString &problem) const;
    // One listing from "find first *" to its end or first failure.
    enum class ListOutcome { Complete, NoAnswer, BadReply, TooLong };
    ListOutcome listOnce(QString &transcript, QStringList &names, QVariantList &byteSizes);
    // A look-up of one file by name: its entry, none, a time-out or an error.
    struct LookUp
    {
        std::optional<PedalReplies::Entry> entry;
        QString error;
        bool timedOut = false;
    };
    LookUp lookUp(const QString &fileName);
    // One attempt of readFile; timedOut tells whether a second one may help.
    QString readFileOnce(const QString &fileName, QByteArray &data, EmptyFile empty, bool &timedOut);
    // After an unanswered open for writing: deletes the file when it is there and empty.
    void removeEmptyLeftover(const QString &name);
    void logTranscript(QString &transcript, bool outgoing) const;
    // Sets "checked" of a row from the slot value the pedal kept (first generation).
    void checkSlot(int row, int slot, const QByteArray &body);

    MidiMessage m_outMessage;
    MidiMessage m_inMessage;
    std::unique_ptr<MidiPortLayer> m_ports;
    bool m_demoDataAllowed = false;
    ExitUpdateModeCaller m_flashOperation = ExitUpdateModeCaller::FsImage;
    bool m_deletesAllowed = true;
    std::function<bool()> m_stopCheck;
    // Changed also where a reply is found malformed (a const report).
    mutable ReplyWait m_replyWait{replyTakes, replyPollMs};
    // The model of the last pedal that answered checkModel with another model.
    QString m_otherModel;
};
