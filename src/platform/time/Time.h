// Time: the frame clock in seconds (scaled, unscaled and real), the frame count, the
// time scale and the fixed step, advanced by the world once per frame.
// Depends on: nothing.
// Does not: sleep, read the system clock, or limit the frame rate (the app loop does).
#pragma once

namespace rw {

namespace detail {
struct TimeState {
  float deltaTime = 0, unscaledDeltaTime = 0, time = 0, unscaledTime = 0, realtime = 0;
  float timeScale = 1, fixedDeltaTime = 0.02f, fixedTime = 0, savedDelta = 0;
  int frameCount = 0, targetFrameRate = -1, loadingHolds = 0;
  bool inFixedStep = false, stepped = false;
};
}  // namespace detail

// Frame time. deltaTime = min(real frame time, 0.3333 s) * timeScale.
class Time {
 public:
  /// Seconds of this frame, scaled; inside a fixed step it is fixedDeltaTime.
  static float deltaTime() { return s_.deltaTime; }
  /// Seconds of this frame, capped at kMaxDeltaTime, not scaled.
  static float unscaledDeltaTime() { return s_.unscaledDeltaTime; }
  static float time() { return s_.time; }  // scaled seconds since start-up
  static float unscaledTime() { return s_.unscaledTime; }
  /// Real seconds, uncapped, running through time scale 0 and loading pauses.
  static float realtimeSinceStartup() { return s_.realtime; }
  static float timeScale() { return s_.timeScale; }
  /// Negative values clamp to 0 (paused).
  static void SetTimeScale(float s) { s_.timeScale = s < 0 ? 0 : s; }
  static int frameCount() { return s_.frameCount; }
  static int targetFrameRate() { return s_.targetFrameRate; }
  /// Frames per second a real-time run sleeps for; 0 or less, or --fixed-dt, runs
  /// unthrottled.
  static void SetTargetFrameRate(int fps) { s_.targetFrameRate = fps; }
  // While something loads the app loop runs frames back to back rather than sleeping to
  // the target rate: a load that waits for frames must not wait for the clock as well.
  // Hold it with a LoadingScope for as long as the load runs.
  static bool loading() { return s_.loadingHolds > 0; }
  class LoadingScope {
   public:
    LoadingScope() { ++s_.loadingHolds; }
    ~LoadingScope() { --s_.loadingHolds; }
    LoadingScope(const LoadingScope&) = delete;
    LoadingScope& operator=(const LoadingScope&) = delete;
  };
  // Whether frames advance by a set step rather than the clock (--fixed-dt): then what a
  // frame waits for outside the frame loop is waited for in that frame, so that a run's
  // frames, and a replay of it, do not depend on the machine.
  static bool stepped() { return s_.stepped; }
  static void SetStepped(bool on) { s_.stepped = on; }
  static float fixedDeltaTime() { return s_.fixedDeltaTime; }
  /// Seconds per fixed step (0.02 by default).
  static void SetFixedDeltaTime(float dt) { s_.fixedDeltaTime = dt; }
  static float fixedTime() { return s_.fixedTime; }
  static bool inFixedTimeStep() { return s_.inFixedStep; }
  static constexpr float kMaxDeltaTime = 0.3333f;

  // Driven by the world's frame loop.
  static void Reset();
  // The frame's number moves on before input is handled, so that whatever a touch asks
  // for (a load, a routine, a tween) counts as asked in this frame and is due in the
  // next; time advances after input, as it did.
  static void BeginFrame() { ++s_.frameCount; }
  static void Advance(float realDelta);
  static void BeginFixedStep();
  static void EndFixedStep();
  // The real time clock keeps running between frames (loading, pauses).
  static void AdvanceRealtime(float seconds) { s_.realtime += seconds; }

 private:
  using State = detail::TimeState;
  static inline State s_{};
};

}  // namespace rw
