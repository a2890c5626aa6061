#pragma once
#include <memory>
#include <vector>

#include "platform/core/Ref.h"
#include "platform/routines/Routine.h"

namespace rw {

class Behaviour;

// Handle returned by StartCoroutine; zero means none.
struct Coroutine {
  uint64_t id = 0;
  explicit operator bool() const { return id != 0; }
  bool operator==(const Coroutine&) const = default;
};

struct RoutineTask {
  uint64_t id = 0;
  Routine root;
  Ref<Behaviour> owner;
  bool owned = false;
  std::coroutine_handle<> leaf;
  WaitKind kind = WaitKind::None;
  int suspendFrame = 0;
  float until = 0;
  std::function<bool()> predicate;
  std::shared_ptr<AsyncOperation> op;
  bool finished = false;
  bool stopped = false;
};

// Runs routines: a started routine runs at once to its first suspension, then resumes
// in the routine pass (or the end-of-frame pass) of the first later frame at which its
// wait holds. Routines end with their owner.
class RoutineScheduler {
 public:
  RoutineScheduler() = default;
  ~RoutineScheduler();
  RoutineScheduler(const RoutineScheduler&) = delete;
  RoutineScheduler& operator=(const RoutineScheduler&) = delete;

  Coroutine Start(Routine routine, Behaviour* owner);
  void Stop(Coroutine c);
  void StopAll(const Behaviour* owner);
  bool IsRunning(Coroutine c) const;
  int RunningCount() const;
  // Ends every routine at once (the world shutting down).
  void Clear();

  void RunPass();
  void RunEndOfFrame();

 private:
  void Resume(RoutineTask& t);
  bool Ready(RoutineTask& t, int frame) const;
  void Compact();

  std::vector<std::unique_ptr<RoutineTask>> tasks_;
  uint64_t nextId_ = 1;
};

}  // namespace rw
