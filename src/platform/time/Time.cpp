/*
 * Advances the shared frame clock and lends deltaTime the fixed step's length between
 * BeginFixedStep and EndFixedStep.
 */
#include "platform/time/Time.h"

#include <algorithm>

namespace rw {

void Time::Reset() { s_ = State{}; }

void Time::Advance(float realDelta) {
  // A 0.5 s frame at timeScale 2 adds 0.3333 to unscaledTime, 0.6666 to time and 0.5 to realtime.
  s_.unscaledDeltaTime = std::min(std::max(realDelta, 0.0f), kMaxDeltaTime);
  s_.deltaTime = s_.unscaledDeltaTime * s_.timeScale;
  s_.time += s_.deltaTime;
  s_.unscaledTime += s_.unscaledDeltaTime;
  s_.realtime += std::max(realDelta, 0.0f);
}

void Time::BeginFixedStep() {
  s_.inFixedStep = true;
  // There is one save slot, so each step must end before the next begins, or the frame's own delta
  // is lost.
  s_.savedDelta = s_.deltaTime;
  s_.deltaTime = s_.fixedDeltaTime;
  s_.fixedTime += s_.fixedDeltaTime;
}

void Time::EndFixedStep() {
  s_.inFixedStep = false;
  s_.deltaTime = s_.savedDelta;
}

}  // namespace rw
