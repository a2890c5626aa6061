/*
 * Runs the level cycle around scene loads. Each load stores an action first, and OnLoaded runs it
 * when the scene arrives; for levels that action is InitPlayer, which resets the round and checks
 * that the scene can be played. StartLevel then sets the star moving, the win or lose panel closes
 * the round once, and GoNextLevel or OnReset loads again. Alongside this, toPrepare_ carries one
 * build index to Update for reading ahead.
 */
#include "shell/LevelManager.h"

#include "analytics/GameAllAnalytics.h"
#include "analytics/OrvellStudiosSDK.h"
#include "data/GameData.h"
#include "platform/core/World.h"
#include "platform/log/Log.h"
#include "platform/serialize/TypeRegistry.h"
#include "platform/storage/Prefs.h"
#include "runway/LevelCheck.h"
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
  // The callbacks hold a Ref instead of a plain this, so a scene event that arrives after this
  // object is destroyed does nothing.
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

  CurSceneIndex = LevelToPlay();
  LoadScene(CurSceneIndex, [self] {
    if (self) self->InitPlayer();
  });
}

// With last = 5, a stored "3" gives 3, while "0", "6" or text that isn't a number gives nullopt.
// The text is filled in even when rejected, so that the caller can log it.
std::optional<int> LevelManager::SavedWin(int last, std::string& text) {
  text.clear();
  if (!Prefs::HasKey(LEVEL_COMPLETE)) return std::nullopt;
  text = Prefs::GetString(LEVEL_COMPLETE);
  auto won = NumberParse::Int32(text);
  if (!won || *won < 1 || *won > last) return std::nullopt;
  return won;
}

// With last = 5, a win on 3 gives 4, and a win on 5 or no win gives 1.
int LevelManager::SceneAfter(std::optional<int> won, int last) { return !won || *won == last ? 1 : *won + 1; }

int LevelManager::LevelToPlay() {
  // Build index 0 is not a level, so six scenes in the build give levels 1 to 5.
  const int last = SceneManager::sceneCountInBuildSettings() - 1;
  // A first run has no saved key and returns here, without the warning meant for a bad value.
  if (last < 1 || !Prefs::HasKey(LEVEL_COMPLETE)) return 1;
  std::string text;
  const std::optional<int> won = SavedWin(last, text);
  if (!won) {
    Log::Warning("LevelManager: the saved \"" + std::string(LEVEL_COMPLETE) + "\" is \"" + text +
                 "\", not a level of this build (1 to " + std::to_string(last) + "); starting from level 1");
    return 1;
  }
  // The check below maps the level counter to a scene. With five levels, counter 8 gives (8 - 1) %
  // 5 + 1 = 3, so a saved win on 3 means the counter still has to move; counter 9 gives 4 and is
  // left alone.
  const int next = SceneAfter(won, last);
  // Won but quit before going on: the level counter has not moved yet, so the start
  // panel would show the won level's number over the next level's scene.
  if ((GameData::level - 1) % last + 1 == *won) GameData::UpgradeLevel();
  return next;
}

void LevelManager::Awake() {
  BaseEvent::Awake();
  Ins = this;
  // The text is ignored here: LevelToPlay looks up the same value later and logs a bad one, so it
  // is reported once.
  std::string text;
  const int last = SceneManager::sceneCountInBuildSettings() - 1;
  toPrepare_ = SceneAfter(SavedWin(last, text), last);
}

void LevelManager::OnDestroy() {
  SceneManager::RemoveListener(loadedListener_);
  SceneManager::RemoveListener(unloadedListener_);
  // Another instance may have taken over Ins by now; only this object's own entry is cleared.
  if (Ins.get() == this) Ins = nullptr;
  BaseEvent::OnDestroy();
}

void LevelManager::Update() {
  if (toPrepare_ < 0) return;
  SceneManager::PrepareScene(toPrepare_);
  toPrepare_ = -1;
}

void LevelManager::LoadScene(int sceneIndex, std::function<void()> endAction, LoadSceneMode mode) {
  // Stored before the load is requested, so OnLoaded finds it however soon the scene arrives.
  // While an action is still waiting for the same index, try_emplace keeps that one and drops the
  // new one.
  loadSceneByIndexActions.try_emplace(sceneIndex, std::move(endAction));
  SceneManager::LoadScene(sceneIndex, mode);
}

void LevelManager::LoadScene(const std::string& sceneName, std::function<void()> endAction, LoadSceneMode mode) {
  // OnLoaded looks this up by scene.name, so the key has to be the scene's name and not its path.
  loadSceneActions.try_emplace(sceneName, std::move(endAction));
  SceneManager::LoadScene(sceneName, mode);
}

void LevelManager::UnLoadScene(Scene& scene, std::function<void()> endAction) {
  unLoadSceneActions.try_emplace(scene.handle, std::move(endAction));
  SceneManager::UnloadSceneAsync(scene);
}

