// The shipped levels (build list Boot, Level01, Level02) through the level flow.
#include <cmath>

#include "LevelFixture.h"
#include "crowd/NpcController.h"
#include "platform/core/World.h"
#include "data/GameData.h"
#include "platform/app/RunReport.h"
#include "platform/scene/SceneManager.h"
#include "platform/storage/Prefs.h"
#include "platform/time/Time.h"

using namespace rw;

namespace {

class LevelFlow : public LevelFixture {
 protected:
  // Start-up's hand-over: the level flow loads the saved level.
  void Boot() {
    Manager()->OnInit();
    ASSERT_TRUE(StepUntil([&] { return Star() != nullptr; }, 20));
    Step(1);
  }
  const nlohmann::json& LastRecord() { return RunReport::Get().Level(RunReport::Get().levelCount() - 1); }
};

TEST_F(LevelFlow, SavedLevelCompleteChoosesTheLevelToLoad) {
  ASSERT_EQ(SceneManager::sceneCountInBuildSettings(), 3);
  struct Case {
    const char* saved;  // nullptr: first run
    int scene;
  };
  const Case cases[] = {{nullptr, 1}, {"1", 1}, {"2", 2}, {"3", 1}, {"0", 1}, {"-1", 1}, {"two", 1}, {"", 1}};
  for (const Case& c : cases) {
    if (c.saved) Prefs::SetString(LevelManager::LEVEL_COMPLETE, c.saved);
    else Prefs::DeleteKey(LevelManager::LEVEL_COMPLETE);
    Boot();
    EXPECT_EQ(manager_->CurSceneIndex, c.scene) << (c.saved ? c.saved : "none");
    EXPECT_EQ(SceneManager::GetActiveScene().buildIndex, c.scene) << (c.saved ? c.saved : "none");
    EXPECT_TRUE(manager_->levelPlayable());
    Destroy(manager_->gameObject());
    manager_ = nullptr;
    Step(1);
  }
  EXPECT_EQ(log().Count(LogLevel::Error, "cannot be played"), 0);
  // One line for each saved level that is not a level scene ("3", "0", "-1", "two", "").
  EXPECT_EQ(log().Count(LogLevel::Warning, "is not a level scene of this build"), 5);
}

TEST_F(LevelFlow, GoingOnAfterTheLastLevelWrapsToTheFirstWhileTheCounterKeepsCounting) {
  Prefs::SetString(LevelManager::LEVEL_COMPLETE, "2");
  Boot();
  ASSERT_EQ(manager_->CurSceneIndex, 2);
  const int counter = GameData::level;
  auto loaded = [&](const char* scene) { return Star() && SceneManager::GetActiveScene().name == scene; };
  manager_->GoNextLevel();
  ASSERT_TRUE(StepUntil([&] { return loaded("Level01"); }, 20));
  EXPECT_EQ(manager_->CurSceneIndex, 1);
  EXPECT_EQ(GameData::level, counter + 1);
  manager_->GoNextLevel();
  ASSERT_TRUE(StepUntil([&] { return loaded("Level02"); }, 20));
  EXPECT_EQ(manager_->CurSceneIndex, 2);
  EXPECT_EQ(GameData::level, counter + 2);
  EXPECT_EQ(Prefs::GetInt("level"), counter + 2);
}

TEST_F(LevelFlow, SteeringKeepsHerWithinLimitsOfTheCentreLineOnEveryLeg) {
  Boot();
  // The path and the steering alone: no fan pulls her aside, no pick-up ends the walk.
  GameObject::Find("Crowd")->SetActive(false);
  GameObject::Find("PickUps")->SetActive(false);
  manager_->StartLevel();
  // Zigzag: 60 frames right, 60 frames left, 8 pixels a frame, all the way.
  std::vector<Touch> t{{0, 0, "down", 225, 300}};
  float x = 225;
  for (int f = 1; f < 1400; ++f) {
    x += ((f / 60) % 2 == 0) ? 8.0f : -8.0f;
    t.push_back({f, 0, "move", x, 300});
  }
  Script(t);
  PlayerController* star = Star();
  PlayerMovePart* part = star->movePart.get();
  // Her root walks the centre line but cuts each of its points by up to 0.32 units (a
  // point counts as reached within a squared distance of 0.1), which takes it a few
  // hundredths off the line on the arcs; her offset across the runway adds to that.
  float rootOff = 0, widest[3] = {0, 0, 0};
  while (!star->PathMove->isMoveEnd) {
    Step(1);
    ASSERT_LT(Time::frameCount(), 2000);
    float x = part->transform()->localPosition().x;
    ASSERT_GE(x, part->MinX);
    ASSERT_LE(x, part->MaxX);
    Vector3 r = star->transform()->position();
    rootOff = std::max(rootOff, DistanceFromPath(r));
    int leg = r.z < 31.5f ? 0 : (r.x < 19.5f ? 1 : 2);
    widest[leg] = std::max(widest[leg], DistanceFromPath(part->transform()->position()));
  }
  EXPECT_LT(rootOff, 0.05f);
  for (int leg = 0; leg < 3; ++leg) {
    EXPECT_LE(widest[leg], part->MaxX + rootOff + 1e-3f) << "leg " << leg;
    EXPECT_GE(widest[leg], part->MaxX - 0.1f) << "leg " << leg;  // she did reach the edge
  }
}

TEST_F(LevelFlow, HoldingThroughLevel01WinsAndSavesTheLevel) {
  Boot();
  manager_->StartLevel();
  Script({{0, 0, "down", 225, 300}});
  PlayerController* star = Star();
  ASSERT_TRUE(StepUntil([&] { return manager_->IsComplete(); }, 2000));
  EXPECT_TRUE(star->PathMove->isMoveEnd);
  EXPECT_EQ(Prefs::GetString(LevelManager::LEVEL_COMPLETE), "1");
  const auto& r = LastRecord();
  EXPECT_EQ(r["scene"], "Level01");
  EXPECT_EQ(r["buildIndex"], 1);
  EXPECT_EQ(r["outcome"], "won");
  EXPECT_EQ(r["charm"], star->CharmValue);
  EXPECT_EQ(r["multiplier"], star->CharmValue / star->ShowCharm);
  EXPECT_EQ(r["coins"], "0");  // nothing paid yet: the result panel pays
  // The centre line passes every fan outside its watch circle.
  for (NpcController* npc : FindObjectsOfType<NpcController>()) {
    EXPECT_EQ(npc->CheckCount, 0) << npc->gameObject()->name();
    EXPECT_FALSE(npc->IsInHit) << npc->gameObject()->name();
  }
}

TEST_F(LevelFlow, SteeringToAFansSideReachesIt) {
  Boot();
  manager_->StartLevel();
  // One wide drag to the right edge of the runway, then hold.
  Script({{0, 0, "down", 225, 300}, {1, 0, "move", 325, 300}});
  PlayerController* star = Star();
  ASSERT_TRUE(StepUntil([&] { return !star->FollowNpcs.empty(); }, 300));
  EXPECT_EQ(star->FollowNpcs[0]->gameObject()->name(), "Friend00");
  EXPECT_LT(star->transform()->position().z, 9.0f);  // she met it from its side, before passing it
}

}  // namespace
