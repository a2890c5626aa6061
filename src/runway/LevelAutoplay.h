#pragma once
#include "platform/app/AppPlugin.h"

class PlayerController;

// The --autoplay bot: starts the level the way the start button does, holds a finger
// down and steers through the same input path as a player (towards friendly fans,
// weaker rivals and good pick-ups, away from stronger rivals and bad pick-ups), lifts
// the finger when the outcome is shown, and goes on the way the result panel's next
// (or the lose panel's restart) button does.
class LevelAutoplay : public rw::AppPlugin {
 public:
  bool OnStart(const rw::AppOptions& options) override;
  void BeforeFrame(int frame) override;

  // The star's wanted offset across the runway (model local x) for what lies ahead.
  static float WantedOffset(const PlayerController& star);

 private:
  void Release();

  bool enabled_ = false;
  float screenW_ = 450, screenH_ = 800;
  bool down_ = false;
  float fingerX_ = 0;
  int waitFrames_ = 0;
  const void* level_ = nullptr;  // identity of the star the bot is playing
};
