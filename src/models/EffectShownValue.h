#pragma once

class Effect;

// The one rule for the version and the size an effect's card and table row show:
// the pedal's copy or the file the library chose. Pure; the model's display column
// and the interface (through EffectManager::showsPedalValue) both ask it.
namespace EffectShownValue {

enum class Field { Version, PageSize };

struct State
{
    bool normalMode = false;
    int action = 0; // Effect::Action
    bool checked = false;
    bool available = false;
    bool checkNewer = true;
    bool versionUpdateAvailable = false;
    bool skipVersionUpdate = false;
    bool checkSmaller = true;
    bool smallSizeUpdateAvailable = false;
    bool skipSmallSizeUpdate = false;
};

State of(const Effect &effect, bool normalMode, bool checkNewer, bool checkSmaller);

// True: the pedal's copy (versionInDevice, pageSizeInDevice); false: the chosen file's.
bool showsPedalValue(const State &state, Field field);

}
