#include "platform/audio/AudioSystem.h"

#include <algorithm>

#include "platform/audio/AudioDevice.h"
#include "platform/audio/AudioSource.h"
#include "platform/time/Time.h"

namespace rw {

AudioSystem::AudioSystem() {
  hook_ = World::Current().AddHook(FramePhase::Async, [this] { Tick(); });
}

AudioSystem::~AudioSystem() {
  if (World::HasCurrent()) World::Current().RemoveHook(hook_);
}

void AudioSystem::Add(AudioSource* s) {
  if (std::find(playing_.begin(), playing_.end(), s) == playing_.end()) playing_.push_back(s);
}

void AudioSystem::Remove(AudioSource* s) { std::erase(playing_, s); }

void AudioSystem::Tick() {
  // A paused application is silent: its channels hold, and its sources keep their place.
  const bool paused = World::Current().applicationPaused();
  if (paused != paused_) {
    paused_ = paused;
    AudioDevice::SetPaused(paused);
  }
  if (paused_) return;
  float dt = Time::unscaledDeltaTime();
  // A source that ends leaves the list: walk a copy.
  std::vector<AudioSource*> now = playing_;
  for (AudioSource* s : now)
    if (std::find(playing_.begin(), playing_.end(), s) != playing_.end()) s->Advance(dt);
}

}  // namespace rw
