#pragma once

#include "device/DeviceManager.h"
#include "midi/ImportFindings.h"
#include "operations/OperationProgress.h"
#include "operations/UpdateModeWritePlan.h"
#include "operations/WriteContext.h"
#include "update/Updater.h"

#include <QObject>
#include <QStringList>
#include <QVariantMap>

#include <functional>
#include <memory>
#include <optional>

class DeviceSearch;
class Experimental;
class FsWriter;
class FwChanger;
class FwWriter;
class EffectsReader;
class EffectsWriter;
class LibraryOptions;
class PedalEffectsCopier;
class PedalFilesReader;
struct PreparedRestore;
class PedalSelection;
class QSettings;
class QThread;

// The one door through which the user interface starts long work on the pedal:
// the device search on its own thread for the whole run, and each pedal
// operation as a worker on a thread of its own, waited for by the blocking
// invokables (see PedalOperation).
class ThreadManager : public QObject
{
    Q_OBJECT
    // What the last generation-2 import found besides the library effects: see
    // ImportFindings::toVariantMap(); empty when the last import did not get that far.
    Q_PROPERTY(QVariantMap importFindings READ importFindings NOTIFY importFindingsChanged)
    // What the last import did to the user's selection (ImportOutcome).
    Q_PROPERTY(int importOutcome READ importOutcome NOTIFY importOutcomeChanged)
    // The progress of the operation under way, fed by every worker's progress reports.
    Q_PROPERTY(OperationProgress *progress READ progress CONSTANT)
    // How every pedal operation waits for replies: "Fast" (the default) or
    // "Compatible" (the fixed pace of earlier versions); any other text is Fast.
    Q_PROPERTY(QString transferSpeed READ transferSpeed WRITE setTransferSpeed NOTIFY transferSpeedChanged)
    // What the last copy of the pedal's effects to the library did (see copyPedalEffectsToLibrary).
    Q_PROPERTY(QVariantMap lastCopyReport READ lastCopyReport NOTIFY lastCopyReportChanged)
    // What the last backup or restore did, in one or two plain sentences (also when it succeeded).
    Q_PROPERTY(QString pedalFilesReport READ pedalFilesReport NOTIFY pedalFilesReportChanged)
    // A write to the selected model (second generation, normal mode) was kept for undo.
    Q_PROPERTY(bool undoAvailable READ undoAvailable NOTIFY undoAvailableChanged)
public:
    // An import that did not end puts the selection back as it was: only one that
    // ended may replace it.
    enum ImportOutcome {
        ImportNotRun,
        ImportFailed,            // the selection is as it was before
        ImportKeptSelection,     // ended; the pedal carries what was selected
        ImportReplacedSelection  // ended; the selection is now what the pedal carries
    };
    Q_ENUM(ImportOutcome)

    static ThreadManager *instance();
    explicit ThreadManager(QObject *parent = nullptr);
    ~ThreadManager() override;

    // Starts (or restarts) the device search; never blocks.
    Q_INVOKABLE void startDeviceSearch();
    // Stops the device search; never blocks. A scan in progress ends after its
    // current exchange and reports nothing; the next pedal operation waits (bounded)
    // until it has closed its ports.
    Q_INVOKABLE void stopDeviceSearch();

    OperationProgress *progress() const { return m_progress; }

    // Flash tools (firmware-update mode); each blocks until its worker ends.
    Q_INVOKABLE QString changeFirmware(DeviceManager::DeviceNumber targetDeviceNumber);
    Q_INVOKABLE QString writeFs(QString fileName);
    Q_INVOKABLE QString writeFw(QString fileName, uint offset);
    // What the user is told before a flash write starts. For the update-mode write of the
    // selection: "bytes" of its image and "seconds" it takes, or "error" when the image cannot
    // be built (the write then reports it). The image is kept: the write that follows sends it
    // unless the selection has changed.
    Q_INVOKABLE QVariantMap updateModeWriteEstimate();
    // Seconds a firmware change to TARGETDEVICENUMBER takes; 0 for a model without firmware images.
    Q_INVOKABLE int firmwareChangeSeconds(DeviceManager::DeviceNumber targetDeviceNumber) const;

