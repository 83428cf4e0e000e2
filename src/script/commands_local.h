// The command pass and the handlers of the script keywords.
#pragma once

// What one command pass keeps between its commands.
struct CommandPass {
    int pause;            // a pausing command ran last: the pass ends
    int clearBalloon;     // clear the balloon grid at the end of the cycle
    int clearDescription; // the same for the description box
    int commandStart;     // where the "@@" of the running cycle stands
};
extern CommandPass commandPass;

// Runs commands while the script stands on "@@" and no command has paused. clearGrids
// marks both text grids to be cleared at the end of the first cycle (a script loaded in
// this frame).
void RunCommandPass(int clearGrids);

// The handlers. Each is called after its keyword, layer digits, separator and argument
// have been consumed; the argument is in argumentValue, argumentDecimal or workText, and
// layer is the checked layer index of a keyword with layer digits.

// Text and pacing (text_commands.cpp).
void NewLine(int layer);
void NewPage(int layer);
void ClickWait(int layer);
void EndOfScene(int layer);
void Wait(int layer);
void Chain(int layer);
void TextColour(int layer);
void TextSize(int layer);
void TextDefault(int layer);
void TextToBalloon(int layer);
void TextToDescription(int layer);
void BalloonNewLine(int layer);
void BalloonNewPage(int layer);

// Control flow and the question (flow_commands.cpp).
void LoopStart(int layer);
void LoopEnd(int layer);
void RandomDraw(int layer);
void TrueStart(int layer);
void FalseStart(int layer);
void Marker(int layer);
void IfFemale(int layer);
void IfMale(int layer);
void Question(int layer);
void LeftAnswerStart(int layer);
void RightAnswerStart(int layer);

// Stage, sound and guest (stage_commands.cpp).
void LoadLayer(int layer);
void LayerX(int layer);
void AllLayersX(int layer);
void LayerY(int layer);
void AllLayersY(int layer);
void LayerVelocityX(int layer);
void AllLayersVelocityX(int layer);
void LayerVelocityY(int layer);
void AllLayersVelocityY(int layer);
void LayerScale(int layer);
void AllLayersScale(int layer);
void LayerAngle(int layer);
void AllLayersAngle(int layer);
void LayerTurn(int layer);
void AllLayersTurn(int layer);
void LayersDefault(int layer);
void FadeLayerOut(int layer);
void FadeLayerIn(int layer);
void FadeLayerStop(int layer);
void HostForGuestScene(int layer);
void GuestFigure(int layer);
void GuestScene(int layer);

void BackgroundX(int layer);
void BackgroundY(int layer);
void BackgroundVelocityX(int layer);
void BackgroundVelocityY(int layer);
void BackgroundScale(int layer);
void BackgroundAngle(int layer);
void BackgroundTurn(int layer);
void LoadBackground(int layer);
void BackgroundDefault(int layer);

void LoadBalloon(int layer);
void HostBalloon(int layer);
void GuestBalloon(int layer);

void ToggleBackground(int layer);
void ToggleLayers(int layer);
void ToggleControls(int layer);
void ToggleSidePanel(int layer);

void BlackOut(int layer);
void BlackIn(int layer);
void WhiteOut(int layer);
void WhiteIn(int layer);
void FadeSpeed(int layer);

void ChangeMusic(int layer);
void PlayEffect(int layer);
void LoopEffect(int layer);
void StopEffect(int layer);

void MotionStop(int layer);
void ExtraGuestMotion(int layer);
void SpeakingGuest(int layer);
void GuestComes(int layer);
void SaveGuestPicture(int layer);
void GuestPictureBack(int layer);
void GuestMotionStop(int layer);
void GuestSits(int layer);
void GuestLeaves(int layer);

void HostIdleReset(int layer);
void GuestIdleReset(int layer);
