#pragma once
#include "ads/android/QXRpEventListener.h"

// Red-packet callbacks, reported as analytics events.
class QXV4RPEventListener : public QXRpEventListener {
 public:
  QXV4RPEventListener();
  void show(int taskType) override;
  void close(int taskType, int rewardStatus) override;
};
