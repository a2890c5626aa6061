/*
 * Keeps a process-wide list of named start-up functions and runs each pending one in turn.
 */
#include "ads/StartupHooks.h"

#include <vector>

#include "platform/log/Log.h"

using namespace rw;

namespace {
struct Hook {
  std::string name;
  std::function<void()> fn;
  bool done = false;
};
// A function-local static is built on first use, so Add works even from another file's static
// initialiser.
std::vector<Hook>& Hooks() {
  static std::vector<Hook> hooks;
  return hooks;
}
}  // namespace

bool StartupHooks::Add(std::string name, std::function<void()> hook) {
  Hooks().push_back({std::move(name), std::move(hook)});
  return true;
}

void StartupHooks::RunAll() {
  for (size_t i = 0; i < Hooks().size(); ++i) {
    Hook& h = Hooks()[i];
    if (h.done) continue;
    // Set before the call, so a hook that throws is not tried again by a later RunAll.
    h.done = true;
    try {
      h.fn();
    } catch (const std::exception& e) {
      Log::Exception("start-up hook " + h.name + " failed: " + e.what());
    }
  }
}

void StartupHooks::Rearm() {
  for (Hook& h : Hooks()) h.done = false;
}
