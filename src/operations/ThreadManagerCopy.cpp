// The blocking copy of the pedal's effect files into the user's ZD2 effect folder:
// checked here before the pedal is contacted, carried out by a PedalEffectsCopier.
#include "operations/ThreadManager.h"

#include "device/PedalSelection.h"
#include "library/LibraryTables.h"
#include "models/LibraryOptions.h"
#include "operations/PedalEffectsCopier.h"
#include "operations/PedalOperation.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QUrl>

namespace {
// Silence allowed between two progress reports (every chunk of a file is one).
constexpr int copyTimeoutMs = 30000;
}

// Refuses at once, before any contact with the pedal, unless the pedal uses ZD2 effects, runs
// normally and the ZD2 library folder is switched on, set and present. Otherwise it runs one
// copier and returns its result.
QString ThreadManager::copyPedalEffectsToLibrary()
{
    // Cleared first, so a refused or failed copy never leaves the previous copy's counts on show.
    setLastCopyReport({});
    if (m_deviceManager->currentDeviceEffectGeneration() != 2)
        return tr("Only pedals that use ZD2 effects can have their effects copied to the library; this pedal's "
                  "effects cannot be read back.");
    if (!m_selection->normalMode())
        return tr("The pedal is in firmware-update mode, where its files cannot be read: restart it normally and "
                  "try again.");
    const LibraryFolder folder = m_libraryOptions->folder(2);
    // A URL that is not a local file gives an empty path, which is refused like an unset folder.
    const QString path = QUrl(folder.folderUrl).toLocalFile();
    if (!folder.read || path.isEmpty())
        return tr("Turn on \"Read ZD2 effects\" in Settings and choose its folder first: the pedal's effects are "
                  "copied there, and the library reads them from there at start.");
    if (!QFileInfo(path).isDir())
        return tr("The folder %1 chosen under \"Read ZD2 effects\" in Settings is not there; choose it again.")
            .arg(QDir::toNativeSeparators(path));

    PedalEffectsCopier::Input input;
    input.midi = MidiContext::selectedIn(*m_deviceManager);
    input.folder = QDir(path).absolutePath();
    // Effects whose names the folder uses for other files go into one subfolder per copy.
    input.asideName = QStringLiteral("%1 %2").arg(m_deviceManager->currentDeviceName(),
                                                  QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH-mm-ss")));
    // The copier's table for naming effects by their type.
    input.typeNameByDeviceType = LibraryTables::typeNameByDeviceType();

    // The connected lambda and this function share one map through this pointer. The copier fills
    // the map and the function reads it after the run.
    auto report = std::make_shared<QVariantMap>();
    PedalOperation<PedalEffectsCopier> operation(this, m_copierThread, m_copier, &PedalEffectsCopier::copyEnded,
                                                 copyTimeoutMs);
    operation.prepare([this, report](PedalEffectsCopier *worker) {
        // The run below starts the copy by emitting this signal.
        connect(this, &ThreadManager::copyEffectsSignal, worker, &PedalEffectsCopier::copyEffects);
        // Progress goes straight to the shared OperationProgress, queued to its thread, not
        // through a ThreadManager signal.
        connect(worker, &PedalEffectsCopier::copyProgress, m_progress, &OperationProgress::report,
                Qt::QueuedConnection);
        // Queued like the end signal and sent before it, so it is here when the run returns.
        connect(worker, &PedalEffectsCopier::copyReport, this, [report](const QVariantMap &value) { *report = value; });
    });
    m_copier->setInput(input);
    // Each progress report restarts the 30-second silence limit, so a long copy fails only when
    // one pause between reports exceeds it.
    operation.restartOn(&PedalEffectsCopier::copyProgress);
    const QString result = operation.run([this] { emit copyEffectsSignal(); });
    // No report from the copier leaves lastCopyReport cleared. When the copy did not end "ok", the
    // failure sentence replaces the counted summary.
    if (!report->isEmpty()) {
        QVariantMap shown = *report;
        shown.insert(QStringLiteral("summary"), result == PedalEffectsCopier::ok ? copySummary(shown) : result);
        setLastCopyReport(shown);
    }
    return result;
}

QString ThreadManager::copySummary(const QVariantMap &report) const
{
    const QString folder = QDir::toNativeSeparators(report.value(QStringLiteral("folder")).toString());
    const int copied = report.value(QStringLiteral("copied")).toInt();
    const int alreadyThere = report.value(QStringLiteral("alreadyThere")).toInt();
    const int aside = report.value(QStringLiteral("savedAside")).toInt();
    const QStringList refused = report.value(QStringLiteral("refusedNames")).toStringList();
    const QStringList unreadable = report.value(QStringLiteral("unreadable")).toStringList();
    QStringList sentences;
    // Copies saved aside count as copied. For example, 5 copied and 2 aside read "Effects copied
    // to …: 7." and then "2 of them were saved in …".
    sentences << tr("Effects copied to %1: %2.").arg(folder).arg(copied + aside);
    if (aside > 0)
        sentences << tr("%1 of them were saved in %2, because files of the same names with other contents are in the "
                        "folder; nothing was replaced.")
                         .arg(aside)
                         .arg(QDir::toNativeSeparators(report.value(QStringLiteral("asideFolder")).toString()));
    if (alreadyThere > 0)
        sentences << tr("Effects that were already there: %1.").arg(alreadyThere);
    if (!refused.isEmpty())
        sentences << tr("Left out, as their names are not valid pedal file names: %1.").arg(refused.join(QStringLiteral(", ")));
    if (!unreadable.isEmpty())
        sentences << tr("Left out, as they are not effect files the library can read: %1.")
                         .arg(unreadable.join(QStringLiteral(", ")));
    // The restart hint appears only when at least one effect was copied, either into the folder or
    // aside.
    if (copied + aside > 0)
        sentences << tr("The copied effects appear in the library after the next start of the program.");
    return sentences.join(QLatin1Char(' '));
}

void ThreadManager::setLastCopyReport(const QVariantMap &report)
{
    // An equal report emits nothing, so the clearing at the start signals only when a report was
    // showing.
    if (report == m_lastCopyReport)
        return;
    m_lastCopyReport = report;
    emit lastCopyReportChanged();
}
