// The commands that act on the stage and on sound: layers, background, balloon, show
// toggles, screen fades, music and effects, the guest's figure and the idle-motion resets.
#include <algorithm>
#include <cstdio>
#include <cstring>

#include "frame/media.h"
#include "frame/sound_effects.h"
#include "kit/kit.h"
#include "save/slots.h"
#include "script/commands_local.h"
#include "script/interpreter_local.h"
#include "script/layer_roles.h"
#include "script/motion.h"
#include "script/script_file.h"
#include "script/stage.h"
#include "script/view_modes.h"

namespace {

// Degrees to radians: pi in single precision over 180, held as a double.
constexpr double DegreeFactor = 0.017453293005625408;

// Formats a content path around workText; a name that does not fit is reported and the
// command ignored.
bool FormatPath(char (&path)[1000], const char* format, const char* name) {
    // snprintf returns the length it needed; 1000 or more means the path was cut, so it is
    // reported at the command's start and not used.
    const int length = std::snprintf(path, sizeof path, format, name);
    if (length < 0 || length >= static_cast<int>(sizeof path)) {
        ReportScriptError("name_length_error", commandPass.commandStart);
        return false;
    }
    return true;
}

// Loads a picture into an image field, releasing the one it held.
void ReplaceImage(int* image, const char* path) {
    // Image 0 means none, so nothing is freed for a field that held no picture.
    if (*image != 0)
        FreeImage(*image);
    *image = LoadImageFile(path);
}

// Effect numbers outside the table mean effect 0.
int EffectHandle() {
    const int n = interpreter.argumentValue;
    return SoundEffects[n >= 0 && n < SoundEffectCount ? n : 0];
}

void StopIfPlaying(int sound) {
    if (IsSoundPlaying(sound))
        StopSound(sound);
}

// Any non-zero value counts as shown and becomes 0; 0 becomes 1.
void Toggle(int* shown) {
    *shown = *shown == 0 ? 1 : 0;
}

// The step of a screen fade per frame. fade_speed keeps the speed at 1 or more; a speed
// above 255 still moves one step a frame, so that the fade ends.
int ScreenFadeStep() {
    // At the default speed 10 the step is 25; a speed of 300 gives 255 / 300 = 0, raised to 1.
    return stage.fadeSpeed > 0 ? std::max(1, 255 / stage.fadeSpeed) : 255;
}

// A screen fade runs again in the next frame until its level has reached its end.
void StayOnCommand() {
    // Rewinds scriptPosition to the command's first byte, so the interpreter meets the same
    // command again.
    interpreter.scriptPosition = commandPass.commandStart;
}

void LoadWhiteImage() {
    // Loaded once and kept until a white-in reaches level 0 and releases it.
    if (stage.whiteImage == 0)
        stage.whiteImage = LoadImageFile(WhiteBackPicture);
}

} // namespace

void CommandLoadLayer(int layer) {
    StageLayer& l = stage.layers[layer];
    const char* name = interpreter.workText;
    // imageName must keep its ending zero, so a name of 100 bytes or more is refused before
    // strcpy.
    if (std::strlen(name) >= sizeof l.imageName) {
        ReportScriptError("name_length_error", commandPass.commandStart);
        return;
    }
    char path[1000];
    // The command view reads its pictures from the convert subfolder; EnterRoomView later reloads
    // the same name from the room folder.
    if (!FormatPath(path, stage.viewMode == RoomView ? "PAMU\\ch\\%s" : "PAMU\\ch\\convert\\%s",
                    name))
        return;
    ReplaceImage(&l.image, path);
    // The name is kept so a view switch or CommandSaveGuestPicture can use it again.
    std::strcpy(l.imageName, name);
}

void CommandLayerX(int layer) {
    // Any int is taken; AdvanceStage wraps positions as they move.
    stage.layers[layer].x = interpreter.argumentValue;
}

void CommandAllLayersX(int) {
    for (StageLayer& l : stage.layers)
        l.x = interpreter.argumentValue;
}

void CommandLayerY(int layer) {
    stage.layers[layer].y = interpreter.argumentValue;
}

void CommandAllLayersY(int) {
    for (StageLayer& l : stage.layers)
        l.y = interpreter.argumentValue;
}

void CommandLayerVelocityX(int layer) {
    stage.layers[layer].velocityX = interpreter.argumentValue;
}

void CommandAllLayersVelocityX(int) {
    for (StageLayer& l : stage.layers)
        l.velocityX = interpreter.argumentValue;
}

void CommandLayerVelocityY(int layer) {
    stage.layers[layer].velocityY = interpreter.argumentValue;
}

void CommandAllLayersVelocityY(int) {
    for (StageLayer& l : stage.layers)
        l.velocityY = interpreter.argumentValue;
}

void CommandLayerScale(int layer) {
    stage.layers[layer].scale = interpreter.argumentDecimal;
}

