/*
 * Implements the session helpers the replay tests share. PlaySession writes the scripted input
 * lines to in.txt and runs the runner on "game" with trace t.jsonl and state s.json. It then reads
 * both files back into a Session and collects the scene numbers from each scene event. Count,
 * Played and FrameOf search those strings, while SlotFields and WriteSlotFields turn save files
 * into 32-bit little-endian fields and back.
 */
#include "replay_session.h"

#include <gtest/gtest.h>

#include "kit/base/little_endian.h"
#include "support/game_folder.h"

int Session::Count(const std::string& text) const {
    int n = 0;
    // The search resumes one character past each match, so overlapping matches are counted: "aa"
    // in "aaa" gives 2.
    for (size_t at = trace.find(text); at != std::string::npos; at = trace.find(text, at + 1))
        n++;
    return n;
}

bool Session::Played(int scene) const {
    for (int s : scenes)
        if (s == scene)
            return true;
    return false;
}

int Session::FrameOf(const std::string& text) const {
    const size_t at = trace.find(text);
    if (at == std::string::npos)
        return -1;
    // Walks back to the start of the event's object, assuming every event begins with {"frame":.
    // The 9 skipped characters are exactly that prefix, so stoi reads the frame number.
    const size_t frame = trace.rfind("{\"frame\":", at);
    return std::stoi(trace.substr(frame + 9));
}

Session PlaySession(const std::vector<std::string>& input, int frames, const std::string& options) {
    std::string text;
    for (const std::string& line : input)
        text += line + "\n";
    WriteTextFile("in.txt", text);
    // A failing run is recorded with EXPECT, not ASSERT, so the session is still read back and
    // returned.
    EXPECT_EQ(RunReplay("--dir game --input in.txt --trace t.jsonl --state s.json --frames " +
                        std::to_string(frames) + " " + options),
              0)
        << ReadFileText("replay.err");
    Session run{ReadFileText("t.jsonl"), ReadFileText("s.json"), {}};
    const std::string key = "\"event\":\"scene\",\"scene\":";
    // stoi reads the number after the key up to the closing brace, so
    // {"event":"scene","scene":5000} adds 5000.
    for (size_t at = run.trace.find(key); at != std::string::npos; at = run.trace.find(key, at + 1))
        run.scenes.push_back(std::stoi(run.trace.substr(at + key.size())));
    return run;
}

int ExitFrame(const Session& run) {
    return run.FrameOf("\"event\":\"exit\"");
}

std::vector<int> SlotFields(int slot) {
    const std::string file = ReadFileText("game/save/save_" + std::to_string(slot) + ".dat");
    std::vector<int> fields;
    // Reads each whole 4-byte group and drops any trailing bytes; a 64-byte slot file gives 16
    // fields.
    for (size_t at = 0; at + 4 <= file.size(); at += 4)
        fields.push_back(
            static_cast<int>(ReadLe32(reinterpret_cast<const unsigned char*>(file.data() + at))));
    return fields;
}

void WriteSlotFields(int slot, const std::vector<int>& fields) {
    std::vector<unsigned char> bytes(4 * fields.size());
    for (size_t i = 0; i < fields.size(); i++)
        PutLe32(bytes.data() + 4 * i, static_cast<uint32_t>(fields[i]));
    WriteFile("game/save/save_" + std::to_string(slot) + ".dat", bytes);
}
