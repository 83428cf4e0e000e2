// Inside the interpreter: the command pass and the handlers of the script keywords.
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
void CommandNewLine(int layer);
void CommandNewPage(int layer);
void CommandClickWait(int layer);
void CommandEndOfScene(int layer);
void CommandWait(int layer);
void CommandChain(int layer);
void CommandTextColour(int layer);
void CommandTextSize(int layer);
void CommandTextDefault(int layer);
void CommandTextToBalloon(int layer);
void CommandTextToDescription(int layer);
void CommandBalloonNewLine(int layer);
void CommandBalloonNewPage(int layer);

// Control flow and the question (flow_commands.cpp).
void CommandLoopStart(int layer);
void CommandLoopEnd(int layer);
void CommandRandomDraw(int layer);
void CommandTrueStart(int layer);
void CommandFalseStart(int layer);
void CommandMarker(int layer);
void CommandIfFemale(int layer);
void CommandIfMale(int layer);
void CommandQuestion(int layer);
void CommandLeftAnswerStart(int layer);
void CommandRightAnswerStart(int layer);

// Stage, sound and guest (stage_commands.cpp).
void CommandLoadLayer(int layer);
void CommandLayerX(int layer);
void CommandAllLayersX(int layer);
void CommandLayerY(int layer);
void CommandAllLayersY(int layer);
void CommandLayerVelocityX(int layer);
void CommandAllLayersVelocityX(int layer);
void CommandLayerVelocityY(int layer);
void CommandAllLayersVelocityY(int layer);
void CommandLayerScale(int layer);
void CommandAllLayersScale(int layer);
void CommandLayerAngle(int layer);
void CommandAllLayersAngle(int layer);
void CommandLayerTurn(int layer);
void CommandAllLayersTurn(int layer);
void CommandLayersDefault(int layer);
void CommandFadeLayerOut(int layer);
void CommandFadeLayerIn(int layer);
void CommandFadeLayerStop(int layer);
void CommandHostForGuestScene(int layer);
void CommandGuestFigure(int layer);
void CommandGuestScene(int layer);

void CommandBackgroundX(int layer);
void CommandBackgroundY(int layer);
void CommandBackgroundVelocityX(int layer);
void CommandBackgroundVelocityY(int layer);
void CommandBackgroundScale(int layer);
void CommandBackgroundAngle(int layer);
void CommandBackgroundTurn(int layer);
void CommandLoadBackground(int layer);
void CommandBackgroundDefault(int layer);

void CommandLoadBalloon(int layer);
void CommandHostBalloon(int layer);
void CommandGuestBalloon(int layer);

void CommandToggleBackground(int layer);
void CommandToggleLayers(int layer);
void CommandToggleControls(int layer);
void CommandToggleSidePanel(int layer);

void CommandBlackOut(int layer);
void CommandBlackIn(int layer);
void CommandWhiteOut(int layer);
void CommandWhiteIn(int layer);
void CommandFadeSpeed(int layer);

void CommandChangeMusic(int layer);
void CommandPlayEffect(int layer);
void CommandLoopEffect(int layer);
void CommandStopEffect(int layer);

void CommandMotionStop(int layer);
void CommandExtraGuestMotion(int layer);
void CommandSpeakingGuest(int layer);
void CommandGuestComes(int layer);
void CommandSaveGuestPicture(int layer);
void CommandGuestPictureBack(int layer);
void CommandGuestMotionStop(int layer);
void CommandGuestSits(int layer);
void CommandGuestLeaves(int layer);

void CommandHostIdleReset(int layer);
void CommandGuestIdleReset(int layer);
