// Brings the --report record of the level in play up to date when the run ends, so a
// level still being played shows its charm and coins so far.
#include "platform/app/AppPlugin.h"
#include "shell/LevelManager.h"

namespace {

class LevelReportPlugin : public rw::AppPlugin {
 public:
  void OnEnd() override {
    if (LevelManager* lm = LevelManager::Ins.get()) lm->UpdateReport();
  }
};

[[maybe_unused]] const bool kRegistered =
    rw::AppPlugin::Register([] { return std::make_unique<LevelReportPlugin>(); });

}  // namespace
