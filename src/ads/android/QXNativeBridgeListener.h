#pragma once
#include <functional>

#include "ads/android/QXProxyNativeListener.h"

// The native-ad listener: a successful request renders the ad, a successful render makes
// it ready; a failed request is tried again a second later.
class QXNativeBridgeListener : public QXProxyNativeListener {
 public:
  QXNativeBridgeListener(std::function<void()> render, std::function<void()> show)
      : render_(std::move(render)), show_(std::move(show)) {}

  void onRequestNativeSuccess() override;
  void onRequestNativeFailure(int pCode, const std::string& pErrorMsg) override;
  void onRenderSuccess() override;
  void onRenderFailure(int, const std::string&) override {}
  void onShowNative() override {}
  void onCloseNative() override {}
  void onClickNative() override {}

 private:
  std::function<void()> render_, show_;
};
