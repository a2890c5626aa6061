#pragma once
#include <functional>
#include <memory>
#include <vector>

#include "platform/app/AppOptions.h"

namespace rw {

// Something that joins a run of the executable: the input script, the audio output,
// start-up hooks of the game, developer tools. `main` registers them all in one place
// (GameStartup::Register), in order, before Application::Main; the application makes
// one of each per run, in registration order. Nothing registers from a static
// initialiser: a plain archive link would drop it without a word.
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
  static void Register(Maker maker);
  /// Registers a plug-in made by its default constructor.
  template <class T>
  static void Register() {
    Register([] { return std::make_unique<T>(); });
  }
  /// A start-up hook that runs before the first scene loads.
  static void BeforeSceneLoad(std::function<void()> hook);
  /// Forgets every registration (tests that wire a fresh start-up).
  static void ClearRegistered();
  /// One of each registered plug-in, in registration order; owned by the caller.
  static std::vector<std::unique_ptr<AppPlugin>> MakeAll();
};

}  // namespace rw