    // Raw file access for the developer tools; one worker from open to close.
    Q_INVOKABLE QString openMidiPortExperimental();
    Q_INVOKABLE QString closeMidiPortExperimental();
    Q_INVOKABLE QVariantMap getFsPageSizeExperimental();
    Q_INVOKABLE QVariantMap getFileListExperimental();
    Q_INVOKABLE QVariantMap getFileInfoExperimental(QString fileName);
    Q_INVOKABLE QString downloadFileExperimental(QString fileName, QString folder);
    Q_INVOKABLE QString uploadFileExperimental(QString fileName);
    Q_INVOKABLE QString deleteFileExperimental(QString fileName);
    // Blocking: the normal-mode (or update-mode) write of the effect model to the pedal.
    // The write is worked out and checked here, carried out by an EffectsWriter, and
    // the model follows each file the writer reports deleted or written.
    Q_INVOKABLE QString writeEffects();
    // What the next write takes as the last import of the pedal (every import sets
    // it, and clears it when it does not end); none: the write is refused.
    void setLastImport(const std::optional<ImportFindings> &findings)
    {
        m_lastImport = findings;
        m_askedImage.reset();
        setKnownEffectList(findings ? findings->effectList : QByteArray());
    }
    // What a write of the effect model needs besides the model, as the program stands now.
    WriteContext writeContext() const;
    // Blocking: puts the pedal back as it was before the last write to its model, from
    // that write's undo folder (ThreadManagerUndo.cpp). The undo is a write that keeps
    // its own undo folder: undoing again redoes. The effect model is not changed: import
    // again afterwards. "ok", or one sentence saying what happened.
    Q_INVOKABLE QString undoLastWrite();
    bool undoAvailable() const { return m_undoAvailable; }
    // What the last write's undo folder will put back: "deleted" (files it puts back),
    // "added" (files it removes), "replaced", "created" (local date-time text), "folder";
    // "error" when there is none or it cannot be used.
    Q_INVOKABLE QVariantMap lastWriteUndoSummary() const;
    // Where undo folders are kept: <Documents>/Stompvault/undo unless set (tests set their own).
    QString undoRoot() const;
    void setUndoRoot(const QString &root);
    // Where and how a write to the selected pedal keeps what it removes; off (empty root)
    // unless the pedal is of the second generation and runs normally.
    UndoRecording undoRecording() const;
    // Looks again whether an undo folder exists for the selected model.
    void refreshUndoAvailable();
    // Blocking: marks in the effect model which effects the pedal carries.
    Q_INVOKABLE QString readInstalledEffects();
    // Blocking: deletes files that the last import kept on the pedal and the user
    // chose to delete (no other name is accepted), then imports again.
    Q_INVOKABLE QString deleteFilesFromPedal(QStringList names);
    QVariantMap importFindings() const { return m_importFindings; }

    // A whole pedal's files (ThreadManagerBackup.cpp), generation 2 in normal mode only.
    // Blocking: reads every file of the pedal into FOLDER (a local path or a file URL), or
    // into a new subfolder "<model> <date time>" when FOLDER is not empty. "ok" or one sentence;
    // pedalFilesReport says where the backup went.
    Q_INVOKABLE QString backupPedal(QString folder);
    // Blocking: checks the backup in FOLDER (before the pedal is contacted), reads the pedal
    // and works out what restoring it changes (restoreChanges()). "ok" or one sentence.
    Q_INVOKABLE QString prepareRestore(QString folder);
    // What the prepared restore changes: added, replaced, deleted (names), unchanged (count),
    // listChanged, summary (plain sentences); empty when none is prepared.
    Q_INVOKABLE QVariantMap restoreChanges() const;
    // Blocking: carries the prepared restore out; "ok" or what went wrong and what to do.
    Q_INVOKABLE QString restoreBackup();
    QString pedalFilesReport() const { return m_pedalFilesReport; }
    QString transferSpeed() const;
    void setTransferSpeed(const QString &speed);
    int importOutcome() const { return m_importOutcome; }

