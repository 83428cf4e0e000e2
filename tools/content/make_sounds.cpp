// funyamo-sfx: synthesises the thirty sound effects "se/se_<n>.wav".
//   funyamo-sfx EFFECTS PAMU_DIR
// EFFECTS is a table of one effect per line: its number, a recipe, its role, and the recipe's
// settings as key=value (times in seconds, pitches as note names or Hz).
#include "files.h"
#include "synth.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Samples per second of the mono output. Every duration is multiplied by it to get a sample count:
// 0.2 s gives 4410 samples.
const int kRate = 22050;

// One parsed line of the effects table.
struct Effect {
    // Stays -1 until parsed; ReadEffects keeps only 0 to 29, and main indexes present[] with it.
    int number = -1;
    std::string recipe;
    std::string role;
    // Raw text of each setting by key. A word without "=" maps to an empty string, which is how
    // the "tri" flag is given.
    std::map<std::string, std::string> settings;
    // The table line this effect came from, used in error messages.
    int line = 0;
};

std::string effectsPath;
// Counts problems that do not stop rendering; main still writes every file but exits with 1 when
// this is nonzero.
int settingErrors = 0;

// A note name is tried first; when NoteFrequency gives no positive value, the text is read as a
// number, so "440" means 440 Hz. atof yields 0 for text that is neither.
double Pitch(const std::string& text) {
    double note = NoteFrequency(text);
    return note > 0 ? note : std::atof(text.c_str());
}

// Every setting goes through Pitch, so durations and counts are read the same way as pitches. A
// missing key gives the fallback.
double Get(const Effect& e, const char* key, double fallback) {
    auto found = e.settings.find(key);
    return found == e.settings.end() ? fallback : Pitch(found->second);
}

// Splits a comma list such as "c5,e5,g5" into three frequencies. A bad name is reported but still
// pushed with its non-positive value, so the list keeps its length.
std::vector<double> Notes(const Effect& e) {
    std::vector<double> notes;
    auto found = e.settings.find("notes");
    if (found == e.settings.end()) {
        std::fprintf(stderr, "%s:%d: recipe %s needs notes=\n", effectsPath.c_str(), e.line,
                     e.recipe.c_str());
        ++settingErrors;
        return notes;
    }
    std::stringstream list(found->second);
    std::string name;
    while (std::getline(list, name, ',')) {
        double f = Pitch(name);
        if (f <= 0) {
            std::fprintf(stderr, "%s:%d: \"%s\" is not a pitch\n", effectsPath.c_str(), e.line,
                         name.c_str());
            ++settingErrors;
        }
        notes.push_back(f);
    }
    return notes;
}

std::vector<float> Silence(double seconds) {
    // Truncates toward zero: 0.03 s is 661.5 samples and becomes 661.
    return std::vector<float>(static_cast<size_t>(seconds * kRate), 0.0f);
}

// Soft bell-like notes one after another: chimes, jingles, the fanfare.
std::vector<float> Chime(const Effect& e) {
    // Note n starts n*step seconds in and rings for tail = 8*decay. With the defaults and three
    // notes, the buffer holds 0.24 + 0.64 = 0.88 s, which is 19404 samples.
    std::vector<double> notes = Notes(e);
    double step = Get(e, "step", 0.08), decay = Get(e, "decay", 0.08);
    double tail = decay * 8;
    std::vector<float> out = Silence(step * notes.size() + tail);
    for (size_t n = 0; n < notes.size(); ++n) {
        // Each note scans the whole buffer and skips samples outside its own window, so
        // overlapping notes add together.
        for (size_t i = 0; i < out.size(); ++i) {
            double t = i / double(kRate) - n * step;
            if (t < 0 || t > tail) {
                continue;
            }
            double f = notes[n];
            // The second harmonic dies away faster (decay*0.4), leaving the fundamental to ring.
            double v = Sine(f * t) + 0.3 * Sine(2 * f * t) * Pluck(t, 0.002, decay * 0.4);
            out[i] += static_cast<float>(v * Pluck(t, 0.004, decay));
        }
    }
    return out;
}

