// Audio: clips decoded from WAV or OGG, sources that play them with volume, pitch and
// loop, and the process's mixer output (speakers in a window, silent elsewhere), kept
// in step with the game's unscaled time.
// Depends on: core, resources (the clip loader), app (the output plug-in), time, log,
// SDL2_mixer.
// Does not: place sounds in 3D, stream music, or pause at time scale 0.
#pragma once
#include <vector>

#include "platform/core/World.h"

namespace rw {

class AudioSource;

// Advances every playing source by the frame's unscaled time (at the start of the
// frame) and keeps its channel's volume in step; while the application is paused the
// mixer holds and nothing advances.
class AudioSystem : public WorldService {
 public:
  AudioSystem();
  ~AudioSystem() override;
  static AudioSystem& Current() { return World::Current().Get<AudioSystem>(); }

  /// Not owned: a source adds itself on Play and removes itself on Stop or destruction.
  void Add(AudioSource* s);
  void Remove(AudioSource* s);
  int playingCount() const { return static_cast<int>(playing_.size()); }

 private:
  void Tick();
  int hook_ = 0;
  bool paused_ = false;
  std::vector<AudioSource*> playing_;
};

}  // namespace rw