void CommandAllLayersScale(int) {
    for (StageLayer& l : stage.layers)
        l.scale = interpreter.argumentDecimal;
}

void CommandLayerAngle(int layer) {
    // Written in degrees: 90 becomes about 1.5708 radians.
    stage.layers[layer].angle = interpreter.argumentDecimal * DegreeFactor;
}

void CommandAllLayersAngle(int) {
    for (StageLayer& l : stage.layers)
        l.angle = interpreter.argumentDecimal * DegreeFactor;
}

void CommandLayerTurn(int layer) {
    Toggle(&stage.layers[layer].flipped);
}

void CommandAllLayersTurn(int) {
    for (StageLayer& l : stage.layers)
        Toggle(&l.flipped);
}

void CommandLayersDefault(int) {
    // The layout restored depends on the current view.
    stage.viewMode == RoomView ? ResetRoomLayout() : ResetCommandLayout();
}

void CommandFadeLayerOut(int layer) {
    // AdvanceStage does the fading, one step per frame, and sets the direction back to 0 at either
    // end.
    stage.layers[layer].fadeDirection = -1;
}

void CommandFadeLayerIn(int layer) {
    stage.layers[layer].fadeDirection = 1;
}

void CommandFadeLayerStop(int layer) {
    stage.layers[layer].fadeDirection = 0;
}

void CommandHostForGuestScene(int) {
    ResetHostForGuestScene();
}

void CommandGuestFigure(int) {
    ResetGuestFigure();
}

void CommandGuestScene(int) {
    ResetGuestScene();
}

void CommandBackgroundX(int) {
    stage.bgX = interpreter.argumentValue;
}

void CommandBackgroundY(int) {
    stage.bgY = interpreter.argumentValue;
}

void CommandBackgroundVelocityX(int) {
    stage.bgVelocityX = interpreter.argumentValue;
}

void CommandBackgroundVelocityY(int) {
    stage.bgVelocityY = interpreter.argumentValue;
}

void CommandBackgroundScale(int) {
    stage.bgScale = interpreter.argumentDecimal;
}

// The background angle is taken in radians as written, unlike the layer angles.
void CommandBackgroundAngle(int) {
    stage.bgAngle = interpreter.argumentDecimal;
}

void CommandBackgroundTurn(int) {
    Toggle(&stage.bgFlipped);
}

void CommandLoadBackground(int) {
    char path[1000];
    // A name too long for the path leaves the old background in place.
    if (FormatPath(path, "PAMU\\bg\\%s", interpreter.workText))
        ReplaceImage(&stage.bgImage, path);
}

void CommandBackgroundDefault(int) {
    ResetBackground();
}

void CommandLoadBalloon(int) {
    char path[1000];
    if (FormatPath(path, "PAMU\\ba\\%s", interpreter.workText))
        ReplaceImage(&stage.balloonImage, path);
}

void CommandHostBalloon(int) {
    // Negating flips between +1 and -1; the pop-up sound plays only when the balloon becomes
    // shown.
    stage.hostBalloonShown = -stage.hostBalloonShown;
    if (stage.hostBalloonShown == 1)
        PlaySoundEffect(PopUpSound);
}

void CommandGuestBalloon(int) {
    stage.guestBalloonShown = -stage.guestBalloonShown;
    if (stage.guestBalloonShown == 1)
        PlaySoundEffect(PopUpSound);
}

void CommandToggleBackground(int) {
    Toggle(&stage.backgroundShown);
}

void CommandToggleLayers(int) {
    Toggle(&stage.layersShown);
}

void CommandToggleControls(int) {
    Toggle(&stage.controlsShown);
}

void CommandToggleSidePanel(int) {
    Toggle(&stage.sidePanelShown);
}

void CommandBlackOut(int) {
    // The command repeats while brightness is not yet 0. At speed 10, 255 falls by 25 to 5 over
    // ten frames and to 0 on the eleventh; on the twelfth blackFadeOn goes to 0 and the script
    // moves on.
    if (stage.brightness != 0) {
        stage.blackFadeOn = 1;
        StayOnCommand();
    } else {
        stage.blackFadeOn = 0;
    }
    stage.brightness = std::max(0, stage.brightness - ScreenFadeStep());
}

void CommandBlackIn(int) {
    // Mirrors CommandBlackOut: brightness rises to 255 and the frame after it gets there clears
    // blackFadeOn.
    if (stage.brightness != 255) {
        stage.blackFadeOn = 1;
        StayOnCommand();
    } else {
        stage.blackFadeOn = 0;
    }
    stage.brightness = std::min(255, stage.brightness + ScreenFadeStep());
}

void CommandWhiteOut(int) {
    // While the level is below 255 the white picture is made sure of and the command repeats; at
    // 255 it passes without touching whiteFadeOn.
    if (stage.whiteLevel != 255) {
        stage.whiteFadeOn = 1;
        LoadWhiteImage();
        StayOnCommand();
    }
    stage.whiteLevel = std::min(255, stage.whiteLevel + ScreenFadeStep());
}

