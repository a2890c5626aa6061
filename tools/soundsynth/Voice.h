#pragma once
#include <cstdint>

#include "Buffer.h"

namespace soundsynth {

// Frequency of a MIDI note number (69 = A4 = 440 Hz).
double Midi(double note);

// Amplitude over a note's life: linear attack, exponential fall towards `sustain`
// while held (decay is the time constant), exponential release after it.
struct Envelope {
  double attack = 0.005;
  double decay = 0.2;
  double sustain = 0;
  double release = 0.08;

  double At(double t, double held) const;
  // Seconds after which the note is inaudible.
  double Length(double held) const;
};

// The `held` time of a struck sound, which only decays and is never released.
constexpr double kStruck = 1000;

enum class Wave { Sine, Triangle, Saw, Square };

// A pitched voice built from band-limited harmonics that roll off above `brightness`.
struct Tone {
  Wave wave = Wave::Sine;
  Envelope env;
  double brightness = 4000;  // Hz
  double glideFrom = 1;      // pitch starts at glideFrom times the note and settles
  double glideTime = 0.02;   // seconds (time constant)
  double vibrato = 0;        // depth in semitones
  double vibratoRate = 5.5;  // Hz
  double detuneCents = 0;    // when set: two voices, one either side, spread in stereo
};

void PlayTone(Buffer& out, double start, double held, double freq, float gain, float pan,
              const Tone& tone);

// A struck bell: slightly stretched partials, the higher ones ringing down sooner.
void PlayBell(Buffer& out, double start, double freq, float gain, float pan, double ring);

// Deterministic white noise (xorshift), so every build writes the same files.
class Noise {
 public:
  explicit Noise(uint32_t seed) : state_(seed ? seed : 1) {}
  float Next();

 private:
  uint32_t state_;
};

// Noise through a band (one-pole high- and low-pass), shaped by the envelope.
void PlayNoise(Buffer& out, double start, double held, float gain, float pan, double lowCut,
               double highCut, const Envelope& env, Noise& noise);

void Kick(Buffer& out, double start, float gain);
void Clap(Buffer& out, double start, float gain, Noise& noise);
void Hat(Buffer& out, double start, float gain, double ring, float pan, Noise& noise);

}  // namespace soundsynth
