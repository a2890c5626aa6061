#pragma once
#include <nlohmann/json.hpp>

#include "platform/app/AppPlugin.h"

// --record FILE: the touches the game saw in each frame (from the screen, an input
// script or the bot), written when the run ends in the --input format, so that the
// same seed and --fixed-dt replay the run frame by frame.
class InputRecorder : public rw::AppPlugin {
 public:
  bool OnStart(const rw::AppOptions& options) override;
  void AfterFrame(int frame) override;
  void OnEnd() override;

 private:
  std::string file_;
  nlohmann::json touches_ = nlohmann::json::array();
};
