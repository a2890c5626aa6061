/*
 * Tallies a level by comparing the scene with what Begin recorded. Begin has to run once the
 * level's objects exist, because Observe checks just the fans and pick-ups stored then. Observe
 * latches a flag per item, so repeated calls count an event once, and ToJson turns the totals into
 * a report.
 */
#include "devtools/LevelTally.h"

#include <cmath>

#include "crowd/ColliderEntity.h"
#include "crowd/NpcController.h"
#include "platform/core/World.h"
#include "platform/time/Time.h"
#include "runway/PlayerController.h"
#include "shell/LevelManager.h"
#include "ui/UIManager.h"

using namespace rw;

void LevelTally::Begin() {
  *this = LevelTally();
  for (NpcController* npc : FindObjectsOfType<NpcController>()) fans_.push_back({npc});
  // The value is stored now, so Observe can still add it after the pick-up is switched off.
  for (ColliderEntity* e : FindObjectsOfType<ColliderEntity>()) pickUps_.push_back({e, e->Value});
  if (LevelManager* lm = LevelManager::Ins.get())
    if (PlayerController* star = lm->Player.get()) charm_ = star->CharmValue;
}

void LevelTally::Observe() {
  LevelManager* lm = LevelManager::Ins.get();
  PlayerController* star = lm ? lm->Player.get() : nullptr;
  if (!star) return;  // the scene is going
  if (startedAt_ < 0) {
    UIManager* ui = UIManager::Instance.get();
    if (star->IsRun || (ui && ui->IsPanelActive(UIPanelEnum::UIMainPanel))) startedAt_ = Time::time();
  }
  if (startedAt_ >= 0 && endedAt_ < 0 && lm->outcome != LevelManager::Outcome::Playing) endedAt_ = Time::time();

  int charmSeen = charm_;  // what a fan starting to react this frame compared against
  // Pick-ups go before fans so that charmSeen is complete: charm 5 plus a 3 taken this frame beats
  // a fan of 7, as 8 > 7.
  for (PickUp& p : pickUps_) {
    if (p.taken || !p.entity || p.entity->gameObject()->activeSelf()) continue;
    p.taken = true;
    charmSeen += p.value;
    // A value of 0 counts as bad.
    ++(p.value > 0 ? good_ : bad_);
  }
  for (Fan& f : fans_) {
    NpcController* npc = f.npc.get();
    if (!npc) continue;
    if (npc->IsFriendly) {
      if (!f.joined && npc->IsInFollow) {
        f.joined = true;
        if (++joined_ == 2) secondJoinFrame_ = Time::frameCount() - 1;
      }
      continue;
    }
    if (!f.reacting && (npc->IsInHit || npc->CheckCount > 0)) {
      f.reacting = true;
      // Equal charm counts as lost.
      ++(charmSeen > npc->CharmValue ? won_ : lost_);
      if (firstConfrontationFrame_ < 0) firstConfrontationFrame_ = Time::frameCount() - 1;
    }
  }
  charm_ = star->CharmValue;
}

nlohmann::json LevelTally::ToJson() const {
  nlohmann::json time = nullptr;
  // Rounds to hundredths, so 12.3456 becomes 12.35; time stays null until both ends are set.
  if (startedAt_ >= 0 && endedAt_ >= 0) time = std::round(static_cast<double>(endedAt_ - startedAt_) * 100) / 100;
  return {{"time", time},
          {"fans", {{"joined", joined_}, {"won", won_}, {"lost", lost_}}},
          {"pickups", {{"good", good_}, {"bad", bad_}}},
          {"frames", {{"firstConfrontation", firstConfrontationFrame_}, {"secondFollower", secondJoinFrame_}}}};
}
