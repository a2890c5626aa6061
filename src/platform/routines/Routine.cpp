/*
 * Connects suspended coroutines to the scheduler's RoutineTask. Awaiting a wait type records the
 * suspended handle, the kind of wait and its frame, deadline or condition in the task, then
 * returns to the resumer. Awaiting a child runs it directly and passes it the parent's task, so a
 * whole chain is one task with one leaf.
 */
#include "platform/routines/Routine.h"

#include "platform/log/Log.h"
#include "platform/routines/RoutineScheduler.h"
#include "platform/time/Time.h"

namespace rw {

std::coroutine_handle<> Routine::promise_type::FinalAwaiter::await_suspend(
    std::coroutine_handle<promise_type> h) noexcept {
  promise_type& p = h.promise();
  RoutineTask* t = p.task;
  // A child's end resumes its parent directly, unless the task was stopped; then control goes back
  // to the resumer and the parent stays suspended.
  if (p.continuation && !(t && t->stopped)) return p.continuation;
  if (t && !p.continuation) t->finished = true;
  return std::noop_coroutine();
}

void Routine::promise_type::unhandled_exception() {
  try {
    throw;
  } catch (const std::exception& e) {
    Log::Exception(std::string("routine: ") + e.what());
  } catch (...) {
    Log::Exception("routine: unknown exception");
  }
  // Final suspension comes next and sees this flag, so a throw in a child ends the whole chain.
  if (task) task->stopped = true;
}

std::coroutine_handle<> Routine::await_suspend(Handle parent) {
  h_.promise().task = parent.promise().task;
  h_.promise().continuation = parent;
  if (RoutineTask* t = parent.promise().task) {
    t->kind = WaitKind::Child;
    t->leaf = h_;
  }
  return h_;
}

void AsyncOperation::Complete() {
  if (done_) return;
  // Set before the callback, so a nested Complete returns at once.
  done_ = true;
  progress_ = 1.0f;
  if (completed) completed(*this);
}

namespace detail {

static RoutineTask* Prepare(Routine::Handle h, WaitKind kind) {
  RoutineTask* t = h.promise().task;
  if (!t) return nullptr;
  t->leaf = h;
  t->kind = kind;
  // The scheduler's routine pass compares this with the current frame, so such a wait cannot end
  // in the frame it began.
  t->suspendFrame = Time::frameCount();
  return t;
}

void SuspendOn(Routine::Handle h, WaitKind kind, float value) {
  if (RoutineTask* t = Prepare(h, kind)) {
    if (kind == WaitKind::Seconds) t->until = Time::time() + value;
    if (kind == WaitKind::SecondsRealtime) t->until = Time::realtimeSinceStartup() + value;
  }
}

void SuspendOnPredicate(Routine::Handle h, std::function<bool()> predicate) {
  if (RoutineTask* t = Prepare(h, WaitKind::Until)) t->predicate = std::move(predicate);
}

void SuspendOnOperation(Routine::Handle h, std::shared_ptr<AsyncOperation> op) {
  if (RoutineTask* t = Prepare(h, WaitKind::Operation)) t->op = std::move(op);
}

}  // namespace detail

void NextFrame::await_suspend(Routine::Handle h) const {
  detail::SuspendOn(h, WaitKind::NextFrame, 0);
}
void WaitForEndOfFrame::await_suspend(Routine::Handle h) const {
  detail::SuspendOn(h, WaitKind::EndOfFrame, 0);
}
void WaitForSeconds::await_suspend(Routine::Handle h) const {
  detail::SuspendOn(h, WaitKind::Seconds, seconds);
}
void WaitForSecondsRealtime::await_suspend(Routine::Handle h) const {
  detail::SuspendOn(h, WaitKind::SecondsRealtime, seconds);
}
void WaitUntil::await_suspend(Routine::Handle h) {
  detail::SuspendOnPredicate(h, std::move(predicate));
}

}  // namespace rw
