#include "analytics/ClipboardHelper.h"

#include "ads/android/AndroidJava.h"
#include "analytics/AndroidClipboardHelper.h"
#include "platform/log/Log.h"

using namespace rw;

void ClipboardHelper::Copy(const std::string& text) {
  try {
    auto helper = AndroidJava::FindClass<AndroidClipboardHelper>(AndroidClipboardHelper::kJavaName)->NewInstance();
    auto activity = AndroidJava::currentActivity();
    if (!activity || !helper) return;
    helper->copyTextToClipboard(activity, text);
  } catch (const AndroidJavaException& e) {
    Log::Error(std::string("ClipboardHelper: ") + e.what());
  }
}
