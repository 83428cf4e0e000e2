#include "state_dump.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "chara/idle_motion.h"
#include "chara/sprite_sets.h"
#include "frame/frame_state.h"
#include "frame/media.h"
#include "frame/options_menu.h"
#include "frame/platform/sjis.h"
#include "json.h"
#include "rules/event_table.h"
#include "rules/follow_ups.h"
#include "rules/parameter_table.h"
#include "save/settings.h"
#include "save/slots.h"
#include "screens/blackboard.h"
#include "screens/command_menu.h"
#include "script/interpreter_local.h"
#include "script/stage.h"

namespace {

// Builds one JSON object from name and value pairs, in the order given.
class Object {
  public:
    Object& Add(const char* name, const std::string& json) {
        text_ += (text_.empty() ? "{" : ",") + JsonString(name) + ":" + json;
        return *this;
    }
    Object& Num(const char* name, double value) { return Add(name, JsonNumber(value)); }
    Object& Str(const char* name, const char* shiftJis) {
        return Add(name, JsonString(Cp932ToUtf8(shiftJis)));
    }
    std::string Done() const { return text_.empty() ? "{}" : text_ + "}"; }

  private:
    std::string text_;
};

std::string Record(const CharacterRecord& r) {
    return Object()
        .Num("level", r.level)
        .Num("hp", r.hp)
        .Num("points", r.points)
        .Num("blackMarks", r.blackMarks)
        .Num("whiteMarks", r.whiteMarks)
        .Num("hiddenPoints", r.hiddenPoints)
        .Num("alignment", r.alignment)
        .Num("kind", r.kind)
        .Num("outdoors", r.outdoors)
        .Num("sex", r.sex)
        .Done();
}

std::string Date(const DateTime& d) {
    return "[" + std::to_string(d.year) + "," + std::to_string(d.month) + "," +
           std::to_string(d.day) + "," + std::to_string(d.hour) + "," + std::to_string(d.minute) +
           "," + std::to_string(d.second) + "]";
}

// Each row's bytes up to its first zero byte.
std::string Grid(const TextCell grid[TextRows][TextColumns]) {
    std::string out = "[";
    for (int r = 0; r < TextRows; r++) {
        char row[TextColumns + 1];
        int n = 0;
        while (n < TextColumns && grid[r][n].ch != 0) {
            row[n] = static_cast<char>(grid[r][n].ch);
            n++;
        }
        row[n] = 0;
        out += (r ? "," : "") + JsonString(Cp932ToUtf8(row));
    }
    return out + "]";
}

std::string Layer(const StageLayer& l) {
    char name[sizeof l.imageName + 1];
    std::memcpy(name, l.imageName, sizeof l.imageName);
    name[sizeof l.imageName] = 0;
    return Object()
        .Num("x", l.x)
        .Num("y", l.y)
        .Num("velocityX", l.velocityX)
        .Num("velocityY", l.velocityY)
        .Num("centerX", l.centerX)
        .Num("centerY", l.centerY)
        .Num("scale", l.scale)
        .Num("angle", l.angle)
        .Num("flipped", l.flipped)
        .Num("alpha", l.alpha)
        .Num("fadeDirection", l.fadeDirection)
        .Str("imageName", name)
        .Add("hasImage", l.image > 0 ? "true" : "false")
        .Done();
}

template <typename T, typename F> std::string Array(const T* items, int count, F item) {
    std::string out = "[";
    for (int i = 0; i < count; i++)
        out += (i ? "," : "") + item(items[i]);
    return out + "]";
}

std::string Numbers(const int* values, int count) {
    return Array(values, count, [](int value) { return std::to_string(value); });
}

std::string Motion() {
    return Object()
        .Num("hostMotionCountdown", hostMotionCountdown)
        .Num("hostFlapOn", hostFlapOn)
        .Num("hostVerticalOn", hostVerticalOn)
        .Num("hostWalkOn", hostWalkOn)
        .Num("hostWinged", hostWinged)
        .Num("walkStep", walkStep)
        .Num("hopCount", hopCount)
        .Num("motionDeltaX", motionDeltaX)
        .Num("motionDeltaY", motionDeltaY)
        .Num("guestMotionCountdown", guestMotionCountdown)
        .Num("guestBobOn", guestBobOn)
        .Num("guestFlapOn", guestFlapOn)
        .Num("guestBobOffset", guestBobOffset)
        .Num("extraGuestCountdown", extraGuestCountdown)
        .Num("extraGuestBobOffset", extraGuestBobOffset)
        .Done();
}

// A fixed text field as a string, even when it lacks its ending zero.
template <size_t N> std::string Field(const char (&text)[N]) {
    char copy[N + 1];
    std::memcpy(copy, text, N);
    copy[N] = 0;
    return JsonString(Cp932ToUtf8(copy));
}

} // namespace

