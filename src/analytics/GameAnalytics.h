#pragma once
#include "platform/routines/Routine.h"

namespace Vsdk::Analytics {

// The app-level counters every run reports: active days, play time, network type and
// loading time. Made once per process by the SDK bootstrap, before the first scene.
class GameAnalytics {
 public:
  GameAnalytics();

  static inline float initTime = 0;
  static inline int totalPlayInterCount = 0;
  static inline int totalPlayRewardCount = 0;

  static void SendEvent();
  static void AddActiveDay();
  // The count of "activedays"; 0 when absent or damaged.
  static int ActiveDay();
  // Whether today's first start has already reported.
  static bool HasSend();
  // Adds a minute of play to "totalplaytime" every 60 seconds of game time, for ever.
  static rw::Routine AddTime();
  static void OnLoadSucess();
  static void OnLogOut() {}
  static void SendAdsCurStatistics() {}
  static void SendAdsDayStatistics() {}
};

}  // namespace Vsdk::Analytics
