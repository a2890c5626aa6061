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
