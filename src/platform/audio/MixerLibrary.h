// MixerLibrary: the SDL_mixer functions the audio device and clips use, taken from the
// library opened late (LateLibrary), so that its codecs load off the start-up path.
// Depends on: core (LateLibrary).
#pragma once
#include <SDL_mixer.h>

namespace rw {

struct MixerLibrary {
  decltype(&Mix_OpenAudioDevice) OpenAudioDevice;
  decltype(&Mix_CloseAudio) CloseAudio;
  decltype(&Mix_AllocateChannels) AllocateChannels;
  decltype(&Mix_LoadWAV_RW) LoadWAV_RW;
  decltype(&Mix_QuickLoad_RAW) QuickLoad_RAW;
  decltype(&Mix_FreeChunk) FreeChunk;
  decltype(&Mix_PlayChannel) PlayChannel;
  decltype(&Mix_HaltChannel) HaltChannel;
  decltype(&Mix_Volume) Volume;
  decltype(&Mix_Pause) Pause;
  decltype(&Mix_Resume) Resume;
  decltype(&Mix_GetChunk) GetChunk;

  // Starts opening the library on its own thread.
  static void Preload();
  // The functions, waiting for the opening; null (logged once) when the library or one
  // of them is missing, and the game then plays silently.
  static const MixerLibrary* Get();
};

}  // namespace rw
