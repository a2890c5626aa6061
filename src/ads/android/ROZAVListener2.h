#pragma once
#include <functional>
#include <mutex>
#include <string>

#include "ads/android/QXProxyADListener.h"

// The game's ad listener: logs each SDK callback and forwards it to the Android part's
// slots in QXWrapper's callback holder. Runs on whatever thread the SDK calls from.
class ROZAVListener2 : public QXProxyADListener {
 public:
  // The completion callback of the rewarded show in progress: called once, with the
  // reward outcome or with false when the show fails.
  void SetPendingReward(std::function<void(bool)> onDone);
  // Answers the pending callback, if any, with "not earned".
  void FailPendingReward();

  void onRequestBannerSuccess() override;
  void onRequestBannerFailure(int pCode, const std::string& pErrorMsg) override;
  void onShowBannerSuccess() override;
  void onShowBannerFailure(int pCode, const std::string& pErrorMsg) override;
  void onRefreshBannerSuccess() override;
  void onRefreshBannerFailure(int pCode, const std::string& pErrorMsg) override;
  void onClickBanner() override;
  void onRequestInterSuccess() override;
  void onRequestInterFailure(int pCode, const std::string& pErrorMsg) override;
  void onShowInterSuccess() override;
  void onShowInterVideoSuccess() override;
  void onShowInterVideoFailure(int pCode, const std::string& pErrorMsg) override;
  void onClickInter() override;
  void onClosedInter(bool isClosed) override;
  void onRequestVideoSuccess() override;
  void onRequestVideoFailure(int pCode, const std::string& pErrorMsg) override;
  void onShowVideoSuccess() override;
  void onShowVideoFailure(int pCode, const std::string& pErrorMsg) override;
  void onShowVideoEnd() override;
  void onVideoClick() override;
  void onRewarded(bool reward) override;
  void onVideoClosed() override;

 private:
  // Taken, not copied: one show earns at most one outcome.
  std::function<void(bool)> TakePendingReward();

  std::mutex mutex_;
  std::function<void(bool)> pendingReward_;
};
