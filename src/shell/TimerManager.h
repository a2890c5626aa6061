#pragma once
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "shell/Singleton.h"
#include "shell/Timer.h"

// Named countdown timers, updated every frame with the scaled delta time.
class TimerManager : public Singleton<TimerManager> {
 public:
  // A name already registered only extends that timer (never past its total time).
  void AddTimer(const std::string& name, std::shared_ptr<Timer> timer);
  void RemoveTimer(const std::string& name);
  std::shared_ptr<Timer> GetTimer(const std::string& name) const;
  bool IsContains(const std::string& name) const;
  // Calls the first timer's destroy action once per frame until no timer is left.
  void FinishTimers();

  void Update() override;

 private:
  rw::Routine FinishAll();

  std::vector<std::shared_ptr<Timer>> _timers;
  std::unordered_map<std::string, std::shared_ptr<Timer>> _timerDict;
};