// A single voice gliding from one pitch to another, with an optional vibrato: squeaks, the
// pop-up, the cancel, the sad note, the hop.
std::vector<float> Glide(const Effect& e) {
    double from = Get(e, "from", 600), to = Get(e, "to", 900), dur = Get(e, "dur", 0.15);
    double vibrato = Get(e, "vibrato", 0), repeat = Get(e, "repeat", 1), gap = Get(e, "gap", 0.04);
    bool triangle = e.settings.count("tri") > 0;
    // Each repeat gets dur plus gap seconds of room.
    std::vector<float> out = Silence((dur + gap) * repeat);
    for (int r = 0; r < repeat; ++r) {
        double phase = 0;
        size_t start = static_cast<size_t>(r * (dur + gap) * kRate);
        for (size_t i = 0; i < static_cast<size_t>(dur * kRate); ++i) {
            double t = i / double(kRate), x = t / dur;
            // The glide is exponential in pitch: from 600 to 900 Hz, halfway (x=0.5) gives
            // 600*sqrt(1.5), about 734.8 Hz. Vibrato swings it by up to 3% per unit of the
            // setting.
            double f = from * std::pow(to / from, x) * (1 + 0.03 * vibrato * Sine(7 * t));
            // Phase is accumulated in cycles rather than computed as f*t, so the changing
            // frequency never makes the waveform jump.
            phase += f / kRate;
            // Truncating the buffer length can leave the last repeat a few samples short of room.
            if (start + i >= out.size()) {
                break;
            }
            double v = triangle ? Triangle(phase) : Sine(phase);
            // A 6 ms attack, then (1-x)^1.5 falls to zero at the end of each repeat.
            double env = std::min(1.0, t / 0.006) * std::pow(1 - x, 1.5);
            out[start + i] += static_cast<float>(v * env);
        }
    }
    return out;
}

// Filtered noise: the eraser, a thud, a puff.
std::vector<float> NoiseBurst(const Effect& e) {
    double dur = Get(e, "dur", 0.2), cutoff = Get(e, "cutoff", 1500), wobble = Get(e, "wobble", 0);
    double tone = Get(e, "tone", 0);
    // The seed depends on the effect number, so each noise effect differs but the same bytes come
    // out on every rebuild and unchanged files are left alone. Effect 3 gives 23770.
    Noise noise(static_cast<uint32_t>(e.number * 7919 + 13));
    LowPass first(cutoff, kRate), second(cutoff, kRate);
    std::vector<float> out = Silence(dur);
    for (size_t i = 0; i < out.size(); ++i) {
        double t = i / double(kRate), x = t / dur;
        double v = second.Step(first.Step(noise.Next())) * 3;
        if (tone > 0) {
            v += Sine(tone * (1 - 0.4 * x) * t) * 0.8;
        }
        double env = std::min(1.0, t / 0.004) * std::pow(1 - x, 2);
        if (wobble > 0) {
            // Wobble swings the envelope between 0.1 and 1.0.
            env *= 0.55 + 0.45 * Sine(wobble * t);
        }
        out[i] = static_cast<float>(v * env);
    }
    return out;
}

// A very short soft blip: the hover tick and the tile click.
std::vector<float> Tick(const Effect& e) {
    double f = Get(e, "freq", 2000), dur = Get(e, "dur", 0.03);
    std::vector<float> out = Silence(dur);
    for (size_t i = 0; i < out.size(); ++i) {
        double t = i / double(kRate);
        // Fade gives a 3 ms ramp, and (1-t/dur)^2 pulls the blip down to zero by its end.
        out[i] = static_cast<float>(Sine(f * t) * Fade(t, dur, 0.003) * std::pow(1 - t / dur, 2));
    }
    return out;
}

