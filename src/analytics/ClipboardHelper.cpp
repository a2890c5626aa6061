/*
 * Copy chooses the platform route at compile time, while CopyOnAndroid is built everywhere and
 * goes through the AndroidJava bindings.
 */
#include "analytics/ClipboardHelper.h"

#include "ads/android/AndroidJava.h"
#include "analytics/AndroidClipboardHelper.h"
#include "platform/device/Clipboard.h"
#include "platform/log/Log.h"

using namespace rw;

void ClipboardHelper::Copy(const std::string& text) {
#if defined(__ANDROID__)
  CopyOnAndroid(text);
#else
  Clipboard::SetText(text);
#endif
}

void ClipboardHelper::CopyOnAndroid(const std::string& text) {
  try {
    auto helper = AndroidJava::FindClass<AndroidClipboardHelper>(AndroidClipboardHelper::kJavaName)->NewInstance();
    auto activity = AndroidJava::currentActivity();
    // Both the activity and the new instance are needed for the call; lacking either, nothing is
    // copied or logged.
    if (!activity || !helper) return;
    helper->copyTextToClipboard(activity, text);
  } catch (const AndroidJavaException& e) {
    Log::Error(std::string("ClipboardHelper: ") + e.what());
  }
}