    // Blocking: saves the effect files of the connected second-generation pedal (with their
    // companions and a description beside each) into the user's ZD2 effect folder, replacing
    // nothing there (ThreadManagerCopy.cpp). Returns "ok" or one sentence; lastCopyReport then
    // holds the counts "copied", "alreadyThere", "savedAside", the names "refusedNames" and
    // "unreadable", "folder", "asideFolder" and "summary", the sentences to show the user.
    Q_INVOKABLE QString copyPedalEffectsToLibrary();
    QVariantMap lastCopyReport() const { return m_lastCopyReport; }

    // The update checker (see ThreadManagerUpdate.cpp); none of these blocks. A new check
    // discards an updater that still exists.
    Q_INVOKABLE void checkUpdate(bool isManualCheck);
    // Downloads the installer at updateUrl().
    Q_INVOKABLE void update();
    Q_INVOKABLE void cancelUpdate();
    Q_INVOKABLE void runSetup();
    // The current updater worker, if any.
    Updater *updater() const { return m_updater; }
    // Gives the configuration of each new updater, asked on this object's thread when the
    // updater is made. None: updaters with the default configuration (they offer nothing).
    void setUpdaterConfigSource(const std::function<Updater::Config()> &source)
    {
        m_updaterConfigSource = source;
    }
    // The address of the installer that update() downloads.
    QString updateUrl() const { return m_updateUrl; }
    void setUpdateUrl(const QString &url) { m_updateUrl = url; }

signals:
    void startDeviceSearchThreadSignal();
    void stopDeviceSearchThreadSignal();

    void fwChangeSignal(DeviceManager::DeviceNumber targetDeviceNumber);
    void fwChangeEndedSignal();
    void fwChangeProgressSignal(QString message, float completionPercent);
    void writeFsSignal(QString fileName);
    void writeFsProgressSignal(QString message, float completionPercent);
    void writeFwSignal(QString fileName, uint offset);
    void writeFwProgressSignal(QString message, float completionPercent);

    void openMidiPortExperimentalSignal();
    void closeMidiPortExperimentalSignal();
    void getFsPageSizeExperimentalSignal();
    void getFileListExperimentalSignal();
    void getFileInfoExperimentalSignal(QString fileName);
    void downloadFileExperimentalSignal(QString fileName, QString folder);
    void uploadFileExperimentalSignal(QString fileName);
    void deleteFileExperimentalSignal(QString fileName);
    void writeEffectsSignal();
    void writeEffectsEndedSignal();
    void writeProgressSignal(QString message, float completionPercent);
    void writeDoubleProgressSignal(QString messageTop, float completionPercentTop, QString messageBottom,
                                   float completionPercentBottom);
    void readEffectsSignal();
    void readEffectsEndedSignal();
    void readProgressSignal(QString message, float completionPercent);
    void deleteFilesSignal(QStringList names);
    void importFindingsChanged();
    void importOutcomeChanged();
    void transferSpeedChanged();
    void copyEffectsSignal();
    void lastCopyReportChanged();
    void pedalFilesReportChanged();
    void undoAvailableChanged();

    void startCheckUpdateSignal(bool isManualCheck);
    void checkingResultSignal(QString checkingResult, QString url);
    // The check could not be made; checkingResultSignal with two empty strings follows.
    void checkErrorSignal(QString errorMessage);
    void startUpdateSignal(QString url);
    void cancelUpdateSignal();
    void endUpdateSignal(QString result);
    void runSetupSignal();
    void updateDownloadProgress(qlonglong bytesReceived, qlonglong bytesTotal);
    void updateError(QString errorMessage);
    // What the current check found, each emitted before its checkingResultSignal.
    void installerHashFound(QString sha256);
    void newVersionFound(QString versionFull, int versionBuild);
    void releaseNotesFound(QString notes);

private:
    // Ends the search thread for good, after the scan in progress.
    void stopDeviceSearchThread();

