#pragma once
#include "platform/app/AppPlugin.h"
#include "platform/canvas/EventSystem.h"

namespace rw {

// Every run of the executable routes UI events from its first frame.
class EventSystemPlugin : public AppPlugin {
 public:
  bool OnStart(const AppOptions&) override {
    EventSystem::current();
    return true;
  }
};

}  // namespace rw
