/*
 * Pure interface for a task's show and close, with the Java name that is checked before a listener
 * is registered.
 */
#pragma once

// com.rozav.gameAdapter.listener.QXRpEventListener: the red-packet feature's callbacks.
class QXRpEventListener {
 public:
  static constexpr const char* kJavaName = "com.rozav.gameAdapter.listener.QXRpEventListener";
  virtual ~QXRpEventListener() = default;

  virtual void show(int taskType) = 0;
  virtual void close(int taskType, int rewardStatus) = 0;
};
