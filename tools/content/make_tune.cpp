// funyamo-tune: renders one tune from its note data and encodes it as a looping MP3.
//   funyamo-tune TUNE OUTPUT.mp3
//
// A tune file holds "tempo N" (beats per minute), "meter N" (beats per bar), parts and tracks:
//   part NAME tokens...     notes of a part; several lines of one part follow each other
//   track PART INSTRUMENT VOLUME PAN
// "#" starts a comment. Tokens: "e5:1.5" a note and its length in beats, "c4+e4+g4:2" notes
// sounding together,
// "@Dm7:4" a chord by name, "r:1" a rest, "k:1" "s:1" "h:0.5" drums, "|" a bar line (checked),
// "[" ... "]N" a passage played N times. Every played part must be equally long; the tune
// loops over that length, and sound ringing past the end is folded back onto the start, so the
// loop point is seamless.
#include "files.h"
#include "synth.h"

#include <lame/lame.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace {

const int kRate = 44100;

struct Event {
    double start, length; // beats
    std::vector<double> pitches;
    char drum;                 // 'k', 's', 'h' or 0
    std::vector<double> chord; // for chord names: the chord tones, root first
};

struct Track {
    std::string part, instrument;
    double volume, pan;
};

struct Tune {
    double tempo = 100;
    int meter = 4;
    std::map<std::string, std::vector<Event>> parts;
    std::map<std::string, double> lengths;
    std::vector<Track> tracks;
};

std::string tunePath;
int errors = 0;

void Error(int line, const std::string& message) {
    std::fprintf(stderr, "%s:%d: %s\n", tunePath.c_str(), line, message.c_str());
    ++errors;
}

// Chord tones of a chord name such as "F", "Dm", "Bb", "C7", "Fmaj7", "Am7", voiced around
// the octave below middle C.
bool ChordTones(const std::string& name, std::vector<double>& tones) {
    size_t at = 1;
    if (name.size() > 1 && (name[1] == '#' || name[1] == 'b')) {
        at = 2;
    }
    double root = NoteFrequency(name.substr(0, at) + "3");
    if (root <= 0) {
        return false;
    }
    std::string quality = name.substr(at);
    static const struct {
        const char* name;
        int steps[4];
        int count;
    } kQualities[] = {{"", {0, 4, 7, 0}, 3},     {"m", {0, 3, 7, 0}, 3},
                      {"7", {0, 4, 7, 10}, 4},   {"maj7", {0, 4, 7, 11}, 4},
                      {"m7", {0, 3, 7, 10}, 4},  {"sus4", {0, 5, 7, 0}, 3},
                      {"add9", {0, 4, 7, 14}, 4}};
    for (const auto& q : kQualities) {
        if (quality == q.name) {
            // Keep the voicing between g3 and g4 so chord changes move smoothly.
            if (root > NoteFrequency("f#3")) {
                root /= 2;
            }
            tones.clear();
            for (int i = 0; i < q.count; ++i) {
                tones.push_back(root * std::pow(2.0, q.steps[i] / 12.0));
            }
            return true;
        }
    }
    return false;
}

bool ParseEvent(const std::string& token, double& beats, Event& event, int line) {
    size_t colon = token.rfind(':');
    if (colon == std::string::npos) {
        Error(line, "\"" + token + "\" has no length (write note:beats)");
        return false;
    }
    beats = std::atof(token.c_str() + colon + 1);
    if (beats <= 0) {
        Error(line, "\"" + token + "\" has no positive length");
        return false;
    }
    std::string what = token.substr(0, colon);
    event.length = beats;
    event.drum = 0;
    if (what == "r") {
        return true;
    }
    if (what == "k" || what == "s" || what == "h") {
        event.drum = what[0];
        return true;
    }
    if (what[0] == '@') {
        if (!ChordTones(what.substr(1), event.chord)) {
            Error(line, "\"" + what + "\" is not a chord");
            return false;
        }
        return true;
    }
    std::stringstream notes(what);
    std::string name;
    while (std::getline(notes, name, '+')) {
        double f = NoteFrequency(name);
        if (f <= 0) {
            Error(line, "\"" + name + "\" is not a note");
            return false;
        }
        event.pitches.push_back(f);
    }
    return true;
}

