/*
 * Ties the game shell to the life of the boot object and passes pause and destruction on to
 * GameLogic.
 */
#include "shell/GameMain.h"

#include "platform/device/Device.h"
#include "platform/serialize/TypeRegistry.h"

using namespace rw;

RW_COMPONENT(GameMain, GameBase, f) {}

void GameMain::Awake() {
  gameLogic = std::make_unique<GameLogic>(transform());
  Device::SetSleepTimeout(SleepTimeout::NeverSleep);
  // Single-mode level loads would otherwise destroy this object and the managers parented to it.
  DontDestroyOnLoad(gameObject());
}

void GameMain::OnApplicationPause(bool paused) {
  if (gameLogic) gameLogic->OnAppPause(paused);
}

void GameMain::OnDestroy() {
  if (gameLogic) gameLogic->OnClear();
}
