#pragma once
#include <functional>

// A named countdown (see TimerManager). Once it has run out, every further update calls
// the destroy action again until the owner removes the timer.
class Timer {
 public:
  using UpdateAction = std::function<void(float leftTime)>;
  using Action = std::function<void()>;

  Timer(float duration, float totalTime, UpdateAction updateAction = nullptr,
        Action destroyAction = nullptr, Action awakeAction = nullptr, Action enableAction = nullptr);

  void OnAwake();
  void OnUpdate(float deltaTime);
  void FinishTimer();
  // Pausing only silences the update action; the time still runs down.
  void SetTimerTrick(bool pause) { _isPause = pause; }

  float Duration;
  float TotalTime;
  float LeftTime;

 private:
  UpdateAction _updateAction;
  Action _destroyAction;
  Action _awakeAction;
  Action _enbaleAction;
  bool _isPause = false;
};
