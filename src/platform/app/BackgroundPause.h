#pragma once

namespace rw {

// Pauses the game while its window is out of focus, as a phone pauses an app sent to the
// background: time scale 0, OnApplicationPause(true) to every behaviour (the audio
// service then holds the mixer), and on return the time scale the game had set, and
// OnApplicationPause(false). Needs a current World.
class BackgroundPause {
 public:
  // Call with the window's focus every frame; acts only when it changes.
  void SetFocused(bool focused);
  bool paused() const { return paused_; }

 private:
  bool paused_ = false;
  float savedTimeScale_ = 1;
};

}  // namespace rw
