#include "SimulatedPedalSetup.h"

#include "app/AppGlobalVariables.h"
#include "models/EffectManager.h"
#include "models/EffectModel.h"
#include "LoopbackMidiBus.h"
#include "SimulatedPedal.h"
#include "libraryonpedal.h"

namespace {
// How many library effects the pedal carries: enough to fill a few cards.
constexpr int installedEffects = 8;
}

SimulatedPedalSetup::SimulatedPedalSetup()
{
    // The effect files chosen for a row depend on the model: the library exists first and
    // follows the model's change.
    EffectManager::instance();
    AppGlobalVariables::instance()->setCurrentDeviceIndex(int(model));
    m_pedal = std::make_shared<SimulatedPedal>(*PedalModels::byNumber(int(model)));
    PedalFileSystem fs(PedalFileSystem::capacityPagesOf(int(model)));
    // Every third effect from the top, so that the first cards show both states.
    QVector<int> rows;
    const QVector<int> candidates = LibraryOnPedal::availableRows(3 * installedEffects);
    for (int i = 0; i < candidates.size(); i += 3)
        rows.append(candidates.at(i));
    m_installed = rows;
    m_notInstalled = {candidates.value(1, -1), candidates.value(4, -1)};
    fs.put(QStringLiteral("FLST_SEQ.ZT2"), LibraryOnPedal::effectListOf(rows));
    LibraryOnPedal::putFiles(fs, rows);
    m_pedal->setFileSystem(fs);
    m_bus = LoopbackMidiBus::create();
    m_bus->install();
    m_bus->plug(m_pedal);
}

SimulatedPedalSetup::~SimulatedPedalSetup()
{
    LoopbackMidiBus::uninstall();
}

void SimulatedPedalSetup::markSelection(bool marked)
{
    EffectModel *model = EffectManager::instance()->effectModel();
    for (int row : qAsConst(m_notInstalled))
        if (row >= 0)
            model->setData(model->index(row), marked, EffectModel::CheckedRole);
    if (m_installed.size() > 1)
        model->setData(model->index(m_installed.at(1)), !marked, EffectModel::CheckedRole);
}
