/*
 * Runs the stored render and show callbacks if they are set, and hands failed requests to
 * QXWrapper.
 */
#include "ads/android/QXNativeBridgeListener.h"

#include "ads/android/QXWrapper.h"

void QXNativeBridgeListener::onRequestNativeSuccess() {
  if (render_) render_();
}

void QXNativeBridgeListener::onRequestNativeFailure(int, const std::string&) { QXWrapper::RetryLoadNative(1.0f); }

void QXNativeBridgeListener::onRenderSuccess() {
  if (show_) show_();
}
