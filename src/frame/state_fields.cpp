/*
 * Lists the frame's values for the replay runner's state dump. Each row holds the address of a
 * live global, so a dump reads the value as it is at that moment.
 */
#include "frame/state_fields.h"

#include "frame/frame_state.h"
#include "frame/media.h"
#include "frame/options_menu.h"

namespace {

const StateField rows[] = {
    Field(10, "sceneState", frameState.sceneState),
    Field(20, "sceneStep", frameState.sceneStep),
    Field(260, "endRequested", frameState.endRequested),
    Field(600, "mouseX", input.mouseX),
    Field(610, "mouseY", input.mouseY),
    Field(620, "fpsShown", frameState.fpsShown),
    Field(630, "optionsOpen", optionsOpen),
    Field(660, "SoundEffectVolume", SoundEffectVolume),
    Field(670, "MusicVolume", MusicVolume),
};

} // namespace

// The rows are sorted by place only when the dump merges every module's table.
const StateTable frameStateFields = TableOf(rows);
