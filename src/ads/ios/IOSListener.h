#pragma once
#include "ads/ios/IOSEvent.h"

namespace QXiOSSDK {

// The 23 callbacks of the native iOS SDK, delivered on the main thread.
class IOSListener {
 public:
  // Makes the synchronization context (main thread, before the first callback).
  static void Setup();

  static inline IOSEvent<> OnSplashLoadFail, OnSplashShow, OnSplashClick, OnSplashClose;
  static inline IOSEvent<bool> OnBannerLoaded;
  static inline IOSEvent<> OnBannerShow, OnBannerClick, OnBannerTapClose;
  static inline IOSEvent<bool> OnBannerAutoRefresh;
  static inline IOSEvent<> OnIntersitialLoadFail;
  static inline IOSEvent<bool> OnIntersitialShow;
  static inline IOSEvent<> OnIntersitialClick, OnIntersitialClose, OnIntersitialPlayVideoFail,
      OnIntersitialPlayVideoStart, OnIntersitialPlayVideoEnd;
  static inline IOSEvent<> OnRewardVedioLoadFail, OnRewardVedioClick;
  static inline IOSEvent<bool> OnRewardVedioClose;  // true: played to the end
  static inline IOSEvent<> OnRewardVedioPlayVideoFail, OnRewardVedioPlayVideoStart, OnRewardVedioPlayVideoEnd;
  static inline IOSEvent<> OnEvaViewShowEnd;
};

}  // namespace QXiOSSDK
