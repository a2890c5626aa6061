/*
 * Plays the SDK side of the Android proxy: calls are logged by name, readiness comes from public
 * flags, and outcomes run on a worker thread. A show with no outcome set reports nothing.
 * Listeners handed in by the game are kept in public fields so that a test's outcome closure can
 * raise callbacks through the proxy it receives.
 */
#pragma once
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "ads/android/ROZAVProxy.h"

// The maker's Android SDK as the game sees it: answers queries at once and delivers
// the outcomes of shows on its own thread, in the order the real SDK does.
class FakeRozavProxy : public ROZAVProxy {
 public:
  ~FakeRozavProxy() override { Join(); }

  // The comma operator logs the query and then returns the flag, so tests can count how often
  // readiness was asked.
  bool isInterReady() override { return Record("isInterReady"), interReady; }
  bool isRewardVideoReady() override { return Record("isRewardVideoReady"), videoReady; }
  void showInter() override {
    Record("showInter");
    if (interOutcome) OnSdkThread(interOutcome);
  }
  void showRewardVideo() override {
    Record("showRewardVideo");
    if (videoOutcome) OnSdkThread(videoOutcome);
  }
  void showBanner() override { Record("showBanner"); }
  void goneBanner() override { Record("goneBanner"); }
  void loadBanner() override { Record("loadBanner"); }
  void visibleBanner() override { Record("visibleBanner"); }
  void loadNativeAd(int w, int h, std::shared_ptr<QXProxyNativeListener> l) override {
    Record("loadNativeAd " + std::to_string(w) + "x" + std::to_string(h));
    nativeListener = l;
    // nativeFailures counts down per load: with 2, the first two loads report failure and the
    // third succeeds. It is decided here, before the thread starts, so the worker only sees its
    // own copy of the result.
    bool fail = nativeFailures > 0;
    if (fail) --nativeFailures;
    OnSdkThread([l, fail](ROZAVProxy&) {
      if (fail) l->onRequestNativeFailure(-1, "no fill");
      else l->onRequestNativeSuccess();
    });
  }
  void renderNativeAd() override {
    Record("renderNativeAd");
    // Unlike the load result, this callback runs on the calling thread, before renderNativeAd
    // returns.
    if (nativeListener) nativeListener->onRenderSuccess();
  }
  void showNativeAd(int x, int y) override { Record("showNativeAd " + std::to_string(x) + "," + std::to_string(y)); }
  void destroyNativeAd() override { Record("destroyNativeAd"); }
  void trackEvent(const std::string& id, const std::string& json) override {
    // Record has released mutex_ by the time it is locked below. The mutex is not recursive, so
    // calling Record under that lock would hang.
    Record("trackEvent " + id);
    std::lock_guard lock(mutex_);
    tracked.push_back({id, json});
  }
  void setProxyADListener(std::shared_ptr<QXProxyADListener> l) override {
    Record("setProxyADListener");
    adListener = std::move(l);
  }
  void setQXRPEventListener(std::shared_ptr<QXRpEventListener> l) override {
    Record("setQXRPEventListener");
    rpListener = std::move(l);
  }
  void syncRPGameInfo(const std::string&) override { Record("syncRPGameInfo"); }
  std::string getUserId() override { return Record("getUserId"), "user-1"; }

  // Runs `fn` on a new SDK thread (one at a time, in order).
  void OnSdkThread(std::function<void(FakeRozavProxy&)> fn) {
    // workerMutex_ is separate from mutex_ because the join happens while it is held, and the
    // callback being waited for may call Record. With one shared mutex the two would wait for each
    // other. A callback must not call OnSdkThread or Join, as it would be waiting for itself.
    std::lock_guard lock(workerMutex_);
    if (worker_.joinable()) worker_.join();
    worker_ = std::thread([this, fn] { fn(*this); });
  }
  void Join() {
    std::lock_guard lock(workerMutex_);
    if (worker_.joinable()) worker_.join();
  }
  std::vector<std::string> Calls() {
    std::lock_guard lock(mutex_);
    return calls_;
  }
  int CountCalls(const std::string& prefix) {
    int n = 0;
    // rfind with position 0 matches only at the start, so "loadNativeAd" counts loads of any size.
    // A longer method name with the same beginning is counted too.
    for (auto& c : Calls()) n += c.rfind(prefix, 0) == 0;
    return n;
  }

  bool interReady = false;
  bool videoReady = false;
  int nativeFailures = 0;
  std::function<void(FakeRozavProxy&)> interOutcome, videoOutcome;
  std::shared_ptr<QXProxyADListener> adListener;
  std::shared_ptr<QXProxyNativeListener> nativeListener;
  std::shared_ptr<QXRpEventListener> rpListener;
  std::vector<std::pair<std::string, std::string>> tracked;

 private:
  void Record(std::string call) {
    std::lock_guard lock(mutex_);
    calls_.push_back(std::move(call));
  }
  std::mutex mutex_;
  std::vector<std::string> calls_;
  std::mutex workerMutex_;
  std::thread worker_;
};
