#pragma once
#include "platform/app/AppPlugin.h"

class PlayerController;
namespace rw { class GameObject; }

// The --autoplay bot plays like a player, through the input path only: it taps the
// start panel's tap target, holds a finger down and steers (towards friendly fans,
// weaker rivals and good pick-ups, away from stronger rivals and bad pick-ups), lifts
// the finger when the outcome is shown, and taps the result panel's next (or the lose
// panel's restart) button.
class LevelAutoplay : public rw::AppPlugin {
 public:
  bool OnStart(const rw::AppOptions& options) override;
  void BeforeFrame(int frame) override;

  // The star's wanted offset across the runway (model local x) for what lies ahead.
  static float WantedOffset(const PlayerController& star);

 private:
  void Release();
  // Presses at the centre of a shown interface element and lifts the finger next frame.
  bool Tap(rw::GameObject* go);
  void Steer(PlayerController& star);

  bool enabled_ = false;
  float screenW_ = 450, screenH_ = 800;
  enum class Screen { None, Start, Play, Outcome };
  Screen screen_ = Screen::None;
  int waitFrames_ = 0;  // frames left on the current screen before the bot acts
  bool down_ = false;
  bool tapping_ = false;
  float fingerX_ = 0, tapX_ = 0, tapY_ = 0;
};