// The typing loop: soft ticks at a fixed interval, each fully faded before the next, so the
// loop point falls between two ticks and repeats without a click.
std::vector<float> Typing(const Effect& e) {
    double interval = Get(e, "interval", 0.066), f = Get(e, "freq", 1800);
    int count = static_cast<int>(Get(e, "count", 6));
    std::vector<float> out = Silence(interval * count);
    // Samples per tick, truncated: 0.066 s gives 1455, so six ticks take 8730 of the buffer's 8731
    // samples. Each tick sounds for the first two thirds (970 samples) and leaves the rest silent.
    size_t per = static_cast<size_t>(interval * kRate);
    for (int k = 0; k < count; ++k) {
        // (k*5)%3-1 runs -1, 1, 0 and then repeats, so the ticks cycle through 0.94, 1.06 and 1.00
        // times freq.
        double pitch = f * (1 + 0.06 * ((k * 5) % 3 - 1));
        for (size_t i = 0; i < per * 2 / 3; ++i) {
            double t = i / double(kRate);
            // count*per never exceeds the truncated buffer length, so this index stays in range.
            out[k * per + i] += static_cast<float>(
                Sine(pitch * t) * Fade(t, per * 2.0 / 3 / kRate, 0.002) * std::pow(0.5, t / 0.008));
        }
    }
    return out;
}

// Wings: noise beaten at a flapping rate.
std::vector<float> Flutter(const Effect& e) {
    double dur = Get(e, "dur", 0.3), rate = Get(e, "rate", 16), cutoff = Get(e, "cutoff", 900);
    Noise noise(4242);
    LowPass filter(cutoff, kRate), smooth(cutoff * 0.6, kRate);
    std::vector<float> out = Silence(dur);
    for (size_t i = 0; i < out.size(); ++i) {
        double t = i / double(kRate);
        // The negative half of the sine is cut to zero and the rest squared, giving rate beats per
        // second with silence between them.
        double beat = std::pow(std::max(0.0, Sine(rate * t)), 2);
        out[i] = static_cast<float>(smooth.Step(filter.Step(noise.Next())) * 4 * beat *
                                    Fade(t, dur, 0.03));
    }
    return out;
}

// The refusal: two short low hums, soft rather than a harsh buzzer.
std::vector<float> Buzz(const Effect& e) {
    std::vector<double> notes = Notes(e);
    double each = Get(e, "each", 0.09), gap = Get(e, "gap", 0.05);
    std::vector<float> out = Silence((each + gap) * notes.size());
    // One filter serves every note, so its state carries over from one hum into the next.
    LowPass filter(1200, kRate);
    for (size_t n = 0; n < notes.size(); ++n) {
        size_t start = static_cast<size_t>(n * (each + gap) * kRate);
        // The start+i bound guards against the truncated buffer length.
        for (size_t i = 0; i < static_cast<size_t>(each * kRate) && start + i < out.size(); ++i) {
            double t = i / double(kRate);
            out[start + i] =
                static_cast<float>(filter.Step(SoftSquare(notes[n] * t)) * Fade(t, each, 0.01));
        }
    }
    return out;
}

// A voice of the creatures: a vowel-like tone with a rising or falling contour, repeated for
// giggles and sobs.
std::vector<float> Voice(const Effect& e) {
    double from = Get(e, "from", 500), to = Get(e, "to", 700), dur = Get(e, "dur", 0.14);
    double repeat = Get(e, "repeat", 1), gap = Get(e, "gap", 0.05), wobble = Get(e, "wobble", 0);
    std::vector<float> out = Silence((dur + gap) * repeat);
    for (int r = 0; r < repeat; ++r) {
        size_t start = static_cast<size_t>(r * (dur + gap) * kRate);
        // Phase restarts with each repeat, and lift lowers the pitch 5% per repeat: the third is
        // at 0.90.
        double phase = 0, lift = 1 - 0.05 * r;
        for (size_t i = 0; i < static_cast<size_t>(dur * kRate) && start + i < out.size(); ++i) {
            double t = i / double(kRate), x = t / dur;
            // Each syllable swells and fades as sin(pi*x), starting and ending at zero without a
            // separate fade.
            double contour = std::sin(M_PI * x);
            double f = (from + (to - from) * x) * lift * (1 + 0.04 * wobble * Sine(9 * t));
            phase += f / kRate;
            double v = Sine(phase) + 0.35 * Sine(2 * phase) + 0.12 * Sine(3 * phase);
            out[start + i] += static_cast<float>(v * contour);
        }
    }
    return out;
}

