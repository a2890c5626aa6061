/*
 * Loads the input script named in the options at start and, at the end, reports a loaded script
 * that still had entries to play.
 */
#include "platform/input/InputScriptPlugin.h"

#include "platform/input/InputSystem.h"
#include "platform/log/Log.h"

namespace rw {

bool InputScriptPlugin::OnStart(const AppOptions& options) {
  if (options.inputFile.empty()) return true;
  active_ = InputSystem::Current().LoadScript(options.inputFile);
  return active_;
}

void InputScriptPlugin::OnEnd() {
  if (active_ && !InputSystem::Current().scriptFinished())
    Log::Info("input script: the run ended before the script's last touch");
}

}  // namespace rw
