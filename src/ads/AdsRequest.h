#pragma once
#include <atomic>
#include <memory>

#include "ads/AdsCallback.h"

// One caller's request for an advert. Whichever path ends it (shown and closed, failed,
// refused, dropped by pacing), its start callback runs at most once and always before the
// answer, and the answer runs exactly once. Copies of its entries left in a shared queue
// after it ended do nothing.
class AdsRequest {
 public:
  AdsRequest(AdsAction playStart, AdsCallback<bool> resultCall);
  // An interstitial request: its end callback is the answer, whatever the outcome.
  static std::shared_ptr<AdsRequest> Inter(AdsAction playStart, AdsAction endCall);
  static std::shared_ptr<AdsRequest> Reward(AdsAction playStart, AdsCallback<bool> resultCall);

  // The advert started covering the game.
  void Start();
  // The request is over: Start() if it has not run, then the answer.
  void Finish(bool outcome);

  bool Finished() const { return finished_; }
  const AdsCallback<bool>& resultCall() const { return resultCall_; }

 private:
  AdsAction playStart_;
  AdsCallback<bool> resultCall_;
  std::atomic<bool> started_{false}, finished_{false};
};

using AdsRequestPtr = std::shared_ptr<AdsRequest>;