// Sleeping breath: a slow swell of low noise and tone, in and out.
std::vector<float> Snore(const Effect& e) {
    double dur = Get(e, "dur", 1.6);
    Noise noise(777);
    LowPass filter(400, kRate);
    std::vector<float> out = Silence(dur);
    for (size_t i = 0; i < out.size(); ++i) {
        double t = i / double(kRate), x = t / dur;
        // sin squared is zero at both ends and peaks halfway, giving one breath.
        double swell = std::pow(std::sin(M_PI * x), 2);
        // The 70 Hz triangle drops to 0.3 in the second half, so the in-breath sounds fuller than
        // the out-breath.
        double v = filter.Step(noise.Next()) * 3 + 0.5 * Triangle(70 * t) * (x < 0.5 ? 1 : 0.3);
        out[i] = static_cast<float>(v * swell);
    }
    return out;
}

// Bites: a few short crunchy puffs.
std::vector<float> Munch(const Effect& e) {
    int count = static_cast<int>(Get(e, "count", 3));
    double each = Get(e, "each", 0.16);
    Noise noise(31337);
    LowPass filter(2500, kRate);
    std::vector<float> out = Silence(each * count);
    for (size_t i = 0; i < out.size(); ++i) {
        // fmod gives the time within the current bite. Each bite halves every 25 ms: 0.1 s into a
        // bite it is at 1/16.
        double t = std::fmod(i / double(kRate), each);
        // Two noise values are drawn per sample: one picks a loud or soft grain, the other is the
        // sound itself.
        double grain = noise.Next() > 0.6 ? 1 : 0.25;
        out[i] =
            static_cast<float>(filter.Step(noise.Next() * grain) * 3 * std::pow(0.5, t / 0.025));
    }
    return out;
}

// Glitter: a handful of high pings at fixed pseudo-random times and pitches.
std::vector<float> Sparkle(const Effect& e) {
    int count = static_cast<int>(Get(e, "count", 7));
    double dur = Get(e, "dur", 0.6), low = Get(e, "low", 1800), high = Get(e, "high", 4200);
    Noise choice(99);
    // Pings start before dur, so the extra 0.2 s lets the last one ring its full 0.2 s.
    std::vector<float> out = Silence(dur + 0.2);
    for (int k = 0; k < count; ++k) {
        // Pings are evenly spaced at dur*k/count. Their pitches come from the fixed seed 99, so
        // they are the same on every run.
        double at = dur * k / count, f = low + (high - low) * (choice.Next() * 0.5 + 0.5);
        size_t start = static_cast<size_t>(at * kRate);
        for (size_t i = 0; i < static_cast<size_t>(0.2 * kRate) && start + i < out.size(); ++i) {
            double t = i / double(kRate);
            out[start + i] += static_cast<float>(Sine(f * t) * Pluck(t, 0.002, 0.03));
        }
    }
    return out;
}

// Paper: a brushed noise sweep for turning a page.
std::vector<float> Page(const Effect& e) {
    double dur = Get(e, "dur", 0.22);
    Noise noise(2024);
    std::vector<float> out = Silence(dur);
    LowPass low(600, kRate), high(5000, kRate);
    for (size_t i = 0; i < out.size(); ++i) {
        double t = i / double(kRate), x = t / dur;
        double n = noise.Next();
        // Subtracting the 600 Hz low-pass from the 5000 Hz one leaves roughly the band between
        // them.
        double band = high.Step(n) - low.Step(n);
        // sin(pi*x^0.7) peaks near x = 0.37, so the sweep rises faster than it fades.
        out[i] = static_cast<float>(band * 2.5 * std::sin(M_PI * std::pow(x, 0.7)));
    }
    return out;
}

