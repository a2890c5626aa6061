#pragma once
#include <cstdint>
#include <string>
#include <vector>

struct Mix_Chunk;

namespace rw {

// The process's SDL2_mixer output. Silent (the default, for headless, offscreen and
// tests) mixes into SDL's dummy driver, so clips decode and play exactly as with
// speakers but nobody hears them; Speakers falls back to silent, with one info line,
// when the machine has no sound device. Every clip is converted to one format: 16-bit
// stereo at kFrequency.
class AudioDevice {
 public:
  enum class Output { Silent, Speakers };
  static constexpr int kFrequency = 44100;
  static constexpr int kChannels = 2;

  // Takes effect when the mixer opens (at the first clip load); later calls are logged.
  static void SetOutput(Output output);
  static Output output();
  // Opens the mixer on first use; false (logged once) when even silent output fails.
  static bool Open();
  static bool isOpen();
  static void Close();

  // Plays the chunk on a free mixer channel (looping forever when loop) and returns a
  // token for the calls below, or 0 when nothing could play. A token goes stale once
  // its channel plays something else.
  static uint64_t Play(Mix_Chunk* chunk, bool loop, float volume);
  /// A stale or zero token is ignored.
  static void Stop(uint64_t token);
  static void SetVolume(uint64_t token, float volume);
  // Halts every channel still playing the chunk (before its memory goes).
  static void StopChunk(Mix_Chunk* chunk);
  // Holds every channel where it is (also those started while held), or lets them go on.
  static void SetPaused(bool paused);
};

}  // namespace rw
