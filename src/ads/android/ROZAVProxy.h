#pragma once
#include <memory>
#include <string>

#include "ads/android/QXProxyADListener.h"
#include "ads/android/QXProxyNativeListener.h"
#include "ads/android/QXRpEventListener.h"

// com.rozav.plugin.ROZAVProxy: the maker's ads and analytics SDK on Android, reached by
// static calls. A phone build binds it through JNI; any call may throw
// AndroidJavaException.
class ROZAVProxy {
 public:
  static constexpr const char* kJavaName = "com.rozav.plugin.ROZAVProxy";
  virtual ~ROZAVProxy() = default;

  virtual bool isInterReady() = 0;
  virtual bool isRewardVideoReady() = 0;
  virtual void showInter() = 0;
  virtual void showRewardVideo() = 0;
  virtual void showBanner() = 0;
  virtual void goneBanner() = 0;
  virtual void loadBanner() = 0;
  virtual void visibleBanner() = 0;
  virtual void loadNativeAd(int w, int h, std::shared_ptr<QXProxyNativeListener> listener) = 0;
  virtual void renderNativeAd() = 0;
  virtual void showNativeAd(int x, int y) = 0;
  virtual void destroyNativeAd() = 0;
  // paramsJSON is a flat JSON object of text values.
  virtual void trackEvent(const std::string& eventid, const std::string& paramsJSON) = 0;
  virtual void setProxyADListener(std::shared_ptr<QXProxyADListener> listener) = 0;
  virtual void setQXRPEventListener(std::shared_ptr<QXRpEventListener> listener) = 0;
  virtual void syncRPGameInfo(const std::string& json) = 0;
  virtual std::string getUserId() = 0;
};
