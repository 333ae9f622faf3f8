// The interface's question which version and size an effect shows, answered by the model's rule.
#include "models/EffectManager.h"

#include "models/EffectShownValue.h"

// Builds the shown-value state from a row given as a map keyed by the names in roleNames and from
// a settings map, rather than from an Effect and the model's context.
bool EffectManager::showsPedalValue(const QVariantMap &effect, bool normalMode, const QVariantMap &settings,
                                    int column) const
{
    EffectShownValue::State state;
    state.normalMode = normalMode;
    state.action = effect.value(QStringLiteral("action")).toInt();
    state.checked = effect.value(QStringLiteral("checked")).toBool();
    state.available = effect.value(QStringLiteral("available")).toBool();
    // A settings map without checkNewer or checkSmaller counts that check as on, since both
    // lookups default to true.
    state.checkNewer = settings.value(QStringLiteral("checkNewer"), true).toBool();
    state.versionUpdateAvailable = effect.value(QStringLiteral("versionUpdateAvailable")).toBool();
    state.skipVersionUpdate = effect.value(QStringLiteral("skipVersionUpdate")).toBool();
    state.checkSmaller = settings.value(QStringLiteral("checkSmaller"), true).toBool();
    state.smallSizeUpdateAvailable = effect.value(QStringLiteral("smallSizeUpdateAvailable")).toBool();
    state.skipSmallSizeUpdate = effect.value(QStringLiteral("skipSmallSizeUpdate")).toBool();
    // Only the page-size column asks about the size; every other column, the name or select column
    // too, gets the version answer.
    const EffectShownValue::Field field =
        column == PageSizeColumn ? EffectShownValue::Field::PageSize : EffectShownValue::Field::Version;
    return EffectShownValue::showsPedalValue(state, field);
}
