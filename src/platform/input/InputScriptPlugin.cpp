// Replays the --input script: loaded before the boot scene so its first frames count.
#include "platform/app/AppPlugin.h"
#include "platform/input/InputSystem.h"
#include "platform/log/Log.h"

namespace rw {

namespace {

class InputScriptPlugin : public AppPlugin {
 public:
  bool OnStart(const AppOptions& options) override {
    if (options.inputFile.empty()) return true;
    // An unreadable script stops the run (LoadScript has said why): a scripted run
    // without its script would prove nothing.
    active_ = InputSystem::Current().LoadScript(options.inputFile);
    return active_;
  }
  void OnEnd() override {
    if (active_ && !InputSystem::Current().scriptFinished())
      Log::Info("input script: the run ended before the script's last touch");
  }

 private:
  bool active_ = false;
};

[[maybe_unused]] const bool kRegistered =
    AppPlugin::Register([] { return std::make_unique<InputScriptPlugin>(); });

}  // namespace

}  // namespace rw