void LevelManager::OnLoaded(Scene& scene, LoadSceneMode) {
  if (auto it = loadSceneActions.find(scene.name); it != loadSceneActions.end()) {
    // Moved out and erased before it runs, because the action may request another load, as
    // InitPlayer does for a substitute level. That insert could invalidate the iterator.
    auto action = std::move(it->second);
    loadSceneActions.erase(it);
    if (action) action();
  }
  if (auto it = loadSceneByIndexActions.find(scene.buildIndex); it != loadSceneByIndexActions.end()) {
    auto action = std::move(it->second);
    loadSceneByIndexActions.erase(it);
    if (action) action();
  }
  // A scene loaded on top of another doesn't take over as the active one here.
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

// Runs after each level load. It clears the last round's outcome, finds the star and hides the end
// effect, then either accepts the level or loads a substitute and runs again for that one.
void LevelManager::InitPlayer() {
  isComplete = false;
  GameObject* go = GameObject::Find("Player");
  Player = go ? go->GetComponent<PlayerController>() : nullptr;
  Scene& active = SceneManager::GetActiveScene();
  // Taken from the active scene, so it is also right after OnReset, which loads by name.
  CurSceneIndex = active.buildIndex;
  if (GameObject* end = GameObject::Find("EndPoint"))
    if (end->transform()->childCount() > 0) {
      EndEftGo = end->transform()->GetChild(0)->gameObject();
      EndEftGo->SetActive(false);
    }
  outcome = Outcome::Playing;
  paidMultiplier = 0;
  std::string missing = LevelCheck::Missing();
  playable_ = missing.empty();
  if (playable_) {
    // One good level ends the search, so earlier failures are tried afresh next time.
    unplayable_.clear();
    return;
  }
  std::string line = "Level scene \"" + active.name + "\" (" + active.path + ") cannot be played: missing " + missing;
  // A level of the build list that cannot be played must not trap the player: the
  // first level that passes its checks is played instead.
  if (active.buildIndex >= 1) {
    unplayable_.insert(active.buildIndex);
    // Each failure adds its index to the set, so the search ends. With levels 1 to 3, if 2 fails
    // then 1 is tried, then 3; if these fail too, the loop finds nothing, the set is cleared and
    // the player returns to the start panel.
    for (int i = 1; i < SceneManager::sceneCountInBuildSettings(); ++i) {
      if (unplayable_.contains(i)) continue;
      Log::Error(line + "; trying level " + std::to_string(i) + " instead");
      CurSceneIndex = i;
      Ref<LevelManager> self = this;
      LoadScene(i, [self] {
        if (self) self->InitPlayer();
      });
      return;
    }
    unplayable_.clear();
  }
  Log::Error(line);
  BackToStartPanel();
}

bool LevelManager::hasPlayer() const { return Player.get() != nullptr; }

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
  // Counts the coins of this run only; OpenWinPanel passes it to the result panel.
  CurLevelScore = 0;
  OpenPanel(UIPanelEnum::UIMainPanel);
  OrvellStudiosSDK::SendStart(ActiveSceneName(), Coins());
}

void LevelManager::OpenWinPanel(int mul) {
  // The first outcome stands: a win after a loss, or a second win, is ignored until InitPlayer
  // clears the flag.
  if (isComplete) return;
  isComplete = true;
  GameAllAnalytics::SendWin();
  OpenPanel(UIPanelEnum::UIResultPanel, {CurLevelScore, mul});
  OrvellStudiosSDK::SendComplete(ActiveSceneName(), Coins());
  outcome = Outcome::Won;
  paidMultiplier = mul;
  // Saved as soon as the level is won, so quitting on the result panel still resumes at the next
  // level through LevelToPlay.
  Prefs::SetString(LEVEL_COMPLETE, std::to_string(CurSceneIndex));
  toPrepare_ = SceneAfter(CurSceneIndex, SceneManager::sceneCountInBuildSettings() - 1);
}

void LevelManager::OpenLosePanel() {
  if (isComplete) return;
  isComplete = true;
  GameAllAnalytics::SendLose();
  OpenPanel(UIPanelEnum::UILosePanel);
  outcome = Outcome::Lost;
  OrvellStudiosSDK::SendFailed(ActiveSceneName(), Coins());
  toPrepare_ = CurSceneIndex;  // the restart; usually still held from its load
}

void LevelManager::GoNextLevel(std::function<void()> endAction) {
  GameData::UpgradeLevel();
  CurSceneIndex += 1;
  // With six scenes in the build, going on from 5 gives 6, which wraps to 1 and skips the boot
  // scene at 0.
  if (CurSceneIndex >= SceneManager::sceneCountInBuildSettings()) CurSceneIndex = 1;
  LoadingProgress(0.0f);
  Ref<LevelManager> self = this;
  LoadScene(CurSceneIndex, [self, endAction] {
    if (!self) return;
    // Set-up comes first, so endAction sees the state that InitPlayer has reset.
    self->InitPlayer();
    if (endAction) endAction();
    OrvellStudiosSDK::SendStart(ActiveSceneName(), Coins());
  });
}

void LevelManager::OnReset() {
  resultId = 0;
  LoadingProgress(0.0f);
  Ref<LevelManager> self = this;
  // Read before the load, since both the reload and the report below need the name of the level
  // being restarted.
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
