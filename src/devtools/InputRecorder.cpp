/*
 * Collects touch changes frame by frame in a JSON array and writes them in one go at the end of
 * the run. An empty file name switches the recorder off, and both later hooks test for it. Nothing
 * reaches the disk before OnEnd.
 */
#include "devtools/InputRecorder.h"

#include <cmath>

#include "platform/input/InputSystem.h"
#include "platform/log/Log.h"
#include "toolkit/FileHelper.h"

using namespace rw;

namespace {
// Null means the phase is not recorded; AfterFrame skips such touches.
const char* PhaseName(TouchPhase phase) {
  switch (phase) {
    case TouchPhase::Began: return "down";
    case TouchPhase::Moved: return "move";
    case TouchPhase::Ended: return "up";
    case TouchPhase::Canceled: return "cancel";
    case TouchPhase::Stationary: break;
  }
  return nullptr;
}
}  // namespace

bool InputRecorder::OnStart(const AppOptions& options) {
  file_ = options.recordFile;
  return true;
}

void InputRecorder::AfterFrame(int frame) {
  if (file_.empty()) return;
  // The frame's state as the game read it: a finger held still needs no entry.
  for (const Touch& t : InputSystem::Current().touches())
    if (const char* phase = PhaseName(t.phase))
      touches_.push_back({{"frame", frame},
                          {"finger", t.fingerId},
                          {"phase", phase},
                          {"x", t.position.x},
                          {"y", t.position.y}});
}

void InputRecorder::OnEnd() {
  if (file_.empty()) return;
  std::string error;
  // A run without touches still writes a file, with an empty list, because touches_ starts as an
  // array and not as null.
  if (FileHelper::WriteAll(file_, nlohmann::json{{"touches", touches_}}.dump(1) + "\n", error))
    Log::Info("--record: " + std::to_string(touches_.size()) + " touch entries written to " + file_);
  else
    Log::Error("--record: could not write " + file_ + ": " + error);
}
