#include "platform/app/BackgroundPause.h"

#include "platform/core/World.h"
#include "platform/log/Log.h"
#include "platform/storage/Prefs.h"
#include "platform/time/Time.h"

namespace rw {

void BackgroundPause::SetFocused(bool focused) {
  if (focused != paused_) return;
  paused_ = !focused;
  if (paused_) {
    savedTimeScale_ = Time::timeScale();
    Time::SetTimeScale(0);
    // A phone may end a paused app without a word: what was set is on disk first.
    Prefs::WaitForWrites();
  } else {
    Time::SetTimeScale(savedTimeScale_);
  }
  Log::Info(paused_ ? "runway: paused while the window is in the background" : "runway: resumed");
  World::Current().SendApplicationPause(paused_);
}

}  // namespace rw
