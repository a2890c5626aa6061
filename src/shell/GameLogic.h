#pragma once
#include <memory>
#include <string>

#include "analytics/LocalNotify.h"
#include "data/ConfigDataMgr.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/core/Transform.h"
#include "platform/core/World.h"
#include "shell/TimeManager.h"

class AudioManager;
class LevelManager;
class UIManager;

// Creates the persistent managers in their fixed order under the boot object, starts
// the table load and hands over to the rest of the game when it ends.
class GameLogic {
 public:
  explicit GameLogic(rw::Transform* transform);
  GameLogic(const GameLogic&) = delete;
  GameLogic& operator=(const GameLogic&) = delete;

  // A new child object of the boot object carrying a T.
  template <class T>
  T* OnCreateNew(const std::string& name) {
    rw::GameObject* go = rw::World::Current().CreateGameObject(name);
    go->transform()->SetParent(trans, true);
    return go->AddComponent<T>();
  }

  void OnConfigLoadEnd();
  void OnAppPause(bool pause);
  void OnClear();
  void OnUpdate() {}
  void OnNetDataLoadEnd() {}

  std::unique_ptr<ConfigDataMgr> config;
  rw::Ref<LevelManager> levelManager;
  rw::Ref<UIManager> uiManager;
  rw::Ref<AudioManager> audioManager;
  rw::Ref<LocalNotify> localNotify;
  rw::Ref<rw::Transform> trans;

 private:
  std::unique_ptr<TimeManager> timeManager;
};
