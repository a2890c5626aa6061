#include "shell/LevelManager.h"

#include "platform/core/World.h"
#include "platform/log/Log.h"
#include "platform/serialize/TypeRegistry.h"
#include "platform/storage/PlayerPrefs.h"
#include "runway/PlayerController.h"
#include "toolkit/NumberParse.h"

using namespace rw;

RW_COMPONENT(LevelManager, BaseEvent, f) {}

void LevelManager::OnInit() {
  Ins = this;
  Ref<LevelManager> self = this;
  loadedListener_ = SceneManager::AddSceneLoaded([self](Scene& s, LoadSceneMode m) {
    if (self) self->OnLoaded(s, m);
  });
  unloadedListener_ = SceneManager::AddSceneUnloaded([self](Scene& s) {
    if (self) self->OnUnLoad(s);
  });
  unLoadSceneActions.clear();
  loadSceneActions.clear();
  loadSceneByIndexActions.clear();

  int n = SceneManager::sceneCountInBuildSettings();
  CurSceneIndex = 1;
  if (PlayerPrefs::HasKey(LEVEL_COMPLETE)) {
    auto saved = NumberParse::Int32(PlayerPrefs::GetString(LEVEL_COMPLETE));
    CurSceneIndex = saved && *saved >= 1 && *saved <= n - 1 ? *saved : 1;
  }
  LoadScene(CurSceneIndex, [self] {
    if (self) self->InitPlayer();
  });
}

void LevelManager::OnDestroy() {
  SceneManager::RemoveListener(loadedListener_);
  SceneManager::RemoveListener(unloadedListener_);
  if (Ins.get() == this) Ins = nullptr;
  BaseEvent::OnDestroy();
}

void LevelManager::LoadScene(int sceneIndex, std::function<void()> endAction, LoadSceneMode mode) {
  loadSceneByIndexActions.try_emplace(sceneIndex, std::move(endAction));
  SceneManager::LoadScene(sceneIndex, mode);
}

void LevelManager::LoadScene(const std::string& sceneName, std::function<void()> endAction, LoadSceneMode mode) {
  loadSceneActions.try_emplace(sceneName, std::move(endAction));
  SceneManager::LoadScene(sceneName, mode);
}

void LevelManager::UnLoadScene(Scene& scene, std::function<void()> endAction) {
  unLoadSceneActions.try_emplace(scene.handle, std::move(endAction));
  SceneManager::UnloadSceneAsync(scene);
}

void LevelManager::OnLoaded(Scene& scene, LoadSceneMode) {
  if (auto it = loadSceneActions.find(scene.name); it != loadSceneActions.end()) {
    auto action = std::move(it->second);
    loadSceneActions.erase(it);
    if (action) action();
  }
  if (auto it = loadSceneByIndexActions.find(scene.buildIndex); it != loadSceneByIndexActions.end()) {
    auto action = std::move(it->second);
    loadSceneByIndexActions.erase(it);
    if (action) action();
  }
  if (SceneManager::sceneCount() < 2) SceneManager::SetActiveScene(scene);
}

void LevelManager::OnUnLoad(Scene& scene) {
  if (auto it = unLoadSceneActions.find(scene.handle); it != unLoadSceneActions.end()) {
    auto action = std::move(it->second);
    unLoadSceneActions.erase(it);
    if (action) action();
  }
}

bool LevelManager::CheckLevel(const Scene& scene) {
  std::string missing;
  auto need = [&](const char* what) {
    if (!missing.empty()) missing += ", ";
    missing += what;
  };
  PlayerController* star = Player.get();
  if (!star) need("\"Player\" with a PlayerController");
  else if (!star->missingPart().empty()) need(star->missingPart().c_str());
  if (missing.empty()) return true;
  Log::Error("Level scene \"" + scene.name + "\" (" + scene.path + ") cannot be played: missing " + missing);
  return false;
}

void LevelManager::InitPlayer() {
  isComplete = false;
  GameObject* go = GameObject::Find("Player");
  Player = go ? go->GetComponent<PlayerController>() : nullptr;
  Scene& active = SceneManager::GetActiveScene();
  CurSceneIndex = active.buildIndex;
  if (GameObject* end = GameObject::Find("EndPoint"))
    if (end->transform()->childCount() > 0) {
      EndEftGo = end->transform()->GetChild(0)->gameObject();
      EndEftGo->SetActive(false);
    }
  playable_ = CheckLevel(active);
}

void LevelManager::StartLevel() {
  PlayerController* star = Player.get();
  if (!playable_ || !star) {
    Log::Error("LevelManager: the level in play cannot be started");
    return;
  }
  resultId = 0;
  star->OnStartMove();
  if (star->movePart) star->movePart->CanMove = true;
  CurLevelScore = 0;
}

void LevelManager::OpenWinPanel(int mul) {
  if (isComplete) return;
  isComplete = true;
  PlayerPrefs::SetString(LEVEL_COMPLETE, std::to_string(CurSceneIndex));
}

void LevelManager::OpenLosePanel() {
  if (isComplete) return;
  isComplete = true;
}

void LevelManager::GoNextLevel(std::function<void()> endAction) {
  CurSceneIndex += 1;
  if (CurSceneIndex >= SceneManager::sceneCountInBuildSettings()) CurSceneIndex = 1;
  Ref<LevelManager> self = this;
  LoadScene(CurSceneIndex, [self, endAction] {
    if (!self) return;
    self->InitPlayer();
    if (endAction) endAction();
  });
}

void LevelManager::OnReset() {
  resultId = 0;
  Ref<LevelManager> self = this;
  LoadScene(SceneManager::GetActiveScene().name, [self] {
    if (self) self->InitPlayer();
  });
}

void LevelManager::OnAddCoin(Vector3) { CurLevelScore += 1; }
