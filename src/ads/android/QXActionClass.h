#pragma once
#include <functional>

// The SDK callback slots the Android part fills in; the listener forwards to them.
struct QXActionClass {
  std::function<void()> OnInitSucess, OnInitFailed;
  std::function<void()> OnBannerShowSucess, OnBannerShowFailed;
  std::function<void()> OnShowInterSuccess, OnShowInterFailed;
  std::function<void()> OnRequestInterSuccess, OnRequestInterFailed;
  std::function<void()> OnInterClosed;
  std::function<void()> OnShowVideoSuccess, OnShowVideoFailed;
  std::function<void()> OnRequestVideoSuccess, OnRequestVideoFailed;
  std::function<void(bool)> OnRewarded;
  std::function<void()> OnVideoClosed;
};
