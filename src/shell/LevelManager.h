#pragma once
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <unordered_map>

#include "platform/core/Ref.h"
#include "platform/core/Scene.h"
#include "platform/math/Vector.h"
#include "platform/scene/SceneManager.h"
#include "shell/BaseEvent.h"

class PlayerController;

// Which level scene is in play: loads and reloads it, finds the star, starts the level,
// shows the outcome, saves progress and moves on, repeating from the first level after
// the last.
class LevelManager : public BaseEvent {
 public:
  static constexpr const char* LEVEL_COMPLETE = "level_complete";
  static inline rw::Ref<LevelManager> Ins;

  int CurSceneIndex = 0;
  rw::Ref<PlayerController> Player;
  rw::Ref<rw::GameObject> EndEftGo;
  bool isComplete = false;
  int resultId = 0;
  std::unordered_map<int, std::function<void()>> unLoadSceneActions;
  std::unordered_map<std::string, std::function<void()>> loadSceneActions;
  std::unordered_map<int, std::function<void()>> loadSceneByIndexActions;
  int CurLevelScore = 0;

  void OnInit();
  void LoadScene(int sceneIndex, std::function<void()> endAction,
                 rw::LoadSceneMode mode = rw::LoadSceneMode::Single);
  void LoadScene(const std::string& sceneName, std::function<void()> endAction,
                 rw::LoadSceneMode mode = rw::LoadSceneMode::Single);
  void UnLoadScene(rw::Scene& scene, std::function<void()> endAction);
  void InitPlayer();
  void StartLevel();
  void OpenWinPanel(int mul);
  void OpenLosePanel();
  void GoNextLevel(std::function<void()> endAction = {});
  void OnReset();
  void OnAddCoin(rw::Vector3 position);
  void SetResult(int result) { resultId = result; }
  bool IsComplete() const { return isComplete; }

  // False when the loaded level lacks what the star needs (logged once at set-up).
  bool levelPlayable() const { return playable_; }
  // A level scene is loaded and set up: there is a star a start tap can set walking.
  bool hasPlayer() const;

  enum class Outcome { Playing, Won, Lost };
  // How the level in play ended; Playing until the win or lose panel opens.
  Outcome outcome = Outcome::Playing;
  // The multiplier the win paid; 0 until the level is won.
  int paidMultiplier = 0;

  // Reachable from creation on, so the start-up sequence can initialise it later. The
  // saved level's scene is read ahead while the tables load.
  void Awake() override;
  void OnDestroy() override;
  // Reads ahead the level that comes after the outcome, the frame after its card opens
  // (at start-up, the saved one).
  void Update() override;

 private:
  void OnLoaded(rw::Scene& scene, rw::LoadSceneMode mode);
  void OnUnLoad(rw::Scene& scene);
  // The build index to play at start-up: the one after the saved won level, wrapping
  // after the last; 1 on a first run or when the saved text is not a level.
  int LevelToPlay();
  // The won level the store holds, when it is one of this build's (1 to `last`); `text`
  // gets what the store holds.
  static std::optional<int> SavedWin(int last, std::string& text);
  // The build index after the won level, wrapping after the last; 1 when none was won.
  static int SceneAfter(std::optional<int> won, int last);

  int loadedListener_ = 0;
  int unloadedListener_ = 0;
  bool playable_ = false;
  int toPrepare_ = -1;  // build index to read ahead in the next Update; -1 for none
  std::set<int> unplayable_;  // build indices found unplayable since the last good level
};
