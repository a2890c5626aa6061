/*
 * Turns show and close into analytics events tagged with the task type, each handed to the main
 * thread through QXWrapper.
 */
#include "ads/android/QXV4RPEventListener.h"

#include <string>

#include "ads/android/QXWrapper.h"
#include "analytics/AnalyticsManager.h"
#include "platform/log/Log.h"

using namespace rw;
using Vsdk::Analytics::AnalyticsManager;

namespace {
// The fan-out is main-thread only; the SDK calls from its own thread.
void SendOnMain(std::string name, int taskType) {
  // Captured by value, because the task may run after this call has returned.
  QXWrapper::PostToMainThread([name, taskType] {
    AnalyticsManager::Event(name, {{"pockets_type", std::to_string(taskType)}});
  });
}
}  // namespace

QXV4RPEventListener::QXV4RPEventListener() { Log::Info("qx QXV4RPEventListener init..."); }

void QXV4RPEventListener::show(int taskType) { SendOnMain("red_packets_show", taskType); }

void QXV4RPEventListener::close(int taskType, int rewardStatus) {
  // A status other than 1 or 0, such as 2, sends no event.
  if (rewardStatus == 1) SendOnMain("get_packets", taskType);
  else if (rewardStatus == 0) SendOnMain("abandon_packets", taskType);
}
