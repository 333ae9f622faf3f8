#include "models/EffectShownValue.h"

#include "library/Effect.h"

namespace EffectShownValue {

State of(const Effect &effect, bool normalMode, bool checkNewer, bool checkSmaller)
{
    State s;
    s.normalMode = normalMode;
    s.action = int(effect.action());
    s.checked = effect.checked();
    s.available = effect.available();
    s.checkNewer = checkNewer;
    s.versionUpdateAvailable = effect.versionUpdateAvailable();
    s.skipVersionUpdate = effect.skipVersionUpdate();
    s.checkSmaller = checkSmaller;
    s.smallSizeUpdateAvailable = effect.smallSizeUpdateAvailable();
    s.skipSmallSizeUpdate = effect.skipSmallSizeUpdate();
    return s;
}

bool showsPedalValue(const State &s, Field field)
{
    // Without a pedal in normal mode there is only the library's file.
    if (!s.normalMode)
        return false;
    switch (s.action) {
    case Effect::NoneAction:
        // A kept effect shows what the pedal holds.
        return s.checked;
    case Effect::UploadAction:
        return false;
    case Effect::UpdateAction: {
        // The pedal's copy stays until an update that will really happen replaces it.
        const bool updateApplies = s.available
                                   && ((s.checkNewer && s.versionUpdateAvailable && !s.skipVersionUpdate)
                                       || (s.checkSmaller && s.smallSizeUpdateAvailable && !s.skipSmallSizeUpdate));
        return !updateApplies;
    }
    case Effect::DeleteAction:
        return true;
    default: {
        // Not yet classified: a declined update of this field keeps the pedal's copy
        // unless the other field's update is still due.
        const bool versionDeclined = s.versionUpdateAvailable && s.skipVersionUpdate;
        const bool sizeDeclined = s.smallSizeUpdateAvailable && s.skipSmallSizeUpdate;
        const bool versionPending = s.versionUpdateAvailable && !s.skipVersionUpdate;
        const bool sizePending = s.smallSizeUpdateAvailable && !s.skipSmallSizeUpdate;
        return field == Field::Version ? versionDeclined && !sizePending : sizeDeclined && !versionPending;
    }
    }
}

}