void CommandWhiteIn(int) {
    if (stage.whiteLevel != 0) {
        stage.whiteFadeOn = 1;
        LoadWhiteImage();
        StayOnCommand();
    } else {
        stage.whiteFadeOn = 0;
        // Only once the level has reached 0 is the white picture released.
        FreeImageTable(&stage.whiteImage, 1);
    }
    stage.whiteLevel = std::max(0, stage.whiteLevel - ScreenFadeStep());
}

// A speed of 0 or below would divide by zero: the command is reported and ignored.
void CommandFadeSpeed(int) {
    if (interpreter.argumentValue <= 0) {
        ReportScriptError("fade_speed_error", commandPass.commandStart);
        return;
    }
    stage.fadeSpeed = interpreter.argumentValue;
}

void CommandChangeMusic(int) {
    char path[1000];
    if (!FormatPath(path, "PAMU\\bgm\\%s", interpreter.workText))
        return;
    if (IsMusicPlaying())
        StopMusicFile();
    PlayLoopingMusic(path);
}

void CommandPlayEffect(int) {
    const int sound = EffectHandle();
    StopIfPlaying(sound);
    // CommandLoopEffect differs from this only in PlaySound's second argument.
    PlaySound(sound, 1, 1);
}

void CommandLoopEffect(int) {
    const int sound = EffectHandle();
    StopIfPlaying(sound);
    PlaySound(sound, 3, 1);
}

void CommandStopEffect(int) {
    StopIfPlaying(EffectHandle());
}

void CommandMotionStop(int) {
    stage.motionStopLevel = interpreter.argumentValue;
}

void CommandExtraGuestMotion(int) {
    stage.extraGuestMotion = interpreter.argumentValue;
}

void CommandSpeakingGuest(int) {
    stage.speakingGuest = interpreter.argumentValue;
}

// Guests are numbered 1 to 3 (0: none); another number is reported and ignored.
void CommandGuestComes(int) {
    const int guest = interpreter.argumentValue;
    if (guest < 0 || guest > 3) {
        ReportScriptError("guest_error", commandPass.commandStart);
        return;
    }
    stage.guestId = guest;
    stage.guestMotionStopLevel = 0;
    // With guestSeated back at 0, ResetGuestFigure places layers 14 to 18 at y 275.
    stage.guestSeated = 0;
    PlayLoopingMusic(GuestMusicPath);
    // The arriving guest is also the speaking guest, and both guest countdowns restart from 0.
    stage.speakingGuest = guest;
    stage.extraGuestMotion = 0;
    guestMotionCountdown = 0;
    extraGuestCountdown = 0;
    stage.motionStopLevel = 1;
}

void CommandSaveGuestPicture(int) {
    // Guest 1 is saved from layer 1, guest 2 from layer 4 and guest 3 from layer 16; with no guest
    // (id 0) nothing is saved.
    const int anchor = GuestAnchorLayer(stage.guestId);
    if (anchor < 0)
        return;
    const StageLayer& l = stage.layers[anchor];
    // strnlen stops at 99, so the copy and its ending zero always fit the 1000 bytes of
    // savedGuestImageName, even when imageName holds no zero.
    const size_t length = strnlen(l.imageName, sizeof l.imageName - 1);
    std::memcpy(stage.savedGuestImageName, l.imageName, length);
    stage.savedGuestImageName[length] = 0;
}

void CommandGuestPictureBack(int) {
    stage.speakingGuest = stage.guestId;
    stage.extraGuestMotion = 0;
    extraGuestCountdown = 0;
    // The saved name is loaded from the room folder onto the same anchor layer; that layer's
    // imageName is not changed.
    const int anchor = GuestAnchorLayer(stage.guestId);
    char path[1000];
    if (anchor >= 0 && FormatPath(path, "PAMU\\ch\\%s", stage.savedGuestImageName))
        ReplaceImage(&stage.layers[anchor].image, path);
}

void CommandGuestMotionStop(int) {
    stage.guestMotionStopLevel = interpreter.argumentValue;
}

void CommandGuestSits(int) {
    stage.guestSeated = interpreter.argumentValue;
}

void CommandGuestLeaves(int) {
    stage.guestLeaving = 1;
}

// The host's idle-motion timers and offsets, as ResetIdleMotion sets them, but with its
// idle motions left as they are.
void CommandHostIdleReset(int) {
    hostMotionCountdown = 0;
    motionDeltaX = 0;
    motionDeltaY = 0;
    hostWinged = CurrentKind() == 0 ? 1 : 0;
}

void CommandGuestIdleReset(int) {
    // The extra guest's countdown and bob offset are not touched here.
    guestMotionCountdown = 0;
    guestBobOffset = 0;
}
