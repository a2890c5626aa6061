// Developer tools: the autoplay bot, the run report's level records and the input
// recorder (--record). They sit above the game and observe it through the event bus and
// the managers' public state; no game folder includes them, and a build made with
// RW_BUILD_DEVTOOLS=OFF leaves them out.
// Depends on: the platform's app plug-ins, the game's managers and panels.
// Does not: change the game's rules; the bot plays only through the input path.
#pragma once

class DevTools {
 public:
  /// Registers the developer plug-ins after the game's start-up (GameStartup::Register):
  /// the one-level run, the level report, the input recorder, then the autoplay players.
  static void Register();
};
