/*
 * Turns note names into frequencies, gives stateless waveforms and envelopes that are evaluated
 * once per sample, and offers a noise source and a low-pass filter that carry state from one call
 * to the next. Normalise scales a finished float buffer to a chosen peak, and EncodeWav clamps
 * each sample to [-1, 1] and packs the buffer into a 16-bit PCM WAV image, so any peak up to 1
 * passes through unclipped.
 */
#include "synth.h"

#include <algorithm>
#include <cctype>
#include <cmath>

double NoteFrequency(const std::string& name) {
    // Indexed by letter - 'a': the semitones of a to g above c.
    static const int kSemitone[7] = {9, 11, 0, 2, 4, 5, 7}; // a b c d e f g from c
    if (name.size() < 2) {
        return 0;
    }
    char letter = std::tolower(static_cast<unsigned char>(name[0]));
    if (letter < 'a' || letter > 'g') {
        return 0;
    }
    int semitone = kSemitone[letter - 'a'];
    size_t at = 1;
    if (name[at] == '#') {
        ++semitone;
        ++at;
    } else if (name[at] == 'b' && at + 1 < name.size()) {
        --semitone;
        ++at;
    }
    // Exactly one character, an octave digit 0 to 9, must remain.
    if (at + 1 != name.size() || !std::isdigit(static_cast<unsigned char>(name[at]))) {
        return 0;
    }
    int octave = name[at] - '0';
    // a4 gives 12 * 5 + 9 = 69, hence 440 Hz; c4 gives 60, hence about 261.6 Hz.
    int midi = 12 * (octave + 1) + semitone;
    return 440.0 * std::pow(2.0, (midi - 69) / 12.0);
}

double Sine(double p) {
    return std::sin(2 * M_PI * p);
}

double Triangle(double p) {
    double f = p - std::floor(p);
    // f = 0 gives -1, 0.25 gives 0, 0.5 gives 1 and 0.75 gives 0 again.
    return f < 0.5 ? 4 * f - 1 : 3 - 4 * f;
}

double SoftSquare(double p) {
    // Dividing by tanh(3) brings the flattened peaks back to exactly ±1.
    return std::tanh(3.0 * Sine(p)) / std::tanh(3.0);
}

double Pluck(double t, double attack, double halfLife) {
    if (t < 0) {
        return 0;
    }
    if (t < attack) {
        return t / attack;
    }
    return std::pow(0.5, (t - attack) / halfLife);
}

double Fade(double t, double length, double fadeSeconds) {
    if (t < 0 || t > length) {
        return 0;
    }
    // min(t, length - t) is the distance to the nearer end: length 1, fade 0.1, t = 0.05 gives
    // 0.5.
    return std::min(1.0, std::min(t, length - t) / fadeSeconds);
}

double Noise::Next() {
    // The 13/17/5 xorshift; a zero state would stay zero, which is why the constructor turns seed
    // 0 into 1.
    state_ ^= state_ << 13;
    state_ ^= state_ >> 17;
    state_ ^= state_ << 5;
    // The nonzero state lies in [1, 2^32 - 1]; dividing by half of 2^32 - 1 gives (0, 2], so the
    // result is in (-1, 1].
    return state_ / 2147483647.5 - 1.0;
}

// With cutoff 1000 Hz at 44100 Hz, k_ is about 0.133.
LowPass::LowPass(double cutoff, double rate) : k_(1 - std::exp(-2 * M_PI * cutoff / rate)) {}

double LowPass::Step(double x) {
    // The output moves the fraction k_ of the way toward the input each step, starting from 0.
    y_ += k_ * (x - y_);
    return y_;
}

void Normalise(std::vector<float>& samples, double peak) {
    float loudest = 0;
    for (float s : samples) {
        loudest = std::max(loudest, std::fabs(s));
    }
    // An all-silent buffer is left as it is.
    if (loudest > 0) {
        float gain = static_cast<float>(peak / loudest);
        for (float& s : samples) {
            s *= gain;
        }
    }
}

namespace {

void PutLittle(std::vector<unsigned char>& bytes, uint32_t value, int count) {
    for (int i = 0; i < count; ++i) {
        bytes.push_back((value >> (8 * i)) & 255);
    }
}

void PutText(std::vector<unsigned char>& bytes, const char* text) {
    for (; *text; ++text) {
        bytes.push_back(static_cast<unsigned char>(*text));
    }
}

} // namespace

std::vector<unsigned char> EncodeWav(const std::vector<float>& samples, int rate, int channels) {
    std::vector<unsigned char> bytes;
    // Two bytes per value; samples already holds every channel's values interleaved.
    uint32_t dataBytes = static_cast<uint32_t>(samples.size() * 2);
    PutText(bytes, "RIFF");
    // The RIFF size counts the 36 header bytes after this field plus the data.
    PutLittle(bytes, 36 + dataBytes, 4);
    PutText(bytes, "WAVEfmt ");
    PutLittle(bytes, 16, 4);
    PutLittle(bytes, 1, 2);
    PutLittle(bytes, channels, 2);
    PutLittle(bytes, rate, 4);
    PutLittle(bytes, rate * channels * 2, 4);
    PutLittle(bytes, channels * 2, 2);
    PutLittle(bytes, 16, 2);
    PutText(bytes, "data");
    PutLittle(bytes, dataBytes, 4);
    for (float s : samples) {
        double clamped = std::max(-1.0, std::min(1.0, static_cast<double>(s)));
        // -1 maps to -32767, not -32768.
        int16_t value = static_cast<int16_t>(std::lround(clamped * 32767));
        // The unsigned cast keeps the two's-complement bits, written low byte first.
        PutLittle(bytes, static_cast<uint16_t>(value), 2);
    }
    return bytes;
}