    // Creates the updater and its thread, wired for every updater request, unless they exist.
    void ensureUpdater();
    // Deletes the updater, stops and deletes its thread.
    void releaseUpdater();

    QThread *m_deviceSearchThread = nullptr;
    DeviceSearch *m_deviceSearch = nullptr;
    DeviceManager *m_deviceManager = nullptr;
    // The selected pedal, the library's options and the settings store a write or an import reads.
    PedalSelection *m_selection = nullptr;
    LibraryOptions *m_libraryOptions = nullptr;
    QSettings *m_settings = nullptr;
    OperationProgress *m_progress = nullptr;
    QThread *m_fwChangerThread = nullptr;
    FwChanger *m_fwChanger = nullptr;
    QThread *m_fsWriterThread = nullptr;
    FsWriter *m_fsWriter = nullptr;
    QThread *m_fwWriterThread = nullptr;
    FwWriter *m_fwWriter = nullptr;
    QThread *m_experimentalThread = nullptr;
    Experimental *m_experimental = nullptr;
    // The experimental ports are open (from open to close): the pedal link is held.
    bool m_experimentalHoldsLink = false;
    void releaseExperimentalLink();

    // The text an experimental call returns at once when its worker is not there; empty when it is.
    QString experimentalUnavailable() const;
    template <typename Result, typename Completed, typename Start>
    Result experimentalCall(const Result &preset, Completed completedSignal, int timeoutMs, Start start);
    QVariantMap experimentalMapCall(QVariantMap preset, void (Experimental::*completed)(QVariantMap), int timeoutMs,
                                    const std::function<void()> &start);

    QThread *m_effectsWriterThread = nullptr;
    EffectsWriter *m_effectsWriter = nullptr;
    // The update-mode write of the current selection, with its image built when BUILDIMAGE.
    UpdateModeWritePlan updateModePlan(const WriteContext &context, bool buildImage) const;
    // The update-mode image the user was last asked about; the next write sends it when
    // its selection is still the same.
    std::optional<UpdateModeWritePlan> m_askedImage;
    QThread *m_updaterThread = nullptr;
    Updater *m_updater = nullptr;
    // Tells the current updater's reports from those of one already discarded.
    quint64 m_updaterSerial = 0;
    std::function<Updater::Config()> m_updaterConfigSource;
    QString m_updateUrl;
    QThread *m_effectsReaderThread = nullptr;
    EffectsReader *m_effectsReader = nullptr;
    // One import run (ThreadManagerImport.cpp): START emits the worker's start signal.
    QString runImport(const std::function<void()> &start);
    void setImportFindings(const QVariantMap &findings);
    QVariantMap m_importFindings;
    int m_importOutcome = ImportNotRun;
    void setImportOutcome(int outcome);
    // Backup and restore (ThreadManagerBackup.cpp).
    QThread *m_pedalFilesReaderThread = nullptr;
    PedalFilesReader *m_pedalFilesReader = nullptr;
    std::shared_ptr<PreparedRestore> m_preparedRestore;
    QString m_pedalFilesReport;
    void setPedalFilesReport(const QString &report);
    // Empty when the connected pedal's files can be backed up and restored; otherwise why not.
    QString pedalFilesUnavailable() const;

    // The last import's findings whole; none when no import of this pedal ended.
    // Each write gets them: the list entries it must keep and the names it must not take.
    std::optional<ImportFindings> m_lastImport;

    QThread *m_copierThread = nullptr;
    PedalEffectsCopier *m_copier = nullptr;
    QVariantMap m_lastCopyReport;
    void setLastCopyReport(const QVariantMap &report);
    // What the user is told of a copy that ended.
    QString copySummary(const QVariantMap &report) const;
    QString m_undoRoot;
    bool m_undoAvailable = false;
    // The pedal's effect list as last read whole or written and read back (empty: not known).
    // Forgotten whenever the pedal may have changed otherwise: another pedal or mode, a
    // write or undo that did not end, the developer tools, the flash tools.
    QByteArray m_knownEffectList;
    void setKnownEffectList(const QByteArray &list) { m_knownEffectList = list; }
};
