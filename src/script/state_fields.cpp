/*
 * Declares the table of script state fields, each pairing a number and a name with a reference
 * into the stage, the interpreter or the motion globals. Top-level rows carry ascending numbers
 * from 30 to 680, while nested members carry 0 and are reached through an object row. A list row
 * wraps one element's field, so the layer members, bound to the first layer, serve a row over the
 * whole layers array, and the text rows take the first line of each text buffer. TableOf turns the
 * rows into the exported scriptStateFields.
 */
#include "frame/state_fields.h"

#include "frame/overlays.h"
#include "script/interpreter.h"
#include "script/interpreter_local.h"
#include "script/motion.h"
#include "script/stage.h"

namespace {

// A const alias keeps the rows short and binds every stage field through a read-only reference.
const StageState& s = stage;
// Refers to the first layer only; the layers row in rows lists these members over stage.layers.
const StageLayer& layer = stage.layers[0];

// Motion globals with no owning object, grouped under the single motion row.
const StateField motionMembers[] = {
    Field(0, "hostMotionCountdown", hostMotionCountdown),
    Field(0, "hostFlapOn", hostFlapOn),
    Field(0, "hostVerticalOn", hostVerticalOn),
    Field(0, "hostWalkOn", hostWalkOn),
    Field(0, "hostWinged", hostWinged),
    Field(0, "walkStep", walkStep),
    Field(0, "hopCount", hopCount),
    Field(0, "motionDeltaX", motionDeltaX),
    Field(0, "motionDeltaY", motionDeltaY),
    Field(0, "guestMotionCountdown", guestMotionCountdown),
    Field(0, "guestBobOn", guestBobOn),
    Field(0, "guestFlapOn", guestFlapOn),
    Field(0, "guestBobOffset", guestBobOffset),
    Field(0, "extraGuestCountdown", extraGuestCountdown),
    Field(0, "extraGuestBobOffset", extraGuestBobOffset),
};

// Members carry 0 and take their place from the layers row; the image handle appears only through
// the PresentField hasImage, beside the stored imageName.
const StateField layerMembers[] = {
    Field(0, "x", layer.x),
    Field(0, "y", layer.y),
    Field(0, "velocityX", layer.velocityX),
    Field(0, "velocityY", layer.velocityY),
    Field(0, "centerX", layer.centerX),
    Field(0, "centerY", layer.centerY),
    Field(0, "scale", layer.scale),
    Field(0, "angle", layer.angle),
    Field(0, "flipped", layer.flipped),
    Field(0, "alpha", layer.alpha),
    Field(0, "fadeDirection", layer.fadeDirection),
    Field(0, "imageName", layer.imageName),
    PresentField(0, "hasImage", layer.image),
};

// Background values live on the stage itself, not in a layer, so they form their own object row;
// its hasImage uses the same name as the layer member.
const StateField backgroundMembers[] = {
    Field(0, "bgX", s.bgX),
    Field(0, "bgY", s.bgY),
    Field(0, "bgCenterX", s.bgCenterX),
    Field(0, "bgCenterY", s.bgCenterY),
    Field(0, "bgVelocityX", s.bgVelocityX),
    Field(0, "bgVelocityY", s.bgVelocityY),
    Field(0, "bgScale", s.bgScale),
    Field(0, "bgAngle", s.bgAngle),
    Field(0, "bgFlipped", s.bgFlipped),
    PresentField(0, "hasImage", s.bgImage),
};

// Listed in ascending order, with some steps skipping numbers, e.g. 140 to 190 and 190 to 270.
const StateField rows[] = {
    Field(30, "sceneNumber", sceneNumber),
    Field(40, "lastSceneNumber", lastSceneNumber),
    Field(80, "viewMode", s.viewMode),
    Field(90, "questionState", s.questionState),
    Field(100, "answer", s.answer),
    Field(110, "questionPending", s.questionPending),
    Field(120, "questionText", s.questionText),
    Field(130, "answerLeftText", s.answerLeftText),
    Field(140, "answerRightText", s.answerRightText),
    Field(190, "idleDeadline", idleDeadline),
    Field(270, "brightness", s.brightness),
    Field(280, "blackFadeOn", s.blackFadeOn),
    Field(290, "whiteLevel", s.whiteLevel),
    Field(300, "whiteFadeOn", s.whiteFadeOn),
    Field(310, "fadeSpeed", s.fadeSpeed),
    Field(320, "backgroundShown", s.backgroundShown),
    Field(330, "layersShown", s.layersShown),
    Field(340, "controlsShown", s.controlsShown),
    Field(350, "sidePanelShown", s.sidePanelShown),
    Field(360, "hostBalloonShown", s.hostBalloonShown),
    Field(370, "guestBalloonShown", s.guestBalloonShown),
    Field(380, "speakingGuest", s.speakingGuest),
    Field(390, "textToBalloon", s.textToBalloon),
    Field(400, "textFontIndex", s.textFontIndex),
    Field(410, "balloonRow", s.balloonRow),
    Field(420, "balloonColumn", s.balloonColumn),
    Field(430, "descriptionRow", s.descriptionRow),
    Field(440, "descriptionColumn", s.descriptionColumn),
    ListField(s.balloonText, CellsField(450, "balloonText", s.balloonText[0])),
    ListField(s.descriptionText, CellsField(460, "descriptionText", s.descriptionText[0])),
    Field(470, "clickWaitShown", s.clickWaitShown),
    Field(480, "conditionFlag", interpreter.conditionFlag),
    Field(490, "loopTop", interpreter.loopTop),
    Field(500, "waitFrames", interpreter.waitFrames),
    Field(510, "motionStopLevel", s.motionStopLevel),
    Field(520, "guestId", s.guestId),
    Field(530, "guestMotionStopLevel", s.guestMotionStopLevel),
    Field(540, "guestSeated", s.guestSeated),
    Field(550, "guestLeaving", s.guestLeaving),
    Field(560, "extraGuestMotion", s.extraGuestMotion),
    ObjectField(570, "motion", motionMembers),
    ListField(s.layers, ObjectField(580, "layers", layerMembers)),
    ObjectField(590, "bg", backgroundMembers),
    Field(630, "optionsOpen", optionsOpen),
    Field(680, "boardOut", boardOut),
};

} // namespace

// The only name exported from this file; rows and the member arrays stay inside the anonymous
// namespace.
const StateTable scriptStateFields = TableOf(rows);
