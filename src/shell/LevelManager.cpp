#include "shell/LevelManager.h"

#include "analytics/GameAllAnalytics.h"
#include "analytics/OrvellStudiosSDK.h"
#include "data/GameData.h"
#include "platform/app/RunReport.h"
#include "platform/core/World.h"
#include "platform/log/Log.h"
#include "platform/serialize/TypeRegistry.h"
#include "platform/storage/Prefs.h"
#include "runway/PathPoints.h"
#include "runway/PlayerController.h"
#include "services/VibrationManager.h"
#include "toolkit/NumberParse.h"
#include "ui/UIManager.h"
#include "ui/panels/UILoadingPanel.h"

using namespace rw;

namespace {
std::string ActiveSceneName() { return SceneManager::GetActiveScene().name; }
std::string Coins() { return ToDecimalString(GameData::CoinCount()); }
void OpenPanel(UIPanelEnum panel, const UIObjs& objs = {}) {
  if (UIManager* ui = UIManager::Instance.get()) ui->OpenPanel(panel, objs);
}
// A level that cannot be played keeps the player on the start panel, out of the game.
void BackToStartPanel() {
  if (UIManager* ui = UIManager::Instance.get()) ui->ClosePanel(UIPanelEnum::UIMainPanel);
  OpenPanel(UIPanelEnum::UIStartPanel);
}
void LoadingProgress(float value) {
  if (UILoadingPanel* p = UILoadingPanel::Ins.get()) p->SetProgress(value);
}
}  // namespace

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
  if (Prefs::HasKey(LEVEL_COMPLETE)) {
    const std::string text = Prefs::GetString(LEVEL_COMPLETE);
    auto saved = NumberParse::Int32(text);
    if (saved && *saved >= 1 && *saved <= n - 1)
      CurSceneIndex = *saved;
    else
      Log::Warning("LevelManager: the saved level \"" + text + "\" (" + LEVEL_COMPLETE +
                   ") is not a level scene of this build (1 to " + std::to_string(n - 1) +
                   "); starting at level scene 1");
  }
  LoadScene(CurSceneIndex, [self] {
    if (self) self->InitPlayer();
  });
}

void LevelManager::Awake() {
  BaseEvent::Awake();
  Ins = this;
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
  LoadingProgress(1.0f);
}

void LevelManager::OnUnLoad(Scene& scene) {
  if (auto it = unLoadSceneActions.find(scene.handle); it != unLoadSceneActions.end()) {
    auto action = std::move(it->second);
    unLoadSceneActions.erase(it);
    if (action) action();
  }
  if (UILoadingPanel* p = UILoadingPanel::Ins.get()) p->SetProgress(2);
}

bool LevelManager::CheckLevel(const Scene& scene) {
  std::string missing;
  auto need = [&](const char* what) {
    if (!missing.empty()) missing += ", ";
    missing += what;
  };
  PlayerController* star = Player.get();
  if (star) {
    if (!star->missingPart().empty()) need(star->missingPart().c_str());
  } else {
    // Without a star nothing else was looked up; name every other piece that is absent too.
    need("\"Player\" with a PlayerController");
    GameObject* points = GameObject::Find("PathPoints");
    PathPoints* path = points ? points->GetComponent<PathPoints>() : nullptr;
    if (!path) need("\"PathPoints\"");
    else if (path->points.size() < 2) need("a path of at least two points in \"PathPoints\"");
    if (!GameObject::Find("Cameras")) need("\"Cameras\" with a PlayerCamera");
    if (!GameObject::Find("StagePoint")) need("\"StagePoint\"");
  }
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
  coinsAtLoad_ = GameData::CoinCount();
  reportIndex_ = RunReport::Get().AddLevel({{"scene", active.name}, {"buildIndex", active.buildIndex},
                                            {"outcome", "playing"}, {"charm", Player ? Player->CharmValue : 0},
                                            {"multiplier", 0}, {"coins", "0"}});
  hasReport_ = true;
  if (!playable_) BackToStartPanel();
}

void LevelManager::UpdateReport(const char* outcome) {
  if (!hasReport_ || reportIndex_ >= RunReport::Get().levelCount()) return;
  nlohmann::json& r = RunReport::Get().Level(reportIndex_);
  if (outcome) r["outcome"] = outcome;
  if (PlayerController* star = Player.get()) {
    r["charm"] = star->CharmValue;
    r["multiplier"] = star->CharmRate;
  }
  r["coins"] = ToDecimalString(GameData::CoinCount() - coinsAtLoad_);
}

void LevelManager::StartLevel() {
  PlayerController* star = Player.get();
  if (!playable_ || !star) {
    Log::Error("LevelManager: the level in play cannot be started");
    BackToStartPanel();  // the start tap has just swapped it for the in-game panel
    return;
  }
  resultId = 0;
  GameAllAnalytics::SendStart();
  star->OnStartMove();
  if (star->movePart) star->movePart->CanMove = true;
  CurLevelScore = 0;
  OpenPanel(UIPanelEnum::UIMainPanel);
  OrvellStudiosSDK::SendStart(ActiveSceneName(), Coins());
}

void LevelManager::OpenWinPanel(int mul) {
  if (isComplete) return;
  isComplete = true;
  GameAllAnalytics::SendWin();
  OpenPanel(UIPanelEnum::UIResultPanel, {CurLevelScore, mul});
  OrvellStudiosSDK::SendComplete(ActiveSceneName(), Coins());
  Prefs::SetString(LEVEL_COMPLETE, std::to_string(CurSceneIndex));
  UpdateReport("won");
}

void LevelManager::OpenLosePanel() {
  if (isComplete) return;
  isComplete = true;
  GameAllAnalytics::SendLose();
  OpenPanel(UIPanelEnum::UILosePanel);
  OrvellStudiosSDK::SendFailed(ActiveSceneName(), Coins());
  UpdateReport("lost");
}

void LevelManager::GoNextLevel(std::function<void()> endAction) {
  UpdateReport(nullptr);
  GameData::UpgradeLevel();
  CurSceneIndex += 1;
  if (CurSceneIndex >= SceneManager::sceneCountInBuildSettings()) CurSceneIndex = 1;
  LoadingProgress(0.0f);
  Ref<LevelManager> self = this;
  LoadScene(CurSceneIndex, [self, endAction] {
    if (!self) return;
    self->InitPlayer();
    if (endAction) endAction();
    OrvellStudiosSDK::SendStart(ActiveSceneName(), Coins());
  });
}

void LevelManager::OnReset() {
  UpdateReport(nullptr);
  resultId = 0;
  LoadingProgress(0.0f);
  Ref<LevelManager> self = this;
  std::string name = ActiveSceneName();
  LoadScene(name, [self] {
    if (self) self->InitPlayer();
  });
  GameAllAnalytics::SendReset();
  OrvellStudiosSDK::SendReStart(name, Coins());
}

void LevelManager::OnAddCoin(Vector3) {
  VibrationManager::Vibrate(100);
  GameData::UpdateCoin(BigInteger(1));
  CurLevelScore += 1;
}
