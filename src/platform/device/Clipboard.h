#pragma once
#include <string>

namespace rw {

// The system clipboard through SDL while a window exists. Without one (headless and
// offscreen runs) the text is kept inside the game, so a copy can still be pasted back.
class Clipboard {
 public:
  // True when the system clipboard took the text.
  static bool SetText(const std::string& text);
  /// Empty when there is no text.
  static std::string GetText();
};

}  // namespace rw
