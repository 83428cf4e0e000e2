#include "app/main_loop.h"
#include "app/options_menu.h"
#include "chara/idle_motion.h"
#include "frame/frame_state.h"
#include "frame/media.h"
#include "frame/overlays.h"
#include "frame/play_state.h"
#include "frame/scene_states.h"
#include "frame/sound_effects.h"
#include "kit/kit.h"
#include "rules/follow_ups.h"
#include "screens/blackboard.h"
#include "screens/main_screen.h"
#include "script/interpreter.h"
#include "script/stage.h"
#include "script/view_modes.h"

namespace {

// A right click in the command view drops the chosen command.
void CommandCancel() {
    if (selectedCommand == 0 || stage.viewMode != CommandView)
        return;
    stage.lastActivityMs = GetTickMs();
    if (TakeRightClick()) {
        selectedCommand = 0;
        PlaySoundEffect(DropCommandSound);
    }
}

} // namespace

void RunPlayFrame() {
    if (!optionsOpen && stage.questionPending != 1)
        RunSceneFrame();
    // The creature keeps quiet while an epilogue is pending.
    HostIdleStep(epilogueState != 0);
    GuestIdleStep();
    ExtraGuestIdleStep();
    DrawMainScreen();
    RunFollowUps();
    if (noteEntryOpen && stage.questionPending != 1)
        RunNoteEntry();
    CommandCancel();
    const int q = stage.questionState;
    if (boardOverlayOpen) {
        if (input.rightClick)
            CloseBoardOverlay();
    } else if ((q == 0 || q == QuitAskedByMenu) && epilogueState == 0) {
        OptionsMenu();
    }
    // Going back to the title resumes it at its step 1.
    if (frameState.sceneState == TitleState)
        frameState.sceneStep = 1;
}
