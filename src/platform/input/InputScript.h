#pragma once
#include <filesystem>
#include <optional>
#include <vector>

#include "platform/input/Touch.h"

namespace rw {

// A recorded touch sequence: {"touches": [{"frame": 10, "finger": 0, "phase": "down",
// "x": 225, "y": 300}, ...]}. Phases: "down", "move", "up", "cancel". Positions are
// window pixels from the bottom left. Frames count from 0 like the executable's
// --frames and --screenshot: frame N is the run's (N+1)-th frame, in whose Update
// Time::frameCount() reads N + 1.
struct InputScript {
  struct Entry {
    int frame = 0;
    int finger = 0;
    TouchPhase phase = TouchPhase::Began;
    Vector2 position;
  };
  std::vector<Entry> entries;  // sorted by frame, file order within a frame

  // Null when the file cannot be read or is not a script; a bad entry is logged
  // (file, entry and field) and skipped.
  static std::optional<InputScript> Load(const std::filesystem::path& file);
  static std::optional<InputScript> Parse(const std::string& text, const std::string& fileName);
};

}  // namespace rw
