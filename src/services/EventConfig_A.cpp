/*
 * Both calls pass the callback to the inherited ConfigEvent and return this for chaining; without
 * a_Event they bind nothing.
 */
#include "services/EventConfig_A.h"

EventConfig_A* EventConfig_A::OnStart(ClipEventCallback callback) {
  if (!a_Event) return nullptr;
  ConfigEvent(0, std::move(callback));
  return this;
}

EventConfig_A* EventConfig_A::OnCompleted(ClipEventCallback callback) {
  if (!a_Event) return nullptr;
  ConfigEvent(a_Event->totalFrames, std::move(callback));
  return this;
}
