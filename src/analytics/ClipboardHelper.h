#pragma once
#include <string>

// Copies a text to the device clipboard: on Android through com.game.ClipboardHelper,
// elsewhere through the platform's clipboard.
class ClipboardHelper {
 public:
  static void Copy(const std::string& text);
  // The Android way: a new com.game.ClipboardHelper copies the text for the current
  // activity. Does nothing without an activity; a failure of the Java side is logged.
  static void CopyOnAndroid(const std::string& text);
};