bool WriteStateDump(const std::string& path) {
    const StageState& s = stage;
    const std::string json = Object()
                                 .Num("sceneState", frameState.sceneState)
                                 .Num("sceneStep", frameState.sceneStep)
                                 .Num("sceneNumber", sceneNumber)
                                 .Num("lastSceneNumber", lastSceneNumber)
                                 .Num("currentSlot", currentSlot)
                                 .Add("slotRecords", Array(slotRecords, SlotCount, Record))
                                 .Add("slotDates", Array(slotDates, SlotCount, Date))
                                 .Num("viewMode", s.viewMode)
                                 .Num("questionState", s.questionState)
                                 .Num("answer", s.answer)
                                 .Num("questionPending", s.questionPending)
                                 .Add("questionText", Field(s.questionText))
                                 .Add("answerLeftText", Field(s.answerLeftText))
                                 .Add("answerRightText", Field(s.answerRightText))
                                 .Num("selectedCommand", selectedCommand)
                                 .Num("commandId", commandId)
                                 .Num("pendingPointCost", pendingPointCost)
                                 .Num("levelUpKind", levelUpKind)
                                 .Num("idleDeadline", idleDeadline)
                                 .Add("statChangeMarks", Numbers(statChangeMarks, 7))
                                 .Num("statChangeTimer", statChangeTimer)
                                 .Num("epilogueState", epilogueState)
                                 .Num("freeCommandPage", freeCommandPage)
                                 .Num("pointCommandPage", pointCommandPage)
                                 .Num("hintState", hintState)
                                 .Num("endRequested", frameState.endRequested)
                                 .Num("brightness", s.brightness)
                                 .Num("blackFadeOn", s.blackFadeOn)
                                 .Num("whiteLevel", s.whiteLevel)
                                 .Num("whiteFadeOn", s.whiteFadeOn)
                                 .Num("fadeSpeed", s.fadeSpeed)
                                 .Num("backgroundShown", s.backgroundShown)
                                 .Num("layersShown", s.layersShown)
                                 .Num("controlsShown", s.controlsShown)
                                 .Num("sidePanelShown", s.sidePanelShown)
                                 .Num("hostBalloonShown", s.hostBalloonShown)
                                 .Num("guestBalloonShown", s.guestBalloonShown)
                                 .Num("speakingGuest", s.speakingGuest)
                                 .Num("textToBalloon", s.textToBalloon)
                                 .Num("textFontIndex", s.textFontIndex)
                                 .Num("balloonRow", s.balloonRow)
                                 .Num("balloonColumn", s.balloonColumn)
                                 .Num("descriptionRow", s.descriptionRow)
                                 .Num("descriptionColumn", s.descriptionColumn)
                                 .Add("balloonText", Grid(s.balloonText))
                                 .Add("descriptionText", Grid(s.descriptionText))
                                 .Num("clickWaitShown", s.clickWaitShown)
                                 .Num("conditionFlag", interpreter.conditionFlag)
                                 .Num("loopTop", interpreter.loopTop)
                                 .Num("waitFrames", interpreter.waitFrames)
                                 .Num("motionStopLevel", s.motionStopLevel)
                                 .Num("guestId", s.guestId)
                                 .Num("guestMotionStopLevel", s.guestMotionStopLevel)
                                 .Num("guestSeated", s.guestSeated)
                                 .Num("guestLeaving", s.guestLeaving)
                                 .Num("extraGuestMotion", s.extraGuestMotion)
                                 .Add("motion", Motion())
                                 .Add("layers", Array(s.layers, StageLayerCount, Layer))
                                 .Add("bg", Object()
                                                .Num("bgX", s.bgX)
                                                .Num("bgY", s.bgY)
                                                .Num("bgCenterX", s.bgCenterX)
                                                .Num("bgCenterY", s.bgCenterY)
                                                .Num("bgVelocityX", s.bgVelocityX)
                                                .Num("bgVelocityY", s.bgVelocityY)
                                                .Num("bgScale", s.bgScale)
                                                .Num("bgAngle", s.bgAngle)
                                                .Num("bgFlipped", s.bgFlipped)
                                                .Add("hasImage", s.bgImage > 0 ? "true" : "false")
                                                .Done())
                                 .Num("mouseX", input.mouseX)
                                 .Num("mouseY", input.mouseY)
                                 .Num("fpsShown", frameState.fpsShown)
                                 .Num("optionsOpen", optionsOpen)
                                 .Num("soundEffectsOff", soundEffectsOff)
                                 .Num("musicOff", musicOff)
                                 .Num("SoundEffectVolume", SoundEffectVolume)
                                 .Num("MusicVolume", MusicVolume)
                                 .Num("boardOut", boardOut)
                                 .Num("boardPage", boardPage)
                                 .Add("boardNotes", Array(boardNotes, NoteCount, Field<NoteBytes>))
                                 .Add("boardNoteDates", Array(boardNoteDates, NoteCount, Date))
                                 .Num("noteEntryOpen", noteEntryOpen)
                                 .Num("datePickerStep", datePickerStep)
                                 .Done();
    FILE* f = std::fopen(path.c_str(), "w");
    if (!f)
        return false;
    std::fprintf(f, "%s\n", json.c_str());
    return std::fclose(f) == 0;
}
