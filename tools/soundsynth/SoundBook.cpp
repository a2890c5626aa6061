/*
 * Builds the sound effects from fixed recipes and lists them by name next to the music. A recipe
 * mixes voices into its own buffer at start times given in seconds, calls Master once the last
 * voice is in, and returns the buffer. Noise generators are local with fixed seeds, so a sound
 * comes out the same whatever was rendered before it. The table holds function pointers, so
 * nothing is synthesised until a caller invokes an entry's render.
 */
#include "SoundBook.h"

#include "MusicTrack.h"
#include "Voice.h"

namespace soundsynth {

namespace {

// A soft, short click for buttons.
Buffer Tap() {
  Buffer out(0.08, false);
  Noise noise(11);
  Tone click;
  // The pitch starts at 1.6 times 1400 Hz, which is 2240 Hz, and drops with a 4 ms time constant,
  // giving the tone a percussive front.
  click.glideFrom = 1.6;
  click.glideTime = 0.004;
  click.env = {0.0005, 0.012, 0, 0.005};
  PlayTone(out, 0, kStruck, 1400, 0.7f, 0, click);
  PlayNoise(out, 0, kStruck, 0.25f, 0, 2000, 6000, {0.0005, 0.004, 0, 0.002}, noise);
  out.Master(1, 0.5f);
  return out;
}

// A bright rising two-note chime.
Buffer PickupGood() {
  Buffer out(0.8, false);
  PlayBell(out, 0, Midi(88), 0.6f, -0.15f, 0.22);
  PlayBell(out, 0.07, Midi(95), 0.7f, 0.15f, 0.3);
  // A quieter third strike an octave above the first (88 + 12 = 100) adds sparkle without reading
  // as another note.
  PlayBell(out, 0.14, Midi(100), 0.25f, 0, 0.25);
  out.Master(1.1f, 0.85f);
  return out;
}

// A dull, falling "wah-wah".
Buffer PickupBad() {
  Buffer out(0.5, false);
  Noise noise(23);
  Tone buzz;
  buzz.wave = Wave::Square;
  buzz.brightness = 450;
  buzz.vibrato = 0.25;
  buzz.vibratoRate = 9;
  buzz.env = {0.01, 0.25, 0.45, 0.07};
  PlayTone(out, 0, 0.12, Midi(51), 0.7f, 0, buzz);
  // Set after the first note so that only the second one slides, starting 6 percent sharp, about a
  // semitone, and sinking to its pitch.
  buzz.glideFrom = 1.06;
  buzz.glideTime = 0.08;
  PlayTone(out, 0.15, 0.2, Midi(45), 0.8f, 0, buzz);
  PlayNoise(out, 0, kStruck, 0.3f, 0, 60, 500, {0.002, 0.05, 0, 0.02}, noise);
  out.Master(1.2f, 0.75f);
  return out;
}

// A quick glittering arpeggio over a shimmer.
Buffer FanWin() {
  Buffer out(1.0, false);
  Noise noise(37);
  constexpr int kNotes[] = {84, 88, 91, 96, 100};
  // Strikes come 45 ms apart, the last at 0.18 s, and alternate between the two sides.
  for (int i = 0; i < 5; ++i)
    PlayBell(out, i * 0.045, Midi(kNotes[i]), 0.5f, i % 2 ? 0.4f : -0.4f, 0.35);
  PlayNoise(out, 0.05, 0.15, 0.08f, 0, 6000, 12000, {0.08, 0.2, 0.5, 0.2}, noise);
  out.Master(1.1f, 0.85f);
  return out;
}

// A low thud with a falling groan.
Buffer FanLose() {
  Buffer out(0.6, false);
  Noise noise(41);
  Kick(out, 0, 0.9f);
  PlayNoise(out, 0, kStruck, 0.5f, 0, 80, 600, {0.001, 0.06, 0, 0.02}, noise);
  Tone groan;
  groan.wave = Wave::Triangle;
  groan.brightness = 600;
  // Note 43 is about 98 Hz, so the groan starts near 147 Hz and falls from there.
  groan.glideFrom = 1.5;
  groan.glideTime = 0.12;
  groan.env = {0.01, 0.2, 0.5, 0.08};
  PlayTone(out, 0.02, 0.22, Midi(43), 0.45f, 0, groan);
  out.Master(1.3f, 0.85f);
  return out;
}

// A metallic two-note clink.
Buffer Coin() {
  Buffer out(0.6, false);
  Tone blip;
  blip.wave = Wave::Square;
  blip.brightness = 5000;
  blip.env = {0.001, 0.05, 0.6, 0.02};
  PlayTone(out, 0, 0.06, Midi(83), 0.3f, 0, blip);
  // The sustain has to be 0 before kStruck is used: with the earlier 0.6, Envelope::Length would
  // return more than 1000 seconds and the voice would be computed for that long.
  blip.env = {0.001, 0.18, 0, 0.05};
  PlayTone(out, 0.065, kStruck, Midi(88), 0.3f, 0, blip);
  PlayBell(out, 0.065, Midi(88), 0.5f, 0, 0.3);
  out.Master(1, 0.8f);
  return out;
}

// A brass fanfare that lands on a held C major chord with a cymbal swell.
Buffer Win() {
  Buffer out(2.4, false);
  Noise noise(53);
  Tone brass;
  brass.wave = Wave::Saw;
  brass.brightness = 1800;
  brass.detuneCents = 6;
  brass.vibrato = 0.06;
  brass.env = {0.02, 0.3, 0.7, 0.12};
  constexpr struct {
    double at, held;
    int midi;
  } kLine[] = {{0, 0.1, 67},     {0.13, 0.1, 72}, {0.26, 0.1, 76},
               {0.39, 0.28, 79}, {0.7, 0.1, 76},  {0.83, 1.0, 79}};
  for (auto n : kLine) PlayTone(out, n.at, n.held, Midi(n.midi), 0.5f, 0, brass);
  // The chord sits under the last melody note, with the same start and hold. Notes 60, 64 and 67
  // are panned to -0.4, 0 and 0.3.
  for (int midi : {60, 64, 67})
    PlayTone(out, 0.83, 1.0, Midi(midi), 0.25f, (midi - 64) * 0.1f, brass);
  // The kicks share their times with the first, fourth and last melody notes; keep them in step
  // with kLine.
  for (double t : {0.0, 0.39, 0.83}) Kick(out, t, 0.5f);
  PlayNoise(out, 0.83, 0.2, 0.2f, 0, 5000, 12000, {0.01, 0.5, 0.3, 0.6}, noise);
  for (int i = 0; i < 4; ++i)
    PlayBell(out, 0.9 + i * 0.06, Midi(84 + 4 * i), 0.15f, i % 2 ? 0.5f : -0.5f, 0.4);
  out.Master(1.2f, 0.85f);
  return out;
}

// A falling trombone "wah wah wah waaah".
Buffer Lose() {
  Buffer out(2.2, false);
  Tone horn;
  horn.wave = Wave::Saw;
  horn.brightness = 1000;
  horn.env = {0.03, 0.25, 0.65, 0.1};
  constexpr struct {
    double at, held;
    int midi;
  } kLine[] = {{0, 0.25, 55}, {0.32, 0.25, 54}, {0.64, 0.25, 53}};
  for (auto n : kLine) PlayTone(out, n.at, n.held, Midi(n.midi), 0.6f, 0, horn);
  // Vibrato is switched on only now, so the three short notes stay steady and the long last one
  // wobbles.
  horn.vibrato = 0.3;
  horn.vibratoRate = 6;
  PlayTone(out, 0.96, 0.9, Midi(52), 0.6f, 0, horn);
  Tone low;
  low.wave = Wave::Triangle;
  low.env = {0.05, 0.4, 0.6, 0.2};
  for (int midi : {40, 47}) PlayTone(out, 0.96, 0.9, Midi(midi), 0.25f, 0, low);
  out.Master(1.2f, 0.8f);
  return out;
}

// A camera shutter double click with the flash's faint whine.
Buffer Flash() {
  Buffer out(0.3, false);
  Noise noise(67);
  // Both clicks draw from one generator, so the second continues the random sequence instead of
  // repeating the first.
  for (double t : {0.0, 0.045})
    PlayNoise(out, t, kStruck, t == 0 ? 0.9f : 0.6f, 0, 1800, 8000, {0.0005, 0.004, 0, 0.002},
              noise);
  Tone whine;
  whine.glideFrom = 0.6;
  whine.glideTime = 0.05;
  whine.env = {0.002, 0.07, 0, 0.02};
  PlayTone(out, 0.005, kStruck, 5200, 0.12f, 0, whine);
  out.Master(1, 0.7f);
  return out;
}

}  // namespace

const std::vector<SoundBook::Entry>& SoundBook::All() {
  // Built on the first call and kept for the life of the program, so the returned reference stays
  // valid. Names must be unique, because main turns them into file names and a repeated one would
  // overwrite the earlier file.
  static const std::vector<Entry> kAll = {
      {"bgm_runway", &MusicTrack::Render},
      {"tap", &Tap},
      {"pickup_good", &PickupGood},
      {"pickup_bad", &PickupBad},
      {"fan_win", &FanWin},
      {"fan_lose", &FanLose},
      {"coin", &Coin},
      {"win", &Win},
      {"lose", &Lose},
      {"flash", &Flash},
  };
  return kAll;
}

}  // namespace soundsynth
