#pragma once

namespace rw {

namespace detail {
struct TimeState {
  float deltaTime = 0, unscaledDeltaTime = 0, time = 0, unscaledTime = 0, realtime = 0;
  float timeScale = 1, fixedDeltaTime = 0.02f, fixedTime = 0, savedDelta = 0;
  int frameCount = 0, targetFrameRate = -1;
  bool inFixedStep = false;
};
}  // namespace detail

// Frame time. deltaTime = min(real frame time, 0.3333 s) * timeScale.
class Time {
 public:
  static float deltaTime() { return s_.deltaTime; }
  static float unscaledDeltaTime() { return s_.unscaledDeltaTime; }
  static float time() { return s_.time; }  // scaled seconds since start-up
  static float unscaledTime() { return s_.unscaledTime; }
  static float realtimeSinceStartup() { return s_.realtime; }
  static float timeScale() { return s_.timeScale; }
  static void SetTimeScale(float s) { s_.timeScale = s < 0 ? 0 : s; }
  static int frameCount() { return s_.frameCount; }
  static int targetFrameRate() { return s_.targetFrameRate; }
  static void SetTargetFrameRate(int fps) { s_.targetFrameRate = fps; }
  static float fixedDeltaTime() { return s_.fixedDeltaTime; }
  static void SetFixedDeltaTime(float dt) { s_.fixedDeltaTime = dt; }
  static float fixedTime() { return s_.fixedTime; }
  static bool inFixedTimeStep() { return s_.inFixedStep; }
  static constexpr float kMaxDeltaTime = 0.3333f;

  // Driven by the world's frame loop.
  static void Reset();
  static void BeginFrame(float realDelta);
  static void BeginFixedStep();
  static void EndFixedStep();
  // The real time clock keeps running between frames (loading, pauses).
  static void AdvanceRealtime(float seconds) { s_.realtime += seconds; }

 private:
  using State = detail::TimeState;
  static inline State s_{};
};

}  // namespace rw