// Appends the tokens of one "part" line, expanding repeats and checking bar lines.
void ParsePart(Tune& tune, const std::string& name, std::stringstream& words, int line) {
    std::vector<Event>& events = tune.parts[name];
    double& at = tune.lengths[name];
    std::vector<std::pair<size_t, double>> openRepeats;
    double barStart = at;
    std::string token;
    while (words >> token) {
        if (token == "|") {
            if (std::fabs(at - barStart) > 1e-9 && std::fabs(at - barStart - tune.meter) > 1e-9) {
                char message[96];
                std::snprintf(message, sizeof message, "a bar of part %s holds %.3g beats, not %d",
                              name.c_str(), at - barStart, tune.meter);
                Error(line, message);
            }
            barStart = at;
        } else if (token == "[") {
            openRepeats.push_back({events.size(), at});
        } else if (token[0] == ']') {
            if (openRepeats.empty()) {
                Error(line, "\"]\" without \"[\"");
                continue;
            }
            int times = std::atoi(token.c_str() + 1);
            auto [first, startBeat] = openRepeats.back();
            openRepeats.pop_back();
            std::vector<Event> passage(events.begin() + first, events.end());
            double span = at - startBeat;
            for (int t = 1; t < times; ++t) {
                for (Event e : passage) {
                    e.start += span * t;
                    events.push_back(e);
                }
            }
            at += span * (times - 1);
            barStart = at;
        } else {
            Event event = {at, 0, {}, 0, {}};
            double beats;
            if (ParseEvent(token, beats, event, line)) {
                if (event.drum || !event.pitches.empty() || !event.chord.empty()) {
                    events.push_back(event);
                }
                at += beats;
            }
        }
    }
    if (!openRepeats.empty()) {
        Error(line, "\"[\" is not closed on its line");
    }
}

bool ReadTune(Tune& tune) {
    std::vector<unsigned char> bytes;
    if (!ReadWholeFile(tunePath, bytes)) {
        std::fprintf(stderr, "%s: cannot be read\n", tunePath.c_str());
        return false;
    }
    std::stringstream text(std::string(bytes.begin(), bytes.end()));
    std::string lineText;
    int line = 0;
    while (std::getline(text, lineText)) {
        ++line;
        // A comment starts with "#" at the start of a line or after a space ("f#5" is a note).
        size_t comment = lineText.find('#');
        while (comment != std::string::npos && comment > 0 && lineText[comment - 1] != ' ') {
            comment = lineText.find('#', comment + 1);
        }
        std::stringstream words(lineText.substr(0, comment));
        std::string keyword;
        if (!(words >> keyword)) {
            continue;
        }
        if (keyword == "tempo") {
            words >> tune.tempo;
        } else if (keyword == "meter") {
            words >> tune.meter;
        } else if (keyword == "part") {
            std::string name;
            words >> name;
            ParsePart(tune, name, words, line);
        } else if (keyword == "track") {
            Track track;
            if (!(words >> track.part >> track.instrument >> track.volume >> track.pan)) {
                Error(line, "expected \"track PART INSTRUMENT VOLUME PAN\"");
            } else if (!tune.parts.count(track.part)) {
                Error(line, "part \"" + track.part + "\" is not defined above");
            } else {
                tune.tracks.push_back(track);
            }
        } else {
            Error(line, "unknown keyword \"" + keyword + "\"");
        }
    }
    return errors == 0;
}

// --- instruments: each renders one event into the loop buffer, wrapping past its end ---

struct Mix {
    std::vector<float> left, right;
    size_t length;
    void Add(size_t i, double value, double pan) {
        size_t at = i % length;
        left[at] += static_cast<float>(value * std::sqrt(0.5 * (1 - pan)));
        right[at] += static_cast<float>(value * std::sqrt(0.5 * (1 + pan)));
    }
};

