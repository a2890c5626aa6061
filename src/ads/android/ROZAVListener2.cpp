/*
 * Receives the SDK's banner, interstitial and rewarded-video callbacks, traces them, and runs the
 * matching slot of QXWrapper's holder for those that have one. Rewarded video also carries one
 * pending completion, set before the show and taken by whichever comes first: the reward, a failed
 * show or the close. The mutex guards that completion only; slots and completions run outside it
 * on the calling thread.
 */
#include "ads/android/ROZAVListener2.h"

#include <utility>

#include "ads/android/QXWrapper.h"
#include "platform/log/Log.h"

using namespace rw;

namespace {
// 26 stars, "-", the callback's name, "-", 23 stars. Appended piece by piece: GCC 12 warns
// falsely on the same text built with chained operator+.
std::string TraceLine(const char* callback) {
  std::string line(26, '*');
  line.append("-").append(callback).append("-").append(23, '*');
  return line;
}
void Trace(const char* callback) { Log::Info(TraceLine(callback)); }
void Trace(const char* callback, int code, const std::string& msg) {
  std::string line = TraceLine(callback);
  line.append(" pCode = ").append(std::to_string(code)).append(", pErrorMsg = ").append(msg);
  Log::Info(line);
}
// Runs one slot of the callback holder, when the Android part has filled it.
template <class Slot, class... A>
void Forward(Slot QXActionClass::*slot, A... args) {
  // A local copy keeps the slot alive if SetActions replaces the holder meanwhile, and no lock is
  // held while the slot runs. The member pointer selects the slot, and an empty one is skipped.
  QXActionClass actions = QXWrapper::Actions();
  if (auto& f = actions.*slot) f(args...);
}
}  // namespace

void ROZAVListener2::SetPendingReward(std::function<void(bool)> onDone) {
  std::lock_guard lock(mutex_);
  pendingReward_ = std::move(onDone);
}

void ROZAVListener2::FailPendingReward() {
  // Called after TakePendingReward has released the mutex, so the callback may start another show
  // and set a new pending reward.
  if (auto onDone = TakePendingReward()) onDone(false);
}

std::function<void(bool)> ROZAVListener2::TakePendingReward() {
  std::lock_guard lock(mutex_);
  // Reading and clearing happen under one lock. If a reward and a close race, one gets the
  // callback and the other gets null.
  return std::exchange(pendingReward_, nullptr);
}

void ROZAVListener2::onRequestBannerSuccess() { Trace("onRequestBannerSuccess"); }
void ROZAVListener2::onRequestBannerFailure(int c, const std::string& m) { Trace("onRequestBannerFailure", c, m); }
void ROZAVListener2::onShowBannerSuccess() {
  Trace("onShowBannerSuccess");
  Forward(&QXActionClass::OnBannerShowSucess);
}
void ROZAVListener2::onShowBannerFailure(int c, const std::string& m) {
  Trace("onShowBannerFailure", c, m);
  // The code and message go to the log only; the slot receives no arguments.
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
  // Video interstitials use the same slot as plain ones, so the holder cannot tell the two apart.
  Forward(&QXActionClass::OnShowInterSuccess);
}
void ROZAVListener2::onShowInterVideoFailure(int c, const std::string& m) {
  Trace("onShowInterVideoFailure", c, m);
  Forward(&QXActionClass::OnShowInterFailed);
}
void ROZAVListener2::onClickInter() { Trace("onClickInter"); }
// The flag is ignored: the closed slot runs whether it is true or false.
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
  // The pending reward stays in place here, because a started video has not yet earned anything.
  Forward(&QXActionClass::OnShowVideoSuccess);
}
void ROZAVListener2::onShowVideoFailure(int c, const std::string& m) {
  Trace("onShowVideoFailure", c, m);
  // No reward follows a failed show: the waiting caller hears "not earned" now.
  FailPendingReward();
  Forward(&QXActionClass::OnShowVideoFailed);
}
void ROZAVListener2::onShowVideoEnd() { Trace("onShowVideoEnd"); }
void ROZAVListener2::onVideoClick() { Trace("onVideoClick"); }

void ROZAVListener2::onRewarded(bool reward) {
  Trace("onRewarded");
  // The completion runs before IsReward is updated, so it must rely on its argument and not on
  // that flag. For onRewarded(true) followed by a close, it hears true once and the close finds
  // nothing to answer.
  if (auto onDone = TakePendingReward()) onDone(reward);
  QXWrapper::IsReward = reward;
  Log::Error(std::string("qx onRewarded ") + (reward ? "True" : "False"));
  Forward(&QXActionClass::OnRewarded, reward);
}

void ROZAVListener2::onVideoClosed() {
  Trace("onVideoClosed");
  Log::Error("qx onVideoClosed ");
  // A close without an outcome earned nothing; after onRewarded nothing is pending.
  FailPendingReward();
  Forward(&QXActionClass::OnVideoClosed);
}
