/*
 * Renders an eight-bar loop by letting each part add its notes to one shared buffer, bar by bar.
 * Each part turns a bar number into seconds and takes its pitches from the chord or melody tables;
 * the chords repeat every four bars. Mastering comes last, since it scales the peak of the
 * complete mix.
 */
#include "MusicTrack.h"

#include <array>

#include "Voice.h"

namespace soundsynth {

namespace {

constexpr double kBeat = 0.5;  // 120 beats a minute
constexpr double kBar = 4 * kBeat;
constexpr double kEighth = kBeat / 2;
constexpr int kBars = 8;

struct Chord {
  int bass;                  // MIDI note
  std::array<int, 3> tones;  // MIDI notes, close voicing around middle C
};
// Am - F - C - G, twice.
constexpr std::array<Chord, 4> kChords = {
    {{45, {57, 60, 64}}, {41, {57, 60, 65}}, {48, {55, 60, 64}}, {43, {55, 59, 62}}}};

struct Note {
  double beat, beats;  // start and length within the bar
  int midi;
};
// The lead over bars 5 to 8.
const std::array<std::vector<Note>, 4> kMelody = {{
    {{0, 1, 76}, {1, 0.5, 81}, {1.5, 0.5, 79}, {2, 1, 76}, {3, 0.5, 72}, {3.5, 0.5, 74}},
    {{0, 1, 72}, {1, 1, 69}, {2, 0.5, 72}, {2.5, 0.5, 74}, {3, 1, 77}},
    {{0, 1.5, 76}, {1.5, 0.5, 79}, {2, 0.5, 76}, {2.5, 0.5, 74}, {3, 1, 72}},
    {{0, 1, 74}, {1, 0.5, 71}, {1.5, 0.5, 74}, {2, 2, 79}},
}};

// Kicks fall on all four beats, claps on the second and fourth, and the main hats halfway between
// beats.
void Drums(Buffer& out, int bar, Noise& noise) {
  const double t0 = bar * kBar;
  for (int beat = 0; beat < 4; ++beat) {
    Kick(out, t0 + beat * kBeat, 0.6f);
    if (beat % 2) Clap(out, t0 + beat * kBeat, 0.38f, noise);
  }
  for (int e = 1; e < 8; e += 2) Hat(out, t0 + e * kEighth, 0.26f, 0.03, 0.25f, noise);
  if (bar >= 4)  // a busier second half: quiet sixteenth ghost notes
    for (int e = 0; e < 8; ++e)
      Hat(out, t0 + e * kEighth + kEighth / 2, 0.07f, 0.015, -0.25f, noise);
  if (bar % 4 == 3)
    Hat(out, t0 + 7 * kEighth, 0.16f, 0.14, 0, noise);  // open hat into the next phrase
}

void Bass(Buffer& out, int bar, const Chord& c) {
  Tone bass;
  bass.wave = Wave::Saw;
  bass.brightness = 700;
  bass.env = {0.004, 0.16, 0.35, 0.05};
  const double t0 = bar * kBar;
  for (int e = 1; e < 8; e += 2) {
    // In every fourth bar the last note rises a fifth: over the G chord, 43 becomes 50.
    const int note = (bar % 4 == 3 && e == 7) ? c.bass + 7 : c.bass;
    PlayTone(out, t0 + e * kEighth, 0.17, Midi(note), 0.36f, 0, bass);
  }
  PlayTone(out, t0, 0.1, Midi(c.bass + 12), 0.22f, 0, bass);  // the down-beat pick-up
}

void Harmony(Buffer& out, int bar, const Chord& c) {
  const double t0 = bar * kBar;
  Tone pad;
  pad.wave = Wave::Triangle;
  pad.brightness = 1500;
  pad.detuneCents = 7;
  pad.env = {0.25, 0.6, 0.75, 0.35};
  Tone stab;
  stab.wave = Wave::Saw;
  stab.brightness = 2300;
  stab.detuneCents = 9;
  stab.env = {0.004, 0.22, 0.3, 0.1};
  // Pairs of the eighth to start on and the seconds to hold. The stabs begin 0, 0.75 and 1.5
  // seconds into the bar, and the last is released at 1.86, before the bar ends at 2.
  constexpr std::array<std::pair<int, double>, 3> kStabs = {{{0, 0.3}, {3, 0.18}, {6, 0.36}}};
  for (int i = 0; i < 3; ++i) {
    // Spreads the three chord tones over -0.3, 0 and 0.3.
    const float pan = (i - 1) * 0.3f;
    PlayTone(out, t0, kBar - 0.3, Midi(c.tones[i]), 0.09f, pan, pad);
    for (auto [eighth, held] : kStabs)
      PlayTone(out, t0 + eighth * kEighth, held, Midi(c.tones[i]), 0.26f, pan, stab);
  }
}

void Arpeggio(Buffer& out, int bar, const Chord& c) {
  // Indices into the chord's three tones, so values must stay within 0 to 2. Over A minor the bar
  // starts 69, 72, 76, an octave above the chord.
  constexpr std::array<int, 8> kOrder = {0, 1, 2, 1, 0, 2, 1, 2};
  for (int e = 0; e < 8; ++e)
    PlayBell(out, bar * kBar + e * kEighth, Midi(c.tones[kOrder[e]] + 12), 0.13f,
             e % 2 ? 0.4f : -0.4f, 0.18);
}

void Lead(Buffer& out, int bar, const std::vector<Note>& notes) {
  Tone lead;
  lead.wave = Wave::Square;
  lead.brightness = 2600;
  lead.vibrato = 0.08;
  lead.env = {0.006, 0.2, 0.4, 0.12};
  for (const Note& n : notes) {
    // Beat 1.5 of bar index 4 starts at 8 + 0.75 = 8.75 seconds. Holding only 85% of the written
    // length separates the notes.
    const double start = bar * kBar + n.beat * kBeat;
    PlayTone(out, start, n.beats * kBeat * 0.85, Midi(n.midi), 0.38f, 0.1f, lead);
    PlayBell(out, start, Midi(n.midi + 12), 0.08f, -0.1f, 0.2);
  }
}

}  // namespace

Buffer MusicTrack::Render() {
  // Sixteen seconds, made as a loop so that notes ringing past the end carry on at the start.
  Buffer out(kBars * kBar, true);
  Noise noise(0x52554e57);
  for (int bar = 0; bar < kBars; ++bar) {
    const Chord& c = kChords[bar % 4];
    Drums(out, bar, noise);
    Bass(out, bar, c);
    Harmony(out, bar, c);
    // `kMelody` has four entries, for bar indices 4 to 7. Raising `kBars` would read past them.
    if (bar < 4)
      Arpeggio(out, bar, c);
    else
      Lead(out, bar, kMelody[bar - 4]);
  }
  out.Master(1.3f, 0.85f);
  return out;
}

}  // namespace soundsynth