// One voice of a pitched instrument: its sound t seconds into a note held for held seconds.
double Voice(const std::string& instrument, double f, double t, double held) {
    double release = std::max(0.0, t - held);
    if (instrument == "bell") {
        return (Sine(f * t) + 0.25 * Sine(2 * f * t) * Pluck(t, 0.002, 0.12) +
                0.1 * Sine(3.01 * f * t) * Pluck(t, 0.002, 0.06)) *
               Pluck(t, 0.004, 0.35);
    }
    if (instrument == "flute") {
        double vibrato = 1 + 0.004 * Sine(5 * t) * std::min(1.0, t / 0.3);
        double env = std::min(1.0, t / 0.05) * std::pow(0.5, release / 0.05);
        return (Sine(f * vibrato * t) + 0.12 * Sine(2 * f * vibrato * t)) * env;
    }
    if (instrument == "pad") {
        double env = std::min(1.0, t / 0.35) * std::pow(0.5, release / 0.25);
        return (Triangle(f * t) + Triangle(f * 1.003 * t) + Triangle(f * 0.997 * t)) / 3 * env;
    }
    if (instrument == "bass") {
        return (Triangle(f * t) * 0.7 + Sine(f * t) * 0.5) * Pluck(t, 0.005, 0.4) *
               std::pow(0.5, release / 0.03);
    }
    if (instrument == "pluck" || instrument == "arp") {
        return (Triangle(f * t) * 0.6 + Sine(2 * f * t) * 0.2) * Pluck(t, 0.003, 0.12);
    }
    if (instrument == "marimba") {
        return (Sine(f * t) + 0.2 * Sine(4 * f * t) * Pluck(t, 0.001, 0.02)) *
               Pluck(t, 0.002, 0.15);
    }
    return 0;
}

// Seconds a voice rings after its note ends.
double Tail(const std::string& instrument) {
    return instrument == "pad" ? 1.2 : instrument == "bell" ? 1.8 : 0.8;
}

void RenderDrum(Mix& mix, char drum, size_t start, double volume, double pan, Noise& noise) {
    double dur = drum == 'k' ? 0.25 : drum == 's' ? 0.16 : 0.05;
    LowPass body(drum == 's' ? 3000 : 9000, kRate), low(5000, kRate);
    for (size_t i = 0; i < static_cast<size_t>(dur * kRate); ++i) {
        double t = i / double(kRate), v;
        if (drum == 'k') {
            v = Sine(60 * t + 12 * (1 - std::exp(-t / 0.03))) * std::pow(0.5, t / 0.06);
        } else if (drum == 's') {
            v = body.Step(noise.Next()) * std::pow(0.5, t / 0.035) * 0.8;
        } else {
            double n = noise.Next();
            v = (n - low.Step(n)) * std::pow(0.5, t / 0.012) * 0.6;
        }
        mix.Add(start + i, v * volume * Fade(t, dur, 0.002), pan);
    }
}

void RenderTrack(Mix& mix, const Tune& tune, const Track& track) {
    double beat = 60.0 / tune.tempo;
    Noise noise(12345);
    for (const Event& e : tune.parts.at(track.part)) {
        size_t start = static_cast<size_t>(std::lround(e.start * beat * kRate));
        if (e.drum) {
            RenderDrum(mix, e.drum, start, track.volume, track.pan, noise);
            continue;
        }
        // Chords: "bass" plays the root an octave down, "arp" walks the tones in half beats,
        // anything else plays them together.
        std::vector<std::pair<double, double>> voices; // pitch, offset in beats
        double held = e.length;
        if (!e.chord.empty() && track.instrument == "bass") {
            voices.push_back({e.chord[0] / 2, 0});
        } else if (!e.chord.empty() && track.instrument == "arp") {
            static const int kPattern[8] = {0, 1, 2, 3, 2, 1, 0, 2};
            held = 0.5;
            for (int k = 0; k * 0.5 < e.length - 1e-9; ++k) {
                size_t tone = kPattern[k % 8] % e.chord.size();
                voices.push_back({e.chord[tone] * 2, k * 0.5});
            }
        } else {
            for (double f : e.chord.empty() ? e.pitches : e.chord) {
                voices.push_back({f, 0});
            }
        }
        double gain = track.volume / std::sqrt(std::clamp<double>(voices.size(), 1, 4));
        for (const auto& [f, offset] : voices) {
            size_t from = start + static_cast<size_t>(offset * beat * kRate);
            double seconds = held * beat;
            size_t count = static_cast<size_t>((seconds + Tail(track.instrument)) * kRate);
            for (size_t i = 0; i < count; ++i) {
                double t = i / double(kRate);
                mix.Add(from + i, Voice(track.instrument, f, t, seconds) * gain, track.pan);
            }
        }
    }
}

