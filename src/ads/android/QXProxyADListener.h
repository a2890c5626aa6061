/*
 * Declares the callbacks as pure virtual functions, so a concrete listener has to define every
 * one, even those it ignores. Error texts come by reference; a handler that passes one to another
 * thread should copy it.
 */
#pragma once
#include <string>

// com.rozav.plugin.listener.QXProxyADListener: banner, interstitial and rewarded-video
// callbacks of the maker's SDK. They may arrive on any thread.
class QXProxyADListener {
 public:
  // AndroidJava::CheckInterface compares whole names, so registration must use exactly this text,
  // including case.
  static constexpr const char* kJavaName = "com.rozav.plugin.listener.QXProxyADListener";
  // Virtual, so deleting a listener through this type also runs the derived destructor.
  virtual ~QXProxyADListener() = default;

  virtual void onRequestBannerSuccess() = 0;
  virtual void onRequestBannerFailure(int pCode, const std::string& pErrorMsg) = 0;
  virtual void onShowBannerSuccess() = 0;
  virtual void onShowBannerFailure(int pCode, const std::string& pErrorMsg) = 0;
  virtual void onRefreshBannerSuccess() = 0;
  virtual void onRefreshBannerFailure(int pCode, const std::string& pErrorMsg) = 0;
  virtual void onClickBanner() = 0;

  virtual void onRequestInterSuccess() = 0;
  virtual void onRequestInterFailure(int pCode, const std::string& pErrorMsg) = 0;
  virtual void onShowInterSuccess() = 0;
  virtual void onShowInterVideoSuccess() = 0;
  // For interstitials this is the only callback that reports a failed show.
  virtual void onShowInterVideoFailure(int pCode, const std::string& pErrorMsg) = 0;
  virtual void onClickInter() = 0;
  virtual void onClosedInter(bool isClosed) = 0;

  virtual void onRequestVideoSuccess() = 0;
  virtual void onRequestVideoFailure(int pCode, const std::string& pErrorMsg) = 0;
  virtual void onShowVideoSuccess() = 0;
  virtual void onShowVideoFailure(int pCode, const std::string& pErrorMsg) = 0;
  virtual void onShowVideoEnd() = 0;
  virtual void onVideoClick() = 0;
  // `reward` carries the outcome; onVideoClosed has no argument and cannot tell whether a reward
  // was earned.
  virtual void onRewarded(bool reward) = 0;
  virtual void onVideoClosed() = 0;
};
