#pragma once
#include <cstdint>
#include <memory>

#include "platform/audio/AudioClip.h"
#include "platform/core/Behaviour.h"

namespace rw {

// Plays a clip. Playback is kept in step with the game's unscaled time, so isPlaying
// turns false once the clip's length has passed (length / pitch), with speakers or
// silent output alike. Volume and mute apply while playing; pitch and loop take effect
// at the next Play. Disabling or deactivating the source stops it.
class AudioSource : public Behaviour {
 public:
  ~AudioSource() override;

  std::shared_ptr<AudioClip> clip;
  float volume = 1.0f;  // 0 to 1
  float pitch = 1.0f;   // playback speed, 0.05 to 3
  bool loop = false;
  bool mute = false;
  bool playOnAwake = true;  // play the clip whenever the source is enabled

  /// From the start, stopping any current play; does nothing without a clip or on an
  /// inactive or disabled source.
  void Play();
  void Stop();
  bool isPlaying() const { return playing_; }
  // Seconds into the clip.
  float time() const;

  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class AudioSystem;
  void Advance(float seconds);  // the audio system's step; stops at the clip's end

  bool playing_ = false;
  float elapsed_ = 0;      // real seconds since Play
  float playPitch_ = 1;    // pitch of the current play
  bool playLoop_ = false;  // loop flag of the current play
  uint64_t token_ = 0;     // mixer channel token
};

}  // namespace rw
