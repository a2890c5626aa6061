#pragma once
#include <functional>
#include <memory>
#include <vector>

#include "platform/app/AppOptions.h"

namespace rw {

// Something that joins a run of the executable: the input script, the autoplay bot,
// start-up hooks of the game. Modules register a maker from a static initialiser;
// the application makes one of each per run, in registration order.
class AppPlugin {
 public:
  virtual ~AppPlugin() = default;
  // The world and display exist; the boot scene is not loaded yet. False stops the
  // run (after logging why), e.g. an input script that cannot be read.
  virtual bool OnStart(const AppOptions& /*options*/) { return true; }
  // `frame` counts from 0.
  virtual void BeforeFrame(int /*frame*/) {}
  virtual void AfterFrame(int /*frame*/) {}
  // The run is ending; the world still exists.
  virtual void OnEnd() {}

  using Maker = std::function<std::unique_ptr<AppPlugin>()>;
  static bool Register(Maker maker);
  // A start-up hook that runs before the first scene loads.
  static bool BeforeSceneLoad(std::function<void()> hook);
  static std::vector<std::unique_ptr<AppPlugin>> MakeAll();
};

}  // namespace rw
