/*
 * Keeps named countdowns in two containers that must change together: the map finds a timer by
 * name, the vector sets the order of updating and finishing. Update and FinishAll leave removal to
 * the timers' own actions.
 */
#include "shell/TimerManager.h"

#include <algorithm>

#include "platform/log/Log.h"
#include "platform/time/Time.h"

using namespace rw;

RW_COMPONENT(TimerManager, GameBase, f) {}

void TimerManager::AddTimer(const std::string& name, std::shared_ptr<Timer> timer) {
  if (!timer) return;
  if (auto it = _timerDict.find(name); it != _timerDict.end()) {
    Timer& t = *it->second;
    // With 5 left, a new Duration of 10 and an existing TotalTime of 12, this gives 12, not 15;
    // the passed timer is not stored.
    t.LeftTime = std::min(t.LeftTime + timer->Duration, t.TotalTime);
    return;
  }
  _timerDict.emplace(name, timer);
  _timers.push_back(timer);
  timer->OnAwake();
}

void TimerManager::RemoveTimer(const std::string& name) {
  auto it = _timerDict.find(name);
  if (it == _timerDict.end()) {
    Log::Error("TimerManager.RemoveTimer: no timer named \"" + name + "\"");
    return;
  }
  // The vector goes first, because erasing the map entry invalidates `it`.
  std::erase(_timers, it->second);
  _timerDict.erase(it);
}

std::shared_ptr<Timer> TimerManager::GetTimer(const std::string& name) const {
  auto it = _timerDict.find(name);
  return it == _timerDict.end() ? nullptr : it->second;
}

bool TimerManager::IsContains(const std::string& name) const { return _timerDict.contains(name); }

void TimerManager::Update() {
  // Actions usually remove their own timer, so walk a copy and skip removed ones.
  auto timers = _timers;
  for (const auto& t : timers)
    if (std::find(_timers.begin(), _timers.end(), t) != _timers.end()) t->OnUpdate(Time::deltaTime());
}

void TimerManager::FinishTimers() { StartCoroutine(FinishAll()); }

Routine TimerManager::FinishAll() {
  while (!_timers.empty()) {
    std::shared_ptr<Timer> first = _timers.front();
    // The destroy action has to remove this timer, or the loop meets the same one every frame and
    // never ends.
    first->FinishTimer();
    co_await NextFrame();
  }
}
