#pragma once
#include <string>

// Copies a text to the Android clipboard through com.game.ClipboardHelper.
class ClipboardHelper {
 public:
  // Does nothing without a current activity; a failure of the Java side is logged.
  static void Copy(const std::string& text);
};