// Looks up the recipe by name. An unknown one is counted as a setting error and yields no samples.
std::vector<float> Render(const Effect& e) {
    static const struct {
        const char* name;
        std::vector<float> (*render)(const Effect&);
    } kRecipes[] = {
        {"chime", Chime},   {"glide", Glide},     {"noise", NoiseBurst}, {"tick", Tick},
        {"typing", Typing}, {"flutter", Flutter}, {"buzz", Buzz},        {"voice", Voice},
        {"snore", Snore},   {"munch", Munch},     {"sparkle", Sparkle},  {"page", Page},
    };
    for (const auto& recipe : kRecipes) {
        if (e.recipe == recipe.name) {
            return recipe.render(e);
        }
    }
    std::fprintf(stderr, "%s:%d: unknown recipe \"%s\"\n", effectsPath.c_str(), e.line,
                 e.recipe.c_str());
    ++settingErrors;
    return {};
}

// Skips blank lines and lines starting with "#". The first malformed line aborts the whole read
// and makes main exit with 1.
bool ReadEffects(std::vector<Effect>& effects) {
    std::vector<unsigned char> bytes;
    if (!ReadWholeFile(effectsPath, bytes)) {
        std::fprintf(stderr, "%s: cannot be read\n", effectsPath.c_str());
        return false;
    }
    std::stringstream text(std::string(bytes.begin(), bytes.end()));
    std::string line;
    int lineNumber = 0;
    while (std::getline(text, line)) {
        ++lineNumber;
        if (line.empty() || line[0] == '#') {
            continue;
        }
        std::stringstream words(line);
        Effect e;
        e.line = lineNumber;
        // The 0 to 29 range keeps every later present[e.number] index inside the array.
        if (!(words >> e.number >> e.recipe >> e.role) || e.number < 0 || e.number > 29) {
            std::fprintf(stderr, "%s:%d: expected \"number recipe role key=value...\"\n",
                         effectsPath.c_str(), lineNumber);
            return false;
        }
        std::string setting;
        while (words >> setting) {
            size_t equals = setting.find('=');
            // A key given twice keeps its last value.
            e.settings[setting.substr(0, equals)] =
                equals == std::string::npos ? "" : setting.substr(equals + 1);
        }
        effects.push_back(e);
    }
    return true;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: funyamo-sfx EFFECTS PAMU_DIR\n");
        return 2;
    }
    effectsPath = argv[1];
    std::vector<Effect> effects;
    if (!ReadEffects(effects)) {
        return 1;
    }
    bool present[30] = {};
    int failures = 0, changed = 0;
    for (const Effect& e : effects) {
        // A duplicate is reported but still rendered, and the later line's sound is the one left
        // in the file.
        if (present[e.number]) {
            std::fprintf(stderr, "%s:%d: effect %d is listed twice\n", argv[1], e.line, e.number);
            ++failures;
        }
        present[e.number] = true;
        std::vector<float> samples = Render(e);
        // The peak setting, 0.6 unless given, is passed to Normalise; the peak value is read
        // through Get like any other setting.
        Normalise(samples, Get(e, "peak", 0.6));
        // A few milliseconds of fade at both ends keep every start and stop free of clicks.
        for (size_t i = 0; i < samples.size(); ++i) {
            samples[i] *=
                static_cast<float>(Fade(i / double(kRate), samples.size() / double(kRate), 0.003));
        }
        // Effect 7 goes to PAMU_DIR/se/se_7.wav.
        std::string path = std::string(argv[2]) + "/se/se_" + std::to_string(e.number) + ".wav";
        int result = WriteFileIfChanged(path, EncodeWav(samples, kRate, 1));
        // The comparisons add 1 or 0, so failures and changes are counted in one pass.
        failures += result < 0;
        changed += result > 0;
    }
    // Missing numbers are only checked after every listed effect has been written.
    for (int n = 0; n < 30; ++n) {
        if (!present[n]) {
            std::fprintf(stderr, "%s: effect %d is missing\n", argv[1], n);
            ++failures;
        }
    }
    std::printf("funyamo-sfx: %d effects changed\n", changed);
    // Any duplicate, missing effect, write failure or setting error makes the exit status 1, even
    // though the other files were still written.
    return failures == 0 && settingErrors == 0 ? 0 : 1;
}
