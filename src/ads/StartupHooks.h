#pragma once
#include <functional>
#include <string>

// Work that runs once when the app starts, before the first scene loads. Classes
// register from their own .cpp; the application calls RunAll before loading the boot
// scene. A hook that fails is logged and the others still run.
class StartupHooks {
 public:
  static bool Add(std::string name, std::function<void()> hook);
  // Runs every hook not yet run, in registration order.
  static void RunAll();
  // Lets RunAll run every hook again (a fresh start, in tests).
  static void Rearm();
};
