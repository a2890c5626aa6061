#pragma once
#include <vector>

#include "platform/math/Color.h"
#include "platform/math/Vector.h"

namespace rw {

// Lines for level editing, drawn over the frame when the overlay is on (F3 toggles).
class Debug {
 public:
  struct Line {
    Vector3 start, end;
    Color color;
    float remaining;  // seconds; a line of duration 0 lasts one frame
  };
  /// World units; `duration` in seconds. Kept whether or not the overlay is visible;
  /// past the line cap, new lines are dropped.
  static void DrawLine(Vector3 start, Vector3 end, Color color = Color::white(), float duration = 0);
  static void DrawRay(Vector3 start, Vector3 dir, Color color = Color::white(), float duration = 0) {
    DrawLine(start, start + dir, color, duration);
  }
  static bool overlayVisible();
  static void SetOverlayVisible(bool v);
  static const std::vector<Line>& lines();
  // Ages the lines by dt and drops the expired ones (the renderer calls it after drawing).
  static void EndFrame(float dt);
  static void ClearLines();
};

}  // namespace rw
