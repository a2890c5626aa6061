#pragma once
#include <any>
#include <memory>
#include <string>
#include <string_view>

#include "services/EventInfo.h"

// What game code gets back from EventExtension::SetTarget: attaches callbacks to frames of
// one (animator, clip) pair. Every operation does nothing when the clip was not found.
class BaseEventConfig {
 public:
  virtual ~BaseEventConfig() = default;

  int keyFrame = -1;
  std::shared_ptr<EventInfo> a_Event;  // empty when the clip was not found
  rw::Ref<rw::Animator> animator;

  void ConfigEvent(int frame, ClipEventCallback callback);
  // Sets the parameters of the clip event of keyFrame, then ResignEvent.
  rw::Animator* SetParms(const std::string& stringParm, int intParm, float floatParm, std::any objectParm);
  // Writes this pair's hook events back into the clip in place of the hooks at their
  // times, and re-binds; the clip's other events stay.
  void ResignEvent();

  // Pass-through setters for chaining.
  rw::Animator* SetBool(std::string_view name, bool value);
  rw::Animator* SetBool(int id, bool value);
  rw::Animator* SetFloat(std::string_view name, float value);
  rw::Animator* SetFloat(int id, float value);
  rw::Animator* SetFloat(std::string_view name, float value, float dampTime, float deltaTime);
  rw::Animator* SetFloat(int id, float value, float dampTime, float deltaTime);
  rw::Animator* SetTrigger(std::string_view name);
  rw::Animator* SetTrigger(int id);
};
