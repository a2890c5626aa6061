#include "ads/android/ROZAVListener2.h"

#include "ads/android/QXWrapper.h"
#include "platform/log/Log.h"

using namespace rw;

namespace {
void Trace(const char* callback) {
  Log::Info(std::string(26, '*') + "-" + callback + "-" + std::string(23, '*'));
}
void Trace(const char* callback, int code, const std::string& msg) {
  Log::Info(std::string(26, '*') + "-" + callback + "-" + std::string(23, '*') +
            " pCode = " + std::to_string(code) + ", pErrorMsg = " + msg);
}
// Runs one slot of the callback holder, when the Android part has filled it.
template <class Slot, class... A>
void Forward(Slot QXActionClass::*slot, A... args) {
  QXActionClass actions = QXWrapper::Actions();
  if (auto& f = actions.*slot) f(args...);
}
}  // namespace

void ROZAVListener2::SetPendingReward(std::function<void(bool)> onDone) {
  std::lock_guard lock(mutex_);
  pendingReward_ = std::move(onDone);
}

void ROZAVListener2::onRequestBannerSuccess() { Trace("onRequestBannerSuccess"); }
void ROZAVListener2::onRequestBannerFailure(int c, const std::string& m) { Trace("onRequestBannerFailure", c, m); }
void ROZAVListener2::onShowBannerSuccess() {
  Trace("onShowBannerSuccess");
  Forward(&QXActionClass::OnBannerShowSucess);
}
void ROZAVListener2::onShowBannerFailure(int c, const std::string& m) {
  Trace("onShowBannerFailure", c, m);
  Forward(&QXActionClass::OnBannerShowFailed);
}
void ROZAVListener2::onRefreshBannerSuccess() { Trace("onRefreshBannerSuccess"); }
void ROZAVListener2::onRefreshBannerFailure(int c, const std::string& m) { Trace("onRefreshBannerFailure", c, m); }
void ROZAVListener2::onClickBanner() { Trace("onClickBanner"); }
void ROZAVListener2::onRequestInterSuccess() {
  Trace("onRequestInterSuccess");
  Forward(&QXActionClass::OnRequestInterSuccess);
}
void ROZAVListener2::onRequestInterFailure(int c, const std::string& m) {
  Trace("onRequestInterFailure", c, m);
  Forward(&QXActionClass::OnRequestInterFailed);
}
void ROZAVListener2::onShowInterSuccess() {
  Trace("onShowInterSuccess");
  Forward(&QXActionClass::OnShowInterSuccess);
}
void ROZAVListener2::onShowInterVideoSuccess() {
  Trace("onShowInterVideoSuccess");
  Forward(&QXActionClass::OnShowInterSuccess);
}
void ROZAVListener2::onShowInterVideoFailure(int c, const std::string& m) {
  Trace("onShowInterVideoFailure", c, m);
  Forward(&QXActionClass::OnShowInterFailed);
}
void ROZAVListener2::onClickInter() { Trace("onClickInter"); }
void ROZAVListener2::onClosedInter(bool) {
  Trace("onClosedInter");
  Forward(&QXActionClass::OnInterClosed);
}
void ROZAVListener2::onRequestVideoSuccess() {
  Trace("onRequestVideoSuccess");
  Forward(&QXActionClass::OnRequestVideoSuccess);
}
void ROZAVListener2::onRequestVideoFailure(int c, const std::string& m) {
  Trace("onRequestVideoFailure", c, m);
  Forward(&QXActionClass::OnRequestVideoFailed);
}
void ROZAVListener2::onShowVideoSuccess() {
  Trace("onShowVideoSuccess");
  Forward(&QXActionClass::OnShowVideoSuccess);
}
void ROZAVListener2::onShowVideoFailure(int c, const std::string& m) {
  Trace("onShowVideoFailure", c, m);
  Forward(&QXActionClass::OnShowVideoFailed);
}
void ROZAVListener2::onShowVideoEnd() { Trace("onShowVideoEnd"); }
void ROZAVListener2::onVideoClick() { Trace("onVideoClick"); }

void ROZAVListener2::onRewarded(bool reward) {
  Trace("onRewarded");
  std::function<void(bool)> onDone;
  {
    // Taken, not copied: one show earns at most one outcome.
    std::lock_guard lock(mutex_);
    onDone = std::exchange(pendingReward_, nullptr);
  }
  if (onDone) onDone(reward);
  QXWrapper::IsReward = reward;
  Log::Error(std::string("qx onRewarded ") + (reward ? "True" : "False"));
  Forward(&QXActionClass::OnRewarded, reward);
}

void ROZAVListener2::onVideoClosed() {
  Trace("onVideoClosed");
  Log::Error("qx onVideoClosed ");
  Forward(&QXActionClass::OnVideoClosed);
}
