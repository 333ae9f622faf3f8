// The blocking import of ThreadManager, and the deletion of files the import
// kept on the pedal when the user asks for it.
#include "operations/ThreadManager.h"

#include "models/LibraryOptions.h"
#include "models/EffectManager.h"
#include "models/EffectModel.h"
#include "operations/DemoGuard.h"
#include "operations/EffectsReader.h"
#include "operations/ImportedEffectsApplier.h"
#include "operations/PedalOperation.h"
#include "models/SelectionSnapshot.h"

#include <QSet>

#include <optional>

namespace {
constexpr int readTimeoutMs = 12000;

// What the import reads against: the current generation's library as it is now.
EffectsReader::Input importInput(EffectManager &library, int generation)
{
    EffectsReader::Input input;
    input.generation = generation;
    input.library = ImportedEffectsApplier::lookupOf(*library.effectModel(), *library.effectIndexHash(),
                                                     *library.effectInDeviceFileNameHash());
    input.libraryIsDemo = generation != 1 && DemoGuard::builtInLibraryIsDemo(library.effectModel());
    input.midi = MidiContext::selectedIn(*DeviceManager::instance());
    return input;
}

// Changes the model from what the import read, here on the model's thread.
void applyImported(EffectManager &library, DeviceManager &devices, const LibraryOptions &options,
                   const EffectsReader::Input &input, const ImportedEffects &imported)
{
    if (options.generation() != imported.generation)
        return;
    // What the model held about the pedal no longer holds once its effects were being read.
    if (imported.generation == 2 && imported.begun)
        library.clearEffectList(2, EffectManager::UndefinedAction);
    if (!imported.ended)
        return;
    if (imported.generation == 2)
        devices.setCurrentFsPageSizeOnline(imported.freePages);
    const ImportedEffectsApplier::UpdateChecks checks{options.checkNewerVersion(),
                                                      options.checkSmallerSize()};
    ImportedEffectsApplier::apply(*library.effectModel(), input.library.effectIdOfRow.size(), imported, checks);
}
}

QString ThreadManager::readInstalledEffects()
{
    return runImport([this] { emit readEffectsSignal(); });
}

QString ThreadManager::deleteFilesFromPedal(QStringList names)
{
    // Only names the last import reported as kept: never a file the user was not shown.
    QSet<QString> kept;
    for (const QVariant &file : m_importFindings.value(QStringLiteral("keptFiles")).toList())
        kept.insert(file.toMap().value(QStringLiteral("name")).toString());
    names.removeDuplicates();
    if (names.isEmpty())
        return tr("No file was chosen, so nothing was deleted.");
    for (const QString &name : qAsConst(names)) {
        if (!kept.contains(name))
            return tr("%1 is not among the files the import left on the pedal, so nothing was deleted.").arg(name);
    }
    return runImport([this, names] { emit deleteFilesSignal(names); });
}

QString ThreadManager::runImport(const std::function<void()> &start)
{
    setImportFindings({});
    setLastImport(std::nullopt);
    EffectManager *library = EffectManager::instance();
    EffectModel *model = library->effectModel();
    const SelectionSnapshot before = SelectionSnapshot::of(*model);
    const EffectsReader::Input input = importInput(*library, m_libraryOptions->generation());
    auto imported = std::make_shared<std::optional<ImportedEffects>>();
    PedalOperation<EffectsReader> operation(this, m_effectsReaderThread, m_effectsReader,
                                            &EffectsReader::readInstalledEffectsEnded, readTimeoutMs);
    operation.prepare([this, imported](EffectsReader *worker) {
        connect(this, &ThreadManager::readEffectsSignal, worker, &EffectsReader::readInstalledEffects);
        connect(this, &ThreadManager::deleteFilesSignal, worker, &EffectsReader::deleteFilesAndReadAgain);
        connect(worker, &EffectsReader::readInstalledEffectsProgress, this, &ThreadManager::readProgressSignal,
                Qt::DirectConnection);
        // Queued like the end signal and sent before it, so it is here when the run returns.
        connect(worker, &EffectsReader::readInstalledEffectsFindings, this,
                [this](const QVariantMap &findings) { setImportFindings(findings); });
        connect(worker, &EffectsReader::readInstalledEffectsFound, this,
                [this](const ImportFindings &findings) { setLastImport(findings); });
        connect(worker, &EffectsReader::readInstalledEffectsImported, this,
                [imported](const ImportedEffects &value) { *imported = value; });
    });
    // The worker's thread has not started yet.
    m_effectsReader->setInput(input);
    operation.restartOn(&EffectsReader::readInstalledEffectsProgress);
    const QString result = operation.run(start);
    if (imported->has_value() && model == library->effectModel())
        applyImported(*library, *m_deviceManager, *m_libraryOptions, input, **imported);
    // Ended: the pedal was read whole (a list it could not trust still gave every file).
    const bool ended = result == EffectsReader::ok || m_lastImport.has_value();
    if (!ended && model == EffectManager::instance()->effectModel())
        before.restoreInto(*model);
    EffectManager::instance()->effectModel()->setEffectListRewriteNeeded(
        m_importFindings.value(QStringLiteral("listNeedsRewrite")).toBool());
    if (!ended)
        setImportOutcome(ImportFailed);
    else
        setImportOutcome(SelectionSnapshot::of(*model) == before ? ImportKeptSelection : ImportReplacedSelection);
    return result;
}

void ThreadManager::setImportOutcome(int outcome)
{
    if (outcome == m_importOutcome)
        return;
    m_importOutcome = outcome;
    emit importOutcomeChanged();
}

void ThreadManager::setImportFindings(const QVariantMap &findings)
{
    if (findings == m_importFindings)
        return;
    m_importFindings = findings;
    emit importFindingsChanged();
}
