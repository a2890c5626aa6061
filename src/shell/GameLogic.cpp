/*
 * Brings the game up in two phases. The constructor creates the managers and queues the table
 * load; OnConfigLoadEnd then initialises what needs the tables. Both routines are only queued
 * here, so they first run on a later pass of IEnumeratorTool, when the constructor has finished.
 */
#include "shell/GameLogic.h"

#include "analytics/GameAnalytics.h"
#include "analytics/LocalCityGet.h"
#include "data/GameData.h"
#include "platform/core/GameObject.h"
#include "platform/time/Time.h"
#include "runway/InputManager.h"
#include "services/AssetManager.h"
#include "services/AudioManager.h"
#include "services/GameSounds.h"
#include "shell/IEnumeratorTool.h"
#include "shell/LevelManager.h"
#include "shell/Logger.h"
#include "ui/AtlasManager.h"
#include "ui/UIManager.h"

using namespace rw;

GameLogic::GameLogic(Transform* transform) {
  // Set first, because OnCreateNew parents each new object to it.
  trans = transform;
  trans->gameObject()->AddComponent<IEnumeratorTool>();
  Time::SetTargetFrameRate(100);
  AtlasManager::LoadAllSprite();
  OnCreateNew<AssetManager>("AssetManager");
  audioManager = OnCreateNew<AudioManager>("AudioManager");
  timeManager = std::make_unique<TimeManager>();
  IEnumeratorTool::StartRoutine(TimeManager::ProcessTasks());
  // Without a UIRoot, uiManager stays null and OnConfigLoadEnd skips the interface.
  if (GameObject* root = GameObject::Find("UIRoot")) {
    UIManager* ui = root->GetComponent<UIManager>();
    if (!ui) ui = root->AddComponent<UIManager>();
    uiManager = ui;
    ui->OnInit();
  } else {
    Logger::LogError("GameLogic: the boot scene has no \"UIRoot\"; the game runs without its interface");
  }
  levelManager = OnCreateNew<LevelManager>("LevelManager");
  localNotify = OnCreateNew<LocalNotify>("LocalNotify");
  OnCreateNew<InputManager>("InputManager");
  config = std::make_unique<ConfigDataMgr>();
  // Registered before the load is queued, so its end can't be missed. The callback holds a plain
  // this, so the GameLogic must still exist when the load ends.
  config->AddLoadEndCall([this] { OnConfigLoadEnd(); });
  IEnumeratorTool::StartRoutine(config->LoadDataFromFile());
  LocalCityGet::OnInit();
}

void GameLogic::OnConfigLoadEnd() {
  // Must come before the levels: LevelManager::OnInit picks its scene using GameData::level.
  GameData::OnInitData();
  if (LevelManager* levels = levelManager.get()) levels->OnInit();
  if (UIManager* ui = uiManager.get()) ui->OnDataLoadEnd();
  Vsdk::Analytics::GameAnalytics::OnLoadSucess();
  // Music from the start, not only after an advert (a desktop game shows none).
  AudioManager::Play(GameSounds::kMusic);
}

void GameLogic::OnAppPause(bool pause) {
  if (pause) Vsdk::Analytics::GameAnalytics::OnLogOut();
}

void GameLogic::OnClear() {
  if (config) config->OnDestroy();
}
