/*
 * Binds the mixer's functions by name from a library opened at run time and hands them out as one
 * table of pointers, which callers must check for null.
 */
#include "platform/audio/MixerLibrary.h"

#include <utility>

#include "platform/core/LateLibrary.h"

namespace rw {

namespace {

// Made at start-up, so that LateLibrary::OpenAll finds it; opened when first asked.
LateLibrary library("libSDL2_mixer-2.0.so.0");

}  // namespace

void MixerLibrary::Preload() { library.Preload(); }

const MixerLibrary* MixerLibrary::Get() {
  // The static initialiser runs once, even with several threads calling, and its result is kept:
  // after a failed binding every later call returns null without trying again.
  static const MixerLibrary* const table = []() -> const MixerLibrary* {
    static MixerLibrary t{};
    const bool ok = library.Bind(
        std::pair{"Mix_OpenAudioDevice", &t.OpenAudioDevice}, std::pair{"Mix_CloseAudio", &t.CloseAudio},
        std::pair{"Mix_AllocateChannels", &t.AllocateChannels}, std::pair{"Mix_LoadWAV_RW", &t.LoadWAV_RW},
        std::pair{"Mix_QuickLoad_RAW", &t.QuickLoad_RAW}, std::pair{"Mix_FreeChunk", &t.FreeChunk},
        std::pair{"Mix_PlayChannel", &t.PlayChannel}, std::pair{"Mix_HaltChannel", &t.HaltChannel},
        std::pair{"Mix_Volume", &t.Volume}, std::pair{"Mix_Pause", &t.Pause}, std::pair{"Mix_Resume", &t.Resume},
        std::pair{"Mix_GetChunk", &t.GetChunk});
    return ok ? &t : nullptr;
  }();
  return table;
}

}  // namespace rw
