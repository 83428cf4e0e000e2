/*
 * Writes a JSON Lines trace of a replay. OpenTrace hooks gameObserver so that scene loads, scene
 * ends, slot writes and settings writes become lines stamped with currentFrame. Headless records
 * carry their own frame. TraceFramePresented moves currentFrame to the next frame, and
 * TraceRunStart resets it for each preview. CloseTrace writes the last exit line, closes the file
 * and unhooks the callbacks.
 */
#include "trace.h"

#include "frame/observer.h"
#include "json.h"
#include "kit/base/sjis.h"
#include "kit/headless.h"

namespace {

FILE* traceFile = nullptr;
int currentFrame = 0;

// Each line is written out at once: a script watching a running game's trace (how many saves
// it has made) sees every event as it happens, not when stdio's buffer fills.
void Line(int frame, const char* event, const std::string& fields = std::string()) {
    // A non-empty fields string starts with a comma, so ",\"scene\":3" gives
    // {"frame":12,"event":"scene","scene":3}. The event name is written unquoted as given.
    std::fprintf(traceFile, "{\"frame\":%d,\"event\":\"%s\"%s}\n", frame, event, fields.c_str());
    std::fflush(traceFile);
}

std::string Text(const std::string& shiftJis) {
    return JsonString(Cp932ToUtf8(shiftJis.c_str()));
}

// Observer callbacks carry no frame, so the frame last set by TraceFramePresented or a run start
// is used.
void GameEvent(const char* event, const std::string& fields) {
    Line(currentFrame, event, fields);
}

} // namespace

bool OpenTrace(const std::string& path) {
    traceFile = std::fopen(path.c_str(), "w");
    if (!traceFile)
        return false;
    currentFrame = 0;
    gameObserver.sceneLoaded = [](int scene) {
        GameEvent("scene", ",\"scene\":" + std::to_string(scene));
    };
    gameObserver.sceneEnded = [](int scene) {
        GameEvent("scene_end", ",\"scene\":" + std::to_string(scene));
    };
    gameObserver.slotWritten = [](int slot) {
        GameEvent("save", ",\"slot\":" + std::to_string(slot));
    };
    gameObserver.settingsWritten = [] { GameEvent("settings", ""); };
    return true;
}

void TraceRecord(const HeadlessRecord& r) {
    if (!traceFile)
        return;
    switch (r.type) {
    case HeadlessRecordType::Sound: {
        // The volume it starts at, 0 silent to 1 full: a switched-off effect still plays.
        char gain[32];
        // %.4g keeps four significant digits: 0.123456 becomes 0.1235 and 1 stays 1.
        std::snprintf(gain, sizeof gain, "%.4g", r.gain);
        Line(r.frame, "sound",
             ",\"path\":" + Text(r.path) + ",\"type\":" + std::to_string(r.playType) +
                 ",\"gain\":" + gain);
        break;
    }
    case HeadlessRecordType::SoundStop:
        Line(r.frame, "sound_stop", ",\"path\":" + Text(r.path));
        break;
    case HeadlessRecordType::Music:
        Line(r.frame, "music", ",\"path\":" + Text(r.path));
        break;
    case HeadlessRecordType::MusicStop:
        Line(r.frame, "music_stop");
        break;
    case HeadlessRecordType::MessageBox:
        Line(r.frame, "message",
             ",\"text\":" + JsonString(r.text) + ",\"caption\":" + JsonString(r.caption));
        break;
    }
}

void TraceFramePresented(int frame) {
    // Once frame 4 is presented, later observer events are stamped 5.
    currentFrame = frame + 1;
}

void TraceRunStart(int scene) {
    if (!traceFile)
        return;
    currentFrame = 0;
    Line(0, "preview", ",\"scene\":" + std::to_string(scene));
}

void TraceRunEnd(int exitCode) {
    if (traceFile)
        Line(currentFrame, "exit", ",\"code\":" + std::to_string(exitCode));
}

void CloseTrace(int exitCode) {
    if (!traceFile)
        return;
    Line(currentFrame, "exit", ",\"code\":" + std::to_string(exitCode));
    std::fclose(traceFile);
    traceFile = nullptr;
    // The callbacks would write through Line to the closed file, so they are cleared along with
    // it.
    gameObserver.sceneLoaded = nullptr;
    gameObserver.sceneEnded = nullptr;
    gameObserver.slotWritten = nullptr;
    gameObserver.settingsWritten = nullptr;
}
