/*
 * Declares what an implementer must supply to follow a native ad from its request through
 * rendering, showing, clicking and closing; kJavaName is what QXWrapper::loadNative checks before
 * it makes a listener.
 */
#pragma once
#include <string>

// com.rozav.plugin.listener.QXProxyNativeListener: native-ad callbacks (any thread).
class QXProxyNativeListener {
 public:
  static constexpr const char* kJavaName = "com.rozav.plugin.listener.QXProxyNativeListener";
  virtual ~QXProxyNativeListener() = default;

  virtual void onRequestNativeSuccess() = 0;
  virtual void onRequestNativeFailure(int pCode, const std::string& pErrorMsg) = 0;
  virtual void onRenderSuccess() = 0;
  virtual void onRenderFailure(int pCode, const std::string& pErrorMsg) = 0;
  virtual void onShowNative() = 0;
  virtual void onCloseNative() = 0;
  virtual void onClickNative() = 0;
};
