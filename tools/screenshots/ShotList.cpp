/*
 * Lists every screenshot the tool renders, in order. First come fixed shots of the effects frame
 * in both themes, all three views and Russian. Then each frame this build shows gets a dark and a
 * dark Russian shot.
 */
#include "ShotList.h"

namespace ShotList {

QList<Shot> all(bool debugBuild, bool testBuild)
{
    // Fields run file, frame, theme, view, russian, action, size; an omitted size stays empty.
    QList<Shot> shots = {
        {"effects-grouped-dark.png", 0, 1, 0, false, Shot::None},
        {"effects-flow-dark.png", 0, 1, 1, false, Shot::None},
        {"effects-table-dark.png", 0, 1, 2, false, Shot::None},
        {"effects-grouped-light.png", 0, 0, 0, false, Shot::None},
        {"effects-flow-light.png", 0, 0, 1, false, Shot::None},
        {"effects-table-light.png", 0, 0, 2, false, Shot::None},
        {"write-progress-dark.png", 0, 1, 0, false, Shot::WriteProgress},
        {"kept-files-dark.png", 0, 1, 0, false, Shot::KeptFiles},
        {"update-mode-question-dark.png", 0, 1, 0, false, Shot::UpdateModeQuestion},
        {"effects-grouped-dark-ru.png", 0, 1, 0, true, Shot::None},
        // What a write will do, as each view marks it: installed, to upload, to delete.
        {"effects-table-marks-dark.png", 0, 1, 2, false, Shot::Marks},
        {"effects-flow-marks-dark.png", 0, 1, 1, false, Shot::Marks},
        {"effects-grouped-dark-ru-800x600.png", 0, 1, 0, true, Shot::Marks, QSize(800, 600)},
    };
    struct Frame
    {
        QString name;
        int index;
        bool shown;
        Shot::Action action;
    };
    const QList<Frame> frames = {
        {"firmware", 1, true, Shot::None},
        {"experimental", 2, debugBuild || testBuild, Shot::PedalFiles},
        {"custom-effects", 3, debugBuild, Shot::IconRead},
        {"settings", 4, true, Shot::None},
        {"about", 5, true, Shot::None},
    };
    for (const Frame &frame : frames) {
        if (!frame.shown)
            continue;
        // For example, "settings-dark.png" is frame 4, dark theme and view 0, in English.
        shots.append({frame.name + "-dark.png", frame.index, 1, 0, false, frame.action});
        shots.append({frame.name + "-dark-ru.png", frame.index, 1, 0, true, frame.action});
    }
    return shots;
}

}
