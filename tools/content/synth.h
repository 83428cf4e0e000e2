// The small synthesiser behind the sound effects and the tunes: note names, soft oscillators,
// envelopes, a seeded noise source, a gentle low-pass, and 16-bit PCM WAV output.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Frequency in Hz of a note name such as "a4", "c#5" or "eb3" (a4 = 440 Hz); 0 for a name
// that is not a note.
double NoteFrequency(const std::string& name);

// One cycle of a waveform at phase p (in cycles; only the fraction counts), peak 1.
double Sine(double p);
double Triangle(double p);
// A square with its edges rounded off, softer than a true square.
double SoftSquare(double p);

// Attack-decay envelope: rises linearly over attack seconds, then falls exponentially with the
// given half-life; t in seconds.
double Pluck(double t, double attack, double halfLife);
// A linear fade of fadeSeconds at each end of a sound lasting length seconds: 0 outside.
double Fade(double t, double length, double fadeSeconds);

// Deterministic white noise in [-1, 1].
class Noise {
  public:
    explicit Noise(uint32_t seed) : state_(seed ? seed : 1) {}
    double Next();

  private:
    uint32_t state_;
};

// A one-pole low-pass filter; cutoff in Hz.
class LowPass {
  public:
    LowPass(double cutoff, double rate);
    double Step(double x);

  private:
    double k_;
    double y_ = 0;
};

// Peak-normalises samples to the given peak (e.g. 0.7) when they are louder or quieter.
void Normalise(std::vector<float>& samples, double peak);

// Encodes interleaved samples in [-1, 1] as a 16-bit PCM WAV file image.
std::vector<unsigned char> EncodeWav(const std::vector<float>& samples, int rate, int channels);
