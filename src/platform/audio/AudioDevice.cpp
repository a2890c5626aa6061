/*
 * One process-wide mixer is opened on demand and shared by all sounds. Play gives out increasing
 * tokens and records each under its channel, and later calls look the token up there, so a reused
 * channel no longer answers to its old sound. The mixer pointer is used only once Open has
 * succeeded.
 */
#include "platform/audio/AudioDevice.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

#include "platform/audio/MixerLibrary.h"
#include "platform/log/Log.h"

namespace rw {

namespace {

struct State {
  AudioDevice::Output output = AudioDevice::Output::Silent;
  bool open = false;
  bool failed = false;
  bool paused = false;
  uint64_t nextToken = 1;
  std::vector<uint64_t> owners;  // per mixer channel: the token that played last
};

// Never destroyed: clips cached in static stores are freed at exit and still ask it.
State& S() {
  static State& s = *new State;
  return s;
}

// Set only once Open succeeded: every call below that needs the mixer comes after it.
const MixerLibrary* mix = nullptr;

// The driver hint must be set before the audio subsystem starts, which is when SDL reads it. A
// failed attempt shuts the subsystem down again, so the next can start with another driver.
bool TryOpen(const MixerLibrary& lib, const char* driver) {
  if (driver) SDL_SetHint(SDL_HINT_AUDIODRIVER, driver);
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
  // No format changes allowed: SDL converts for the device, so every chunk has our format.
  if (lib.OpenAudioDevice(AudioDevice::kFrequency, AUDIO_S16SYS, AudioDevice::kChannels, 1024, nullptr, 0) != 0) {
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return false;
  }
  return true;
}

// Free channels hold 0, so callers must turn away a zero token before asking.
int ChannelOf(uint64_t token) {
  auto& owners = S().owners;
  for (size_t i = 0; i < owners.size(); ++i)
    if (owners[i] == token) return static_cast<int>(i);
  return -1;
}

// Maps 0..1 to the mixer's 0..128, so 0.5 becomes 64; values outside are clamped.
int Volume128(float v) { return static_cast<int>(std::lround(std::clamp(v, 0.0f, 1.0f) * MIX_MAX_VOLUME)); }

}  // namespace

void AudioDevice::SetOutput(Output output) {
  if (S().open && output != S().output) {
    Log::Warning("audio: the output is chosen before the first sound; keeping the current one");
    return;
  }
  S().output = output;
}

AudioDevice::Output AudioDevice::output() { return S().output; }
bool AudioDevice::isOpen() { return S().open; }

bool AudioDevice::Open() {
  State& s = S();
  if (s.open) return true;
  // Failure is remembered, so later calls neither retry nor log again.
  if (s.failed) return false;
  const MixerLibrary* lib = MixerLibrary::Get();
  if (!lib) {
    Log::Error("audio: no mixer; playing silently");
    s.failed = true;
    return false;
  }
  bool ok = false;
  if (s.output == Output::Speakers) {
    ok = TryOpen(*lib, nullptr);
    if (!ok) {
      Log::Info(std::string("audio: no sound device (") + SDL_GetError() + "); playing silently");
      // Recorded so that output() tells what is really in use.
      s.output = Output::Silent;
    }
  }
  if (!ok) ok = TryOpen(*lib, "dummy");
  if (!ok) {
    Log::Error(std::string("audio: cannot open the mixer: ") + SDL_GetError());
    s.failed = true;
    return false;
  }
  s.open = true;
  mix = lib;
  s.owners.assign(static_cast<size_t>(mix->AllocateChannels(32)), 0);
  return true;
}

// Clearing the owners makes every outstanding token stale, and nextToken is not reset, so old
// tokens cannot match sounds played after a reopening.
void AudioDevice::Close() {
  State& s = S();
  if (!s.open) return;
  mix->HaltChannel(-1);
  mix->CloseAudio();
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
  s.open = false;
  s.owners.clear();
}

uint64_t AudioDevice::Play(Mix_Chunk* chunk, bool loop, float volume) {
  State& s = S();
  if (!s.open || !chunk) return 0;
  int ch = mix->PlayChannel(-1, chunk, loop ? -1 : 0);
  if (ch < 0) {  // every channel busy: double them
    // Growing from 32 to 64, say, keeps the existing owners in place and marks the new channels
    // free.
    s.owners.resize(static_cast<size_t>(mix->AllocateChannels(static_cast<int>(s.owners.size()) * 2)), 0);
    ch = mix->PlayChannel(-1, chunk, loop ? -1 : 0);
  }
  if (ch < 0) {
    Log::Warning(std::string("audio: cannot play: ") + SDL_GetError());
    return 0;
  }
  mix->Volume(ch, Volume128(volume));
  // A channel started during a pause would otherwise sound at once, since the earlier pause
  // reached only the channels active then.
  if (s.paused) mix->Pause(ch);
  uint64_t token = s.nextToken++;
  s.owners[static_cast<size_t>(ch)] = token;
  return token;
}

void AudioDevice::Stop(uint64_t token) {
  if (!token) return;
  if (int ch = ChannelOf(token); ch >= 0) {
    mix->HaltChannel(ch);
    S().owners[static_cast<size_t>(ch)] = 0;
  }
}

void AudioDevice::SetVolume(uint64_t token, float volume) {
  if (!token) return;
  if (int ch = ChannelOf(token); ch >= 0) mix->Volume(ch, Volume128(volume));
}

// Matches by chunk rather than token, because one clip may be playing on several channels. Nothing
// is left to halt once the device is closed.
void AudioDevice::StopChunk(Mix_Chunk* chunk) {
  State& s = S();
  if (!s.open) return;
  for (size_t i = 0; i < s.owners.size(); ++i)
    if (mix->GetChunk(static_cast<int>(i)) == chunk) {
      mix->HaltChannel(static_cast<int>(i));
      s.owners[i] = 0;
    }
}

void AudioDevice::SetPaused(bool paused) {
  State& s = S();
  // Stored even while closed, so that Play can apply it after the mixer opens.
  s.paused = paused;
  if (!s.open) return;
  if (paused) mix->Pause(-1);
  else mix->Resume(-1);
}

}  // namespace rw
