#pragma once
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/core/Ref.h"

class ColliderEntity;
class NpcController;

// What the star met in the level in play, read after each frame from the scene's public
// state: fans who joined her, confrontations she won and lost, pick-ups taken (good:
// value above 0), and the game seconds from the start tap to the outcome.
// A confrontation's winner is decided when the fan starts reacting, on her charm then:
// her charm after the last frame plus this frame's pick-ups, which the physics step
// delivers before the fans look.
class LevelTally {
 public:
  /// Remembers the fans and pick-ups of the level just set up.
  void Begin();
  /// Counts what changed in the frame just run.
  void Observe();
  /// {"time": seconds or null while unfinished, "fans": {joined, won, lost}, "pickups": {good, bad},
  /// "frames": {firstConfrontation, secondFollower}}.
  nlohmann::json ToJson() const;

 private:
  struct Fan {
    rw::Ref<NpcController> npc;
    bool reacting = false, joined = false;
  };
  struct PickUp {
    rw::Ref<ColliderEntity> entity;
    int value = 0;
    bool taken = false;
  };
  std::vector<Fan> fans_;
  std::vector<PickUp> pickUps_;
  int charm_ = 0;  // the star's charm after the last frame observed
  int joined_ = 0, won_ = 0, lost_ = 0, good_ = 0, bad_ = 0;
  float startedAt_ = -1, endedAt_ = -1;  // game seconds
  // Run frames (as --screenshot counts them) of moments worth a screenshot; -1 until seen.
  int firstConfrontationFrame_ = -1, secondJoinFrame_ = -1;
};
