/*
 * Plays a clip on a mixer channel while keeping its own clock. Play starts the channel and joins
 * the AudioSystem, which then calls Advance each frame until the clip's length has passed or Stop
 * is called. The clock, not the mixer, decides when playback is over.
 */
#include "platform/audio/AudioSource.h"

#include <cmath>

#include "platform/audio/AudioDevice.h"
#include "platform/audio/AudioSystem.h"
#include "platform/serialize/TypeRegistry.h"

namespace rw {

RW_COMPONENT(AudioSource, Behaviour, f) {
  f.Field("clip", &AudioSource::clip)
      .Field("volume", &AudioSource::volume)
      .Field("pitch", &AudioSource::pitch)
      .Field("loop", &AudioSource::loop)
      .Field("mute", &AudioSource::mute)
      .Field("playOnAwake", &AudioSource::playOnAwake);
}

AudioSource::~AudioSource() {
  AudioDevice::Stop(token_);
  // The source can outlive the world or its audio system, so both are checked before it leaves the
  // list.
  if (playing_ && World::HasCurrent())
    if (auto* s = World::Current().Find<AudioSystem>()) s->Remove(this);
}

void AudioSource::Play() {
  Stop();
  // Without a clip, or on an inactive object, there is nothing to hear.
  if (!clip || clip->samples() == 0 || !isActiveAndEnabled()) return;
  playPitch_ = AudioClip::ClampPitch(pitch);
  playLoop_ = loop;
  elapsed_ = 0;
  playing_ = true;
  // The token may be 0 when no channel could play; the source still counts as playing and runs its
  // time.
  token_ = AudioDevice::Play(clip->ChunkFor(playPitch_), playLoop_, mute ? 0.0f : volume);
  AudioSystem::Current().Add(this);
}

void AudioSource::Stop() {
  AudioDevice::Stop(token_);
  token_ = 0;
  if (!playing_) return;
  playing_ = false;
  AudioSystem::Current().Remove(this);
}

float AudioSource::time() const {
  if (!playing_ || !clip) return 0;
  // Real time times pitch is the place in the clip: 1.5 s at pitch 2 is 3 s in, which a looping 2
  // s clip reports as 1.
  float t = elapsed_ * playPitch_;
  return playLoop_ ? std::fmod(t, clip->length()) : std::min(t, clip->length());
}

void AudioSource::Advance(float seconds) {
  elapsed_ += seconds;
  // A 3 s clip at pitch 2 ends after 1.5 s; one that isn't looping also ends when its clip is
  // taken away.
  if (!playLoop_ && (!clip || elapsed_ * playPitch_ >= clip->length())) {
    Stop();
    return;
  }
  AudioDevice::SetVolume(token_, mute ? 0.0f : volume);
}

void AudioSource::OnEnable() {
  if (playOnAwake && clip) Play();
}

void AudioSource::OnDisable() { Stop(); }

}  // namespace rw
