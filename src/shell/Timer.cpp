/*
 * Counts LeftTime down by the delta passed to each update and reports through optional callbacks.
 * The enable action runs inside the constructor, the awake action only when the owner calls
 * OnAwake.
 */
#include "shell/Timer.h"

Timer::Timer(float duration, float totalTime, UpdateAction updateAction, Action destroyAction,
             Action awakeAction, Action enableAction)
    : Duration(duration),
      TotalTime(totalTime),
      LeftTime(duration),
      _updateAction(std::move(updateAction)),
      _destroyAction(std::move(destroyAction)),
      _awakeAction(std::move(awakeAction)),
      _enbaleAction(std::move(enableAction)) {
  if (_enbaleAction) _enbaleAction();
}

void Timer::OnAwake() {
  if (_awakeAction) _awakeAction();
}

void Timer::OnUpdate(float deltaTime) {
  LeftTime -= deltaTime;
  // Exactly zero already counts as finished, so the update action is never passed 0 or less.
  if (LeftTime <= 0) {
    FinishTimer();
    return;
  }
  if (_updateAction && !_isPause) _updateAction(LeftTime);
}

void Timer::FinishTimer() {
  if (_destroyAction) _destroyAction();
}
