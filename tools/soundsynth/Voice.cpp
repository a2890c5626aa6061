/*
 * Synthesises voices and adds them frame by frame into the caller's buffer. Tones and bells are
 * sums of sine harmonics computed in PlaySingle, claps and hats are filtered noise from PlayNoise,
 * and the kick has its own loop. Envelope::Length decides how many frames a tone or noise voice
 * computes, and Envelope::At shapes them. A Noise generator is passed by reference and advances
 * with use, so reordering noise calls that share one changes the samples.
 */
#include "Voice.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace soundsynth {

namespace {

constexpr double kTwoPi = 2 * std::numbers::pi;
constexpr int kMaxHarmonics = 48;

int64_t FrameOf(double seconds) { return static_cast<int64_t>(std::llround(seconds * kRate)); }

// Weight of harmonic k of a wave (before the roll-off).
double HarmonicWeight(Wave w, int k) {
  switch (w) {
    case Wave::Sine:
      return k == 1 ? 1 : 0;
    case Wave::Saw:
      return 1.0 / k;
    case Wave::Square:
      return k % 2 ? 1.0 / k : 0;
    case Wave::Triangle:
      // Odd harmonics alternate in sign: 1, -1/9, 1/25 and so on.
      return k % 2 ? ((k / 2) % 2 ? -1.0 : 1.0) / (double(k) * k) : 0;
  }
  return 0;
}

void PlaySingle(Buffer& out, double start, double held, double freq, float gain, float pan,
                const Tone& tone) {
  const int64_t first = FrameOf(start);
  const int64_t count = FrameOf(tone.env.Length(held));
  double weights[kMaxHarmonics + 1];
  double norm = 0;
  int top = 1;  // harmonics above this are too faint to matter
  for (int k = 1; k <= kMaxHarmonics; ++k) {
    const double x = k * freq / tone.brightness;
    weights[k] = HarmonicWeight(tone.wave, k);
    norm += std::abs(weights[k]) / (1 + x * x);
    if (std::abs(weights[k]) / (1 + x * x) > 1e-3) top = k;
  }
  // Dividing by the summed weights keeps the wave within -1 to 1 at its settled pitch, before
  // envelope and gain. For a plain sine it cancels the roll-off, so brightness does not change the
  // level of a steady one. A zero sum gives silence, not a division by zero.
  norm = norm > 0 ? 1 / norm : 0;
  double rolled[kMaxHarmonics + 1];
  double rolledFor = -1;
  double phase = 0;
  for (int64_t i = 0; i < count; ++i) {
    const double t = double(i) / kRate;
    double f = freq;
    if (tone.glideFrom != 1)
      f *= 1 + (tone.glideFrom - 1) * std::exp(-t / std::max(tone.glideTime, 1e-4));
    if (tone.vibrato != 0)
      f *= std::pow(2.0, tone.vibrato * std::sin(kTwoPi * tone.vibratoRate * t) / 12);
    // Phase is accumulated rather than computed from t, so a changing pitch bends the wave without
    // jumps. Wrapping at a full turn is harmless because the harmonics are whole multiples.
    phase = std::fmod(phase + kTwoPi * f / kRate, kTwoPi);
    // A steady note fills the table once; glide and vibrato refill it as the pitch moves. The
    // initial -1 forces the first fill.
    if (f != rolledFor) {  // the roll-off moves with the pitch; nothing above 16 kHz
      const double step = f / tone.brightness;
      for (int k = 1; k <= top; ++k)
        rolled[k] = k * f < 16000 ? weights[k] / (1 + (k * step) * (k * step)) : 0;
      rolledFor = f;
    }
    // sin(k·phase) by the Chebyshev recurrence.
    const double c2 = 2 * std::cos(phase);
    // Starts from sin(0) and sin(phase); each next term is 2·cos(phase)·sin(k·phase) -
    // sin((k-1)·phase), so a frame needs one sine and one cosine however many harmonics it has.
    double prev = 0, cur = std::sin(phase), sum = 0;
    for (int k = 1; k <= top; ++k) {
      sum += cur * rolled[k];
      const double next = c2 * cur - prev;
      prev = cur;
      cur = next;
    }
    out.Add(first + i, static_cast<float>(sum * norm * tone.env.At(t, held) * gain), pan);
  }
}

}  // namespace

double Midi(double note) { return 440.0 * std::pow(2.0, (note - 69) / 12); }

double Envelope::At(double t, double held) const {
  auto level = [this](double x) {
    if (x < attack) return x / attack;
    return sustain + (1 - sustain) * std::exp(-(x - attack) / decay);
  };
  if (t < held) return level(t);
  // Release starts from the level actually reached, so a note let go early does not jump: with
  // attack 0.01 and held 0.005 it fades from 0.5.
  return level(held) * std::exp(-(t - held) / release);
}

