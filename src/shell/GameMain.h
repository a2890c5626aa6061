#pragma once
#include <memory>

#include "shell/GameBase.h"
#include "shell/GameLogic.h"

// The boot scene's root behaviour: builds the game shell and keeps it for the whole run.
class GameMain : public GameBase {
 public:
  void Awake() override;
  void OnApplicationPause(bool paused) override;
  void OnDestroy() override;

  std::unique_ptr<GameLogic> gameLogic;
};
