// The commands that act on the stage and on sound: layers, background, balloon, show
// toggles, screen fades, music and effects, the guest's figure and the idle-motion resets.
#include <algorithm>
#include <cstdio>
#include <cstring>

#include "chara/idle_motion.h"
#include "frame/media.h"
#include "frame/platform/kit.h"
#include "frame/sound_effects.h"
#include "save/slots.h"
#include "script/commands.h"
#include "script/interpreter.h"
#include "script/layer_roles.h"
#include "script/script_file.h"
#include "script/stage.h"
#include "script/view_modes.h"

namespace {

// Degrees to radians: pi in single precision over 180, held as a double.
constexpr double DegreeFactor = 0.017453293005625408;

// Formats a content path around workText; a name that does not fit is reported and the
// command ignored.
bool FormatPath(char (&path)[1000], const char* format, const char* name) {
    const int length = std::snprintf(path, sizeof path, format, name);
    if (length < 0 || length >= static_cast<int>(sizeof path)) {
        ReportScriptError("name_length_error", commandPass.commandStart);
        return false;
    }
    return true;
}

// Loads a picture into an image field, releasing the one it held.
void ReplaceImage(int* image, const char* path) {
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

void Toggle(int* shown) {
    *shown = *shown == 0 ? 1 : 0;
}

// The step of a screen fade per frame. fade_speed keeps the speed at 1 or more; a speed
// above 255 still moves one step a frame, so that the fade ends.
int ScreenFadeStep() {
    return stage.fadeSpeed > 0 ? std::max(1, 255 / stage.fadeSpeed) : 255;
}

// A screen fade runs again in the next frame until its level has reached its end.
void StayOnCommand() {
    interpreter.scriptPosition = commandPass.commandStart;
}

void LoadWhiteImage() {
    if (stage.whiteImage == 0)
        stage.whiteImage = LoadImageFile(WhiteBackPicture);
}

} // namespace

void LoadLayer(int layer) {
    StageLayer& l = stage.layers[layer];
    const char* name = interpreter.workText;
    if (std::strlen(name) >= sizeof l.imageName) {
        ReportScriptError("name_length_error", commandPass.commandStart);
        return;
    }
    char path[1000];
    if (!FormatPath(path, stage.viewMode == RoomView ? "PAMU\\ch\\%s" : "PAMU\\ch\\convert\\%s",
                    name))
        return;
    ReplaceImage(&l.image, path);
    std::strcpy(l.imageName, name);
}

void LayerX(int layer) {
    stage.layers[layer].x = interpreter.argumentValue;
}

void AllLayersX(int) {
    for (StageLayer& l : stage.layers)
        l.x = interpreter.argumentValue;
}

void LayerY(int layer) {
    stage.layers[layer].y = interpreter.argumentValue;
}

void AllLayersY(int) {
    for (StageLayer& l : stage.layers)
        l.y = interpreter.argumentValue;
}

void LayerVelocityX(int layer) {
    stage.layers[layer].velocityX = interpreter.argumentValue;
}

void AllLayersVelocityX(int) {
    for (StageLayer& l : stage.layers)
        l.velocityX = interpreter.argumentValue;
}

void LayerVelocityY(int layer) {
    stage.layers[layer].velocityY = interpreter.argumentValue;
}

void AllLayersVelocityY(int) {
    for (StageLayer& l : stage.layers)
        l.velocityY = interpreter.argumentValue;
}

void LayerScale(int layer) {
    stage.layers[layer].scale = interpreter.argumentDecimal;
}

void AllLayersScale(int) {
    for (StageLayer& l : stage.layers)
        l.scale = interpreter.argumentDecimal;
}

void LayerAngle(int layer) {
    stage.layers[layer].angle = interpreter.argumentDecimal * DegreeFactor;
}

void AllLayersAngle(int) {
    for (StageLayer& l : stage.layers)
        l.angle = interpreter.argumentDecimal * DegreeFactor;
}

void LayerTurn(int layer) {
    Toggle(&stage.layers[layer].flipped);
}

void AllLayersTurn(int) {
    for (StageLayer& l : stage.layers)
        Toggle(&l.flipped);
}

void LayersDefault(int) {
    stage.viewMode == RoomView ? ResetRoomLayout() : ResetCommandLayout();
}

void FadeLayerOut(int layer) {
    stage.layers[layer].fadeDirection = -1;
}

void FadeLayerIn(int layer) {
    stage.layers[layer].fadeDirection = 1;
}

void FadeLayerStop(int layer) {
    stage.layers[layer].fadeDirection = 0;
}

void HostForGuestScene(int) {
    ResetHostForGuestScene();
}

void GuestFigure(int) {
    ResetGuestFigure();
}

void GuestScene(int) {
    ResetGuestScene();
}

void BackgroundX(int) {
    stage.bgX = interpreter.argumentValue;
}

void BackgroundY(int) {
    stage.bgY = interpreter.argumentValue;
}

void BackgroundVelocityX(int) {
    stage.bgVelocityX = interpreter.argumentValue;
}

void BackgroundVelocityY(int) {
    stage.bgVelocityY = interpreter.argumentValue;
}

void BackgroundScale(int) {
    stage.bgScale = interpreter.argumentDecimal;
}

// The background angle is taken in radians as written, unlike the layer angles.
void BackgroundAngle(int) {
    stage.bgAngle = interpreter.argumentDecimal;
}

void BackgroundTurn(int) {
    Toggle(&stage.bgFlipped);
}

void LoadBackground(int) {
    char path[1000];
    if (FormatPath(path, "PAMU\\bg\\%s", interpreter.workText))
        ReplaceImage(&stage.bgImage, path);
}

void BackgroundDefault(int) {
    ResetBackground();
}

void LoadBalloon(int) {
    char path[1000];
    if (FormatPath(path, "PAMU\\ba\\%s", interpreter.workText))
        ReplaceImage(&stage.balloonImage, path);
}

void HostBalloon(int) {
    stage.hostBalloonShown = -stage.hostBalloonShown;
    if (stage.hostBalloonShown == 1)
        PlaySoundEffect(PopUpSound);
}

void GuestBalloon(int) {
    stage.guestBalloonShown = -stage.guestBalloonShown;
    if (stage.guestBalloonShown == 1)
        PlaySoundEffect(PopUpSound);
}

void ToggleBackground(int) {
    Toggle(&stage.backgroundShown);
}

void ToggleLayers(int) {
    Toggle(&stage.layersShown);
}

void ToggleControls(int) {
    Toggle(&stage.controlsShown);
}

void ToggleSidePanel(int) {
    Toggle(&stage.sidePanelShown);
}

void BlackOut(int) {
    if (stage.brightness != 0) {
        stage.blackFadeOn = 1;
        StayOnCommand();
    } else {
        stage.blackFadeOn = 0;
    }
    stage.brightness = std::max(0, stage.brightness - ScreenFadeStep());
}

void BlackIn(int) {
    if (stage.brightness != 255) {
        stage.blackFadeOn = 1;
        StayOnCommand();
    } else {
        stage.blackFadeOn = 0;
    }
    stage.brightness = std::min(255, stage.brightness + ScreenFadeStep());
}

void WhiteOut(int) {
    if (stage.whiteLevel != 255) {
        stage.whiteFadeOn = 1;
        LoadWhiteImage();
        StayOnCommand();
    }
    stage.whiteLevel = std::min(255, stage.whiteLevel + ScreenFadeStep());
}

void WhiteIn(int) {
    if (stage.whiteLevel != 0) {
        stage.whiteFadeOn = 1;
        LoadWhiteImage();
        StayOnCommand();
    } else {
        stage.whiteFadeOn = 0;
        FreeImageTable(&stage.whiteImage, 1);
    }
    stage.whiteLevel = std::max(0, stage.whiteLevel - ScreenFadeStep());
}

// A speed of 0 or below would divide by zero: the command is reported and ignored.
void FadeSpeed(int) {
    if (interpreter.argumentValue <= 0) {
        ReportScriptError("fade_speed_error", commandPass.commandStart);
        return;
    }
    stage.fadeSpeed = interpreter.argumentValue;
}

void ChangeMusic(int) {
    char path[1000];
    if (!FormatPath(path, "PAMU\\bgm\\%s", interpreter.workText))
        return;
    if (IsMusicPlaying())
        StopMusicFile();
    PlayLoopingMusic(path);
}

void PlayEffect(int) {
    const int sound = EffectHandle();
    StopIfPlaying(sound);
    PlaySound(sound, 1, 1);
}

void LoopEffect(int) {
    const int sound = EffectHandle();
    StopIfPlaying(sound);
    PlaySound(sound, 3, 1);
}

void StopEffect(int) {
    StopIfPlaying(EffectHandle());
}

void MotionStop(int) {
    stage.motionStopLevel = interpreter.argumentValue;
}

void ExtraGuestMotion(int) {
    stage.extraGuestMotion = interpreter.argumentValue;
}

void SpeakingGuest(int) {
    stage.speakingGuest = interpreter.argumentValue;
}

// Guests are numbered 1 to 3 (0: none); another number is reported and ignored.
void GuestComes(int) {
    const int guest = interpreter.argumentValue;
    if (guest < 0 || guest > 3) {
        ReportScriptError("guest_error", commandPass.commandStart);
        return;
    }
    stage.guestId = guest;
    stage.guestMotionStopLevel = 0;
    stage.guestSeated = 0;
    PlayLoopingMusic(GuestMusicPath);
    stage.speakingGuest = guest;
    stage.extraGuestMotion = 0;
    guestMotionCountdown = 0;
    extraGuestCountdown = 0;
    stage.motionStopLevel = 1;
}

void SaveGuestPicture(int) {
    const int anchor = GuestAnchorLayer(stage.guestId);
    if (anchor < 0)
        return;
    const StageLayer& l = stage.layers[anchor];
    const size_t length = strnlen(l.imageName, sizeof l.imageName - 1);
    std::memcpy(stage.savedGuestImageName, l.imageName, length);
    stage.savedGuestImageName[length] = 0;
}

void GuestPictureBack(int) {
    stage.speakingGuest = stage.guestId;
    stage.extraGuestMotion = 0;
    extraGuestCountdown = 0;
    const int anchor = GuestAnchorLayer(stage.guestId);
    char path[1000];
    if (anchor >= 0 && FormatPath(path, "PAMU\\ch\\%s", stage.savedGuestImageName))
        ReplaceImage(&stage.layers[anchor].image, path);
}

void GuestMotionStop(int) {
    stage.guestMotionStopLevel = interpreter.argumentValue;
}

void GuestSits(int) {
    stage.guestSeated = interpreter.argumentValue;
}

void GuestLeaves(int) {
    stage.guestLeaving = 1;
}

// The host's idle-motion timers and offsets, as ResetIdleMotion sets them, but with its
// idle motions left as they are.
void HostIdleReset(int) {
    hostMotionCountdown = 0;
    motionDeltaX = 0;
    motionDeltaY = 0;
    hostWinged = CurrentKind() == 0 ? 1 : 0;
}

void GuestIdleReset(int) {
    guestMotionCountdown = 0;
    guestBobOffset = 0;
}
