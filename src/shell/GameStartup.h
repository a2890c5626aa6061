// GameStartup: the one place that wires what joins a run before the boot scene loads.
// Depends on: the platform's app plug-ins, the ads and analytics start-up hooks.
// Does not: register the developer tools (they sit above the game; main adds them).
#pragma once

class GameStartup {
 public:
  /// Registers, in this order: the platform plug-ins (input script, audio output, UI
  /// event routing), then the game's start-up hooks (OrvellStudiosSDK.OnGameStart,
  /// then BorvaneSDK.OnInit). Call once, before Application::Main.
  static void Register();
};
