#pragma once
#include <chrono>
#include <thread>

// Runs frames a millisecond apart (other threads and local servers get real time) until
// pred holds; false after `seconds` of wall time.
template <class Step, class P>
bool StepUntilReal(Step&& step, P&& pred, double seconds) {
  auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  while (!pred() && std::chrono::steady_clock::now() < end) {
    step();
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return pred();
}