double Envelope::Length(double held) const {
  // Sustained notes last until released; decaying ones may fall silent sooner.
  const double fallen = sustain > 0 ? held : std::min(held, attack + decay * 7);
  // Seven time constants bring an exponential below a thousandth. A struck envelope {0.001, 0.18,
  // 0, 0.05} gives 0.001 + 1.26 + 0.35 = 1.611 s, not 1000.
  return fallen + release * 7;
}

void PlayTone(Buffer& out, double start, double held, double freq, float gain, float pan,
              const Tone& tone) {
  if (tone.detuneCents == 0) return PlaySingle(out, start, held, freq, gain, pan, tone);
  // Six cents turns 440 Hz into about 441.5 and 438.5 Hz, which beat slowly against each other.
  // Half gain for each keeps the pair's peak within that of a single voice.
  const double spread = std::pow(2.0, tone.detuneCents / 1200);
  PlaySingle(out, start, held, freq * spread, gain * 0.5f, std::clamp(pan + 0.35f, -1.0f, 1.0f),
             tone);
  PlaySingle(out, start, held, freq / spread, gain * 0.5f, std::clamp(pan - 0.35f, -1.0f, 1.0f),
             tone);
}

void PlayBell(Buffer& out, double start, double freq, float gain, float pan, double ring) {
  static constexpr double kRatio[] = {1, 2.003, 3.01, 4.17, 5.43};
  static constexpr double kLevel[] = {1, 0.45, 0.25, 0.14, 0.08};
  for (int p = 0; p < 5; ++p) {
    // Ratios ascend, so once one partial passes 16 kHz the rest do too; PlaySingle would render
    // them as silence.
    if (freq * kRatio[p] > 16000) break;
    Tone partial;
    partial.env = {0.002, ring / (1 + 0.9 * p), 0, 0.05};
    PlaySingle(out, start, kStruck, freq * kRatio[p], gain * static_cast<float>(kLevel[p]), pan,
               partial);
  }
}

// Zero would be a fixed point of these shifts, but the constructor excludes it and a nonzero state
// never becomes zero. The result spans -1 to 1.
float Noise::Next() {
  state_ ^= state_ << 13;
  state_ ^= state_ >> 17;
  state_ ^= state_ << 5;
  return static_cast<float>(state_ / 2147483647.5 - 1);
}

void PlayNoise(Buffer& out, double start, double held, float gain, float pan, double lowCut,
               double highCut, const Envelope& env, Noise& noise) {
  const double aLow = 1 - std::exp(-kTwoPi * lowCut / kRate);
  const double aHigh = 1 - std::exp(-kTwoPi * highCut / kRate);
  double below = 0, band = 0;
  const int64_t first = FrameOf(start);
  const int64_t count = FrameOf(env.Length(held));
  for (int64_t i = 0; i < count; ++i) {
    const double x = noise.Next();
    // A low-pass at lowCut tracks the slow part; subtracting it leaves the highs, which the next
    // line smooths at highCut.
    below += aLow * (x - below);  // what lies under the band is taken away
    band += aHigh * ((x - below) - band);
    out.Add(first + i, static_cast<float>(band * env.At(double(i) / kRate, held) * gain), pan);
  }
}

void Kick(Buffer& out, double start, float gain) {
  const int64_t first = FrameOf(start);
  double phase = 0;
  for (int64_t i = 0; i < FrameOf(0.42); ++i) {
    const double t = double(i) / kRate;
    // The pitch drops from 178 Hz towards 48 Hz and passes about 96 Hz after 35 ms.
    const double f = 48 + 130 * std::exp(-t / 0.035);
    phase += kTwoPi * f / kRate;
    const double amp = std::exp(-t / 0.16) * std::min(1.0, t / 0.001);
    // A touch of the second harmonic keeps the kick audible on small speakers.
    out.Add(first + i,
            static_cast<float>((std::sin(phase) + 0.25 * std::sin(2 * phase)) * amp * gain));
  }
}

void Clap(Buffer& out, double start, float gain, Noise& noise) {
  for (int hit = 0; hit < 3; ++hit)
    PlayNoise(out, start + hit * 0.011, kStruck, gain * 0.6f, 0, 900, 3200,
              {0.001, 0.008, 0, 0.004}, noise);
  // The long tail starts together with the third short burst, at 2 × 0.011 s.
  PlayNoise(out, start + 0.022, kStruck, gain, 0, 800, 2800, {0.002, 0.11, 0, 0.03}, noise);
}

void Hat(Buffer& out, double start, float gain, double ring, float pan, Noise& noise) {
  PlayNoise(out, start, kStruck, gain, pan, 7000, 14000, {0.001, ring, 0, 0.01}, noise);
}

}  // namespace soundsynth
