#include "shell/GameLogic.h"

#include "data/GameData.h"
#include "platform/time/Time.h"
#include "shell/IEnumeratorTool.h"

using namespace rw;

GameLogic::GameLogic(Transform* transform) {
  trans = transform;
  trans->gameObject()->AddComponent<IEnumeratorTool>();
  Time::SetTargetFrameRate(100);
  timeManager = std::make_unique<TimeManager>();
  IEnumeratorTool::StartRoutine(TimeManager::ProcessTasks());
  config = std::make_unique<ConfigDataMgr>();
  config->AddLoadEndCall([this] { OnConfigLoadEnd(); });
  IEnumeratorTool::StartRoutine(config->LoadDataFromFile());
}

void GameLogic::OnConfigLoadEnd() { GameData::OnInitData(); }

void GameLogic::OnAppPause(bool /*pause*/) {}

void GameLogic::OnClear() {
  if (config) config->OnDestroy();
}
