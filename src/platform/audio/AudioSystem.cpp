#include "platform/audio/AudioSystem.h"

#include <algorithm>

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
  float dt = Time::unscaledDeltaTime();
  // A source that ends leaves the list: walk a copy.
  std::vector<AudioSource*> now = playing_;
  for (AudioSource* s : now)
    if (std::find(playing_.begin(), playing_.end(), s) != playing_.end()) s->Advance(dt);
}

}  // namespace rw
