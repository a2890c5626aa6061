// Routines: C++20 coroutines that wait for frames, seconds, conditions, other routines
// and asynchronous operations, resumed by the world's scheduler in the routine pass or
// at the end of the frame.
// Depends on: core (owners are behaviours; a routine ends with its owner), time, log.
// Does not: run on threads; no wait but the end-of-frame one ends in the frame it began.
#pragma once
#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <utility>

namespace rw {

struct RoutineTask;

// A C++20 coroutine run by the world's routine scheduler:
//   Routine Foo() { co_await WaitForSeconds(1.5f); ... }
// Awaiting another Routine runs it at once and resumes when it ends.
class Routine {
 public:
  struct promise_type {
    RoutineTask* task = nullptr;
    std::coroutine_handle<> continuation;
    Routine get_return_object() {
      return Routine(std::coroutine_handle<promise_type>::from_promise(*this));
    }
    std::suspend_always initial_suspend() noexcept { return {}; }
    struct FinalAwaiter {
      bool await_ready() noexcept { return false; }
      std::coroutine_handle<> await_suspend(std::coroutine_handle<promise_type> h) noexcept;
      void await_resume() noexcept {}
    };
    FinalAwaiter final_suspend() noexcept { return {}; }
    void return_void() {}
    /// A throwing routine is logged and stopped; the frame goes on.
    void unhandled_exception();
  };
  using Handle = std::coroutine_handle<promise_type>;

  Routine() = default;
  explicit Routine(Handle h) : h_(h) {}
  Routine(Routine&& o) noexcept : h_(std::exchange(o.h_, {})) {}
  Routine& operator=(Routine&& o) noexcept {
    if (this != &o) {
      if (h_) h_.destroy();
      h_ = std::exchange(o.h_, {});
    }
    return *this;
  }
  Routine(const Routine&) = delete;
  ~Routine() {
    if (h_) h_.destroy();
  }

  bool valid() const { return static_cast<bool>(h_); }
  /// True for an empty routine too.
  bool done() const { return !h_ || h_.done(); }
  Handle handle() const { return h_; }

  // Awaiting a child routine.
  bool await_ready() const { return done(); }
  std::coroutine_handle<> await_suspend(Handle parent);
  void await_resume() const {}

 private:
  Handle h_;
};

// What a suspended routine waits for.
enum class WaitKind : uint8_t { None, NextFrame, Seconds, SecondsRealtime, Until, EndOfFrame, Operation, Child };

// Anything a routine can wait on: scene loads, resource loads, HTTP requests.
class AsyncOperation {
 public:
  virtual ~AsyncOperation() = default;
  bool isDone() const { return done_; }
  /// 0..1; exactly 1 once done.
  float progress() const { return done_ ? 1.0f : progress_; }
  // Called when the operation finishes (on the main thread, in the async pass).
  std::function<void(AsyncOperation&)> completed;
  /// Marks it done and calls `completed` once.
  void Complete();
  void SetProgress(float p) { progress_ = p; }

 private:
  bool done_ = false;
  float progress_ = 0.0f;
};

/// Resumes in the routine pass of the next frame.
struct NextFrame {
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const;
  void await_resume() const noexcept {}
};

/// Resumes after rendering, before deferred destruction, of this or a later frame.
struct WaitForEndOfFrame {
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const;
  void await_resume() const noexcept {}
};

// Scaled time.
struct WaitForSeconds {
  float seconds;
  explicit WaitForSeconds(float s) : seconds(s) {}
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const;
  void await_resume() const noexcept {}
};

/// Real seconds: keeps counting at time scale 0.
struct WaitForSecondsRealtime {
  float seconds;
  explicit WaitForSecondsRealtime(float s) : seconds(s) {}
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const;
  void await_resume() const noexcept {}
};

// Checked in each later frame's routine pass until it holds.
struct WaitUntil {
  std::function<bool()> predicate;
  explicit WaitUntil(std::function<bool()> p) : predicate(std::move(p)) {}
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h);
  void await_resume() const noexcept {}
};

// co_await Wait(op) for any AsyncOperation held by shared pointer; yields the operation.
template <class Op>
struct WaitOperation {
  std::shared_ptr<Op> op;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const;
  std::shared_ptr<Op> await_resume() const noexcept { return op; }
};
template <class Op>
WaitOperation<Op> Wait(std::shared_ptr<Op> op) {
  return WaitOperation<Op>{std::move(op)};
}

namespace detail {
void SuspendOn(Routine::Handle h, WaitKind kind, float value);
void SuspendOnPredicate(Routine::Handle h, std::function<bool()> predicate);
void SuspendOnOperation(Routine::Handle h, std::shared_ptr<AsyncOperation> op);
}  // namespace detail

template <class Op>
void WaitOperation<Op>::await_suspend(Routine::Handle h) const {
  detail::SuspendOnOperation(h, std::static_pointer_cast<AsyncOperation>(op));
}

}  // namespace rw
