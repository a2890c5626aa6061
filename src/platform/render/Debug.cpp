/*
 * Holds one shared list of timed lines, filled by DrawLine and thinned by EndFrame, and the
 * overlay flag.
 */
#include "platform/render/Debug.h"

#include <algorithm>

namespace rw {

namespace {
std::vector<Debug::Line> g_lines;
bool g_visible = false;
constexpr size_t kMaxLines = 100000;  // a runaway caller must not eat the memory
}  // namespace

void Debug::DrawLine(Vector3 start, Vector3 end, Color color, float duration) {
  if (g_lines.size() < kMaxLines) g_lines.push_back({start, end, color, duration});
}
bool Debug::overlayVisible() { return g_visible; }
void Debug::SetOverlayVisible(bool v) { g_visible = v; }
const std::vector<Debug::Line>& Debug::lines() { return g_lines; }

void Debug::EndFrame(float dt) {
  // Erasing comes before ageing, so a line whose time runs out in this call stays for the next
  // frame.
  std::erase_if(g_lines, [](const Line& l) { return l.remaining <= 0; });
  for (auto& l : g_lines) l.remaining -= dt;
}

void Debug::ClearLines() { g_lines.clear(); }

}  // namespace rw
