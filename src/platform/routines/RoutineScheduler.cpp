/*
 * Owns the started routines as tasks and resumes the innermost suspended coroutine of each when
 * its wait is over. Start runs a body up to its first suspension; later RunPass tests the waits
 * through Ready, while RunEndOfFrame handles end-of-frame waits. Stopping and finishing only set
 * flags, and Compact removes flagged tasks after each pass, so a routine can call Stop while it is
 * itself running.
 */
#include "platform/routines/RoutineScheduler.h"

#include <algorithm>

#include "platform/core/Behaviour.h"
#include "platform/core/GameObject.h"
#include "platform/log/Log.h"
#include "platform/time/Time.h"

namespace rw {

constexpr float kTimeTolerance = 1e-5f;

RoutineScheduler::~RoutineScheduler() { Clear(); }

void RoutineScheduler::Clear() {
  auto dead = std::move(tasks_);
  tasks_.clear();
  for (auto& t : dead) t->stopped = true;
  dead.clear();  // frames are destroyed here; their destructors may start nothing new
}

Coroutine RoutineScheduler::Start(Routine routine, Behaviour* owner) {
  if (!routine.valid()) return {};
  if (owner && !owner->gameObject()->activeInHierarchy()) {
    Log::Error("Coroutine couldn't be started because the the game object '" + owner->name() +
               "' is inactive!");
    return {};
  }
  auto task = std::make_unique<RoutineTask>();
  RoutineTask* t = task.get();
  t->id = nextId_++;
  // Kept apart from `owner`, so that a task whose owner has been destroyed is not taken for one
  // started without an owner.
  t->owned = owner != nullptr;
  t->owner = owner;
  t->root = std::move(routine);
  // The task is allocated on its own, so this pointer stays valid when tasks_ grows or is
  // reordered.
  t->root.handle().promise().task = t;
  t->leaf = t->root.handle();
  tasks_.push_back(std::move(task));
  Coroutine c{t->id};
  Resume(*t);  // the body runs at once up to its first suspension
  return c;
}

void RoutineScheduler::Resume(RoutineTask& t) {
  // Wait state is cleared before resuming because the body sets its next wait during resume();
  // clearing afterwards would erase it.
  t.kind = WaitKind::None;
  t.predicate = nullptr;
  t.op.reset();
  t.leaf.resume();
  if (t.root.done()) t.finished = true;
}

bool RoutineScheduler::Ready(RoutineTask& t, int frame) const {
  if (t.finished || t.stopped) return false;
  if (t.owned) {
    Behaviour* b = t.owner.get();
    if (!b || !b->gameObject()->activeInHierarchy()) {
      t.stopped = true;
      return false;
    }
  }
  // A routine that suspends in frame 7 is first considered in frame 8, even if it was started in
  // the middle of the pass.
  if (frame <= t.suspendFrame) return false;
  switch (t.kind) {
    case WaitKind::NextFrame: return true;
    // A small tolerance keeps float drift of the summed frame times from costing a frame.
    case WaitKind::Seconds: return Time::time() >= t.until - kTimeTolerance;
    case WaitKind::SecondsRealtime: return Time::realtimeSinceStartup() >= t.until - kTimeTolerance;
    case WaitKind::Until: return !t.predicate || t.predicate();
    case WaitKind::Operation: return !t.op || t.op->isDone();
    // End-of-frame waits fall through to here and are left to RunEndOfFrame.
    default: return false;
  }
}

void RoutineScheduler::RunPass() {
  const int frame = Time::frameCount();
  // Routines started during the pass are visited too; they wait at least one frame.
  for (size_t i = 0; i < tasks_.size(); ++i) {
    // Refers to the task, not to its slot in the vector, so it survives a Start inside Resume that
    // reallocates tasks_.
    RoutineTask& t = *tasks_[i];
    if (Ready(t, frame)) Resume(t);
  }
  Compact();
}

void RoutineScheduler::RunEndOfFrame() {
  for (size_t i = 0; i < tasks_.size(); ++i) {
    RoutineTask& t = *tasks_[i];
    // There is no suspendFrame test, so a wait begun in this frame's routine pass ends in the same
    // frame.
    if (t.kind != WaitKind::EndOfFrame || t.finished || t.stopped) continue;
    if (t.owned && (!t.owner || !t.owner->gameObject()->activeInHierarchy())) {
      t.stopped = true;
      continue;
    }
    Resume(t);
  }
  Compact();
}

void RoutineScheduler::Compact() {
  // The stable form keeps the surviving tasks in the order they were started.
  auto dead = std::stable_partition(tasks_.begin(), tasks_.end(),
                                    [](const auto& t) { return !t->finished && !t->stopped; });
  if (dead == tasks_.end()) return;
  // Move out before destroying: a frame's destructors may touch the scheduler.
  std::vector<std::unique_ptr<RoutineTask>> gone(std::make_move_iterator(dead),
                                                 std::make_move_iterator(tasks_.end()));
  tasks_.erase(dead, tasks_.end());
}

// A routine that stops itself still runs on to its next suspension; the flag only prevents later
// resumes.
void RoutineScheduler::Stop(Coroutine c) {
  for (auto& t : tasks_)
    if (t->id == c.id) t->stopped = true;
}

// Also stops tasks whose owner no longer exists, whichever owner was passed.
void RoutineScheduler::StopAll(const Behaviour* owner) {
  for (auto& t : tasks_)
    if (t->owned && (t->owner.get() == owner || !t->owner)) t->stopped = true;
}

bool RoutineScheduler::IsRunning(Coroutine c) const {
  for (auto& t : tasks_)
    if (t->id == c.id) return !t->finished && !t->stopped;
  return false;
}

int RoutineScheduler::RunningCount() const {
  int n = 0;
  for (auto& t : tasks_) n += !t->finished && !t->stopped;
  return n;
}

}  // namespace rw
