/*
 * Keeps one run report record per level scene. The scene listener only marks a record as pending;
 * the next AfterFrame that finds a LevelManager opens it, and Update then rewrites its values
 * every frame. pending_, open_ and index_ carry this state between the calls.
 */
#include "devtools/LevelReport.h"

#include "data/GameData.h"
#include "platform/app/RunReport.h"
#include "platform/scene/SceneManager.h"
#include "runway/PlayerController.h"
#include "shell/LevelManager.h"

using namespace rw;

namespace {
const char* OutcomeName(LevelManager::Outcome o) {
  switch (o) {
    case LevelManager::Outcome::Won: return "won";
    case LevelManager::Outcome::Lost: return "lost";
    case LevelManager::Outcome::Playing: break;
  }
  return "playing";
}
}  // namespace

bool LevelReport::OnStart(const AppOptions&) {
  listener_ = SceneManager::AddSceneLoaded([this](Scene& s, LoadSceneMode) {
    if (s.buildIndex < 1) return;  // the boot scene is no level
    // Has to run before open_ is cleared, because Update does nothing for a closed record.
    Update();
    open_ = false;
    pending_ = true;
  });
  return true;
}

void LevelReport::AfterFrame(int frame) {
  frame_ = frame;
  LevelManager* lm = LevelManager::Ins.get();
  if (pending_ && lm) {  // LevelManager set the level up in the same load notification
    pending_ = false;
    open_ = true;
    // The baseline for the coins earned: with 120 here and 150 later, the record shows "30".
    coinsAtStart_ = GameData::CoinCount();
    const Scene& active = SceneManager::GetActiveScene();
    index_ = RunReport::Get().AddLevel({{"scene", active.name}, {"buildIndex", active.buildIndex},
                                        {"outcome", "playing"}, {"charm", 0}, {"multiplier", 0}, {"coins", "0"},
                                        {"startFrame", frame}});
    // The star may be missing; charm then stays at 0 until Update finds her.
    if (PlayerController* star = lm->Player.get()) RunReport::Get().Level(index_)["charm"] = star->CharmValue;
    tally_.Begin();
  }
  if (open_) tally_.Observe();
  Update();
}

// The listener captures this, so it must not outlive the plug-in.
LevelReport::~LevelReport() { SceneManager::RemoveListener(listener_); }

void LevelReport::OnEnd() { Update(); }

void LevelReport::Update() {
  LevelManager* lm = LevelManager::Ins.get();
  // The index check keeps Level from being asked for a record the report does not hold.
  if (!open_ || !lm || index_ >= RunReport::Get().levelCount()) return;
  nlohmann::json& r = RunReport::Get().Level(index_);
  // Rewritten on each call, while endFrame below is set once and keeps the first frame with an
  // outcome.
  r["outcome"] = OutcomeName(lm->outcome);
  // The run's frame (as --screenshot counts) at which the win or lose panel opened.
  if (lm->outcome != LevelManager::Outcome::Playing && !r.contains("endFrame")) r["endFrame"] = frame_;
  if (PlayerController* star = lm->Player.get()) r["charm"] = star->CharmValue;
  r["multiplier"] = lm->paidMultiplier;
  r["coins"] = ToDecimalString(GameData::CoinCount() - coinsAtStart_);
  // Merges the tally's keys into the record, replacing values of the same name.
  r.update(tally_.ToJson());
}
