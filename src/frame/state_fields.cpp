#include "frame/state_fields.h"

#include "frame/frame_state.h"
#include "frame/media.h"
#include "frame/play_state.h"

namespace {

const StateField rows[] = {
    Field(10, "sceneState", frameState.sceneState),
    Field(20, "sceneStep", frameState.sceneStep),
    Field(150, "selectedCommand", selectedCommand),
    Field(160, "commandId", commandId),
    ListField(statChangeMarks, Field(200, "statChangeMarks", statChangeMarks[0])),
    Field(210, "statChangeTimer", statChangeTimer),
    Field(260, "endRequested", frameState.endRequested),
    Field(600, "mouseX", input.mouseX),
    Field(610, "mouseY", input.mouseY),
    Field(620, "fpsShown", frameState.fpsShown),
    Field(660, "SoundEffectVolume", SoundEffectVolume),
    Field(670, "MusicVolume", MusicVolume),
};

} // namespace

const StateTable frameStateFields = TableOf(rows);
