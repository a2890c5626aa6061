#pragma once
#include <memory>
#include <string>

#include "services/EventConfig_A.h"
#include "services/EventConfig_B.h"

// Binds callbacks to frames of an animator's clips, without editing the clip files:
//   EventExtension::SetTarget(animator, "主角走")->OnStart(callback);
class EventExtension {
 public:
  static std::shared_ptr<EventConfig_A> SetTarget(rw::Animator* animator, const std::string& clipName);
  static std::shared_ptr<EventConfig_B> SetTarget(rw::Animator* animator, const std::string& clipName, int frame);
  // The current 1-based frame of layer 0's current clip (0 without a clip).
  static int GetFrame(rw::Animator* animator);
};
