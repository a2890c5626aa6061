/*
 * Stands in for the native side with settable answers and scripted outcomes. A show records its
 * name and, if the test has set interOutcome or videoOutcome, runs that closure on the single
 * worker thread; with none set, the show stays unanswered until the test calls OnNativeThread
 * itself.
 */
#pragma once
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "ads/ios/IOSListener.h"
#include "ads/ios/QXiOSNative.h"

// The maker's native iOS SDK: answers queries at once and raises its callbacks from a
// thread of its own, as the native side does.
class FakeIosNative : public QXiOSNative {
 public:
  // Destroying a std::thread that is still joinable ends the process, so the worker is joined
  // first.
  ~FakeIosNative() override { Join(); }

  bool isReadyIntersitial() override { return interReady; }
  bool isReadyRewardVideo() override { return videoReady; }
  bool isReadyBanner() override { return true; }
  void showIntersitial() override {
    Record("showIntersitial");
    if (interOutcome) OnNativeThread(interOutcome);
  }
  void showRewardVideo() override {
    Record("showRewardVideo");
    if (videoOutcome) OnNativeThread(videoOutcome);
  }
  void showBannerView() override { Record("showBannerView"); }
  void removeBannerView() override { Record("removeBannerView"); }
  void show_evaViewMethod() override { Record("show_evaViewMethod"); }
  void sendEvent(const std::string& name, const std::optional<std::string>& data) override {
    std::lock_guard lock(mutex_);
    sent.push_back({name, data});
  }
  int Inter_showpacingCallBack() override { return pacing; }
  std::string show_pointInfo() override { return Record("show_pointInfo"), pointInfo; }

  void OnNativeThread(std::function<void()> fn) {
    // Assigning over a joinable std::thread would terminate, and waiting also keeps callbacks one
    // at a time and in order. For that reason a callback must not call this itself: it would be
    // joining its own thread.
    Join();
    worker_ = std::thread(std::move(fn));
  }
  void Join() {
    if (worker_.joinable()) worker_.join();
  }
  std::vector<std::string> Calls() {
    // Returns a copy made under the lock, so the caller can compare it while the worker may still
    // record.
    std::lock_guard lock(mutex_);
    return calls_;
  }

  bool interReady = true;
  bool videoReady = true;
  int pacing = 15;
  std::string pointInfo;
  std::function<void()> interOutcome, videoOutcome;
  std::vector<std::pair<std::string, std::optional<std::string>>> sent;

 private:
  void Record(std::string c) {
    std::lock_guard lock(mutex_);
    calls_.push_back(std::move(c));
  }
  std::mutex mutex_;
  std::vector<std::string> calls_;
  std::thread worker_;
};
