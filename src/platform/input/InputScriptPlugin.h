#pragma once
#include "platform/app/AppPlugin.h"

namespace rw {

// Replays the --input script: loaded before the boot scene so its first frames count.
class InputScriptPlugin : public AppPlugin {
 public:
  /// False (the run stops) when a given script cannot be read: a scripted run without
  /// its script would prove nothing. LoadScript has said why.
  bool OnStart(const AppOptions& options) override;
  void OnEnd() override;

 private:
  bool active_ = false;
};

}  // namespace rw
