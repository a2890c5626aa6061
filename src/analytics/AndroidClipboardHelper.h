#pragma once
#include <memory>
#include <string>

// com.game.ClipboardHelper as the JNI glue binds it: the registered class object makes
// instances, and an instance copies a text to the clipboard for an activity.
class AndroidClipboardHelper {
 public:
  static constexpr const char* kJavaName = "com.game.ClipboardHelper";
  virtual ~AndroidClipboardHelper() = default;
  virtual std::shared_ptr<AndroidClipboardHelper> NewInstance() = 0;
  virtual void copyTextToClipboard(std::shared_ptr<void> activity, const std::string& text) = 0;
};