// A soft echo over the whole loop, taken round the loop so that it too has no seam.
void Echo(std::vector<float>& channel, size_t delay, double feedback) {
    std::vector<float> dry = channel;
    std::vector<float> wet(channel.size(), 0.0f);
    for (int round = 0; round < 3; ++round) {
        for (size_t i = 0; i < channel.size(); ++i) {
            size_t from = (i + channel.size() - delay) % channel.size();
            wet[i] = static_cast<float>(feedback * (dry[from] + wet[from]));
        }
    }
    for (size_t i = 0; i < channel.size(); ++i) {
        channel[i] = dry[i] + wet[i] * 0.6f;
    }
}

bool EncodeMp3(const Mix& mix, std::vector<unsigned char>& mp3) {
    lame_global_flags* lame = lame_init();
    lame_set_in_samplerate(lame, kRate);
    lame_set_out_samplerate(lame, kRate);
    lame_set_num_channels(lame, 2);
    lame_set_brate(lame, 128);
    lame_set_quality(lame, 5);
    lame_set_bWriteVbrTag(lame, 1);
    if (lame_init_params(lame) < 0) {
        lame_close(lame);
        return false;
    }
    const size_t block = 8192;
    std::vector<unsigned char> buffer(block * 5 / 4 + 7200);
    for (size_t at = 0; at < mix.length; at += block) {
        int count = static_cast<int>(std::min(block, mix.length - at));
        int made = lame_encode_buffer_ieee_float(lame, mix.left.data() + at, mix.right.data() + at,
                                                 count, buffer.data(), buffer.size());
        if (made < 0) {
            lame_close(lame);
            return false;
        }
        mp3.insert(mp3.end(), buffer.begin(), buffer.begin() + made);
    }
    int made = lame_encode_flush(lame, buffer.data(), buffer.size());
    if (made > 0) {
        mp3.insert(mp3.end(), buffer.begin(), buffer.begin() + made);
    }
    // The tag frame at the start records the encoder delay and padding, so that players that
    // honour it loop the tune without a gap.
    size_t tagSize = lame_get_lametag_frame(lame, buffer.data(), buffer.size());
    if (tagSize > 0 && tagSize <= mp3.size()) {
        std::copy(buffer.begin(), buffer.begin() + tagSize, mp3.begin());
    }
    lame_close(lame);
    return true;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: funyamo-tune TUNE OUTPUT.mp3\n");
        return 2;
    }
    tunePath = argv[1];
    Tune tune;
    if (!ReadTune(tune)) {
        return 1;
    }
    double beats = -1;
    for (const Track& track : tune.tracks) {
        double length = tune.lengths[track.part];
        if (beats >= 0 && std::fabs(length - beats) > 1e-9) {
            std::fprintf(stderr, "%s: part %s is %.3g beats long, the others %.3g\n", argv[1],
                         track.part.c_str(), length, beats);
            return 1;
        }
        beats = length;
    }
    double seconds = beats * 60.0 / tune.tempo;
    if (tune.tracks.empty() || seconds < 30 || seconds > 90) {
        std::fprintf(stderr, "%s: a tune loops over 30 to 90 seconds; this one is %.1f\n", argv[1],
                     seconds);
        return 1;
    }
    Mix mix;
    mix.length = static_cast<size_t>(std::lround(seconds * kRate));
    mix.left.assign(mix.length, 0.0f);
    mix.right.assign(mix.length, 0.0f);
    for (const Track& track : tune.tracks) {
        RenderTrack(mix, tune, track);
    }
    size_t delay = static_cast<size_t>(std::lround(0.75 * 60.0 / tune.tempo * kRate));
    Echo(mix.left, delay, 0.3);
    Echo(mix.right, delay, 0.3);
    float peak = 0;
    for (size_t i = 0; i < mix.length; ++i) {
        peak = std::max(peak, std::max(std::fabs(mix.left[i]), std::fabs(mix.right[i])));
    }
    for (size_t i = 0; i < mix.length && peak > 0; ++i) {
        mix.left[i] *= 0.85f / peak;
        mix.right[i] *= 0.85f / peak;
    }
    std::vector<unsigned char> mp3;
    if (!EncodeMp3(mix, mp3)) {
        std::fprintf(stderr, "%s: MP3 encoding failed\n", argv[1]);
        return 1;
    }
    return WriteFileIfChanged(argv[2], mp3) < 0 ? 1 : 0;
}
