#pragma once
#include "platform/app/AppPlugin.h"

namespace rw {

// A window run plays through the speakers; offscreen and headless runs stay silent.
class AudioOutputPlugin : public AppPlugin {
 public:
  bool OnStart(const AppOptions& options) override;
  void OnEnd() override;
};

}  // namespace rw
