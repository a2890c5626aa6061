// The shipped levels (build list Boot, Level01 ... Level12) through the level flow.
#include <cmath>
#include <fstream>
#include <optional>

#include <nlohmann/json.hpp>

#include "LevelFixture.h"
#include "crowd/NpcController.h"
#include "data/GameData.h"
#include "platform/core/World.h"
#include "platform/scene/SceneManager.h"
#include "platform/scene/SceneSystem.h"
#include "platform/storage/DataPaths.h"
#include "platform/storage/Prefs.h"
#include "platform/time/Time.h"
#include "runway/PathPoints.h"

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
};

TEST_F(LevelFlow, AfterARestartTheLevelAfterTheSavedWinIsLoaded) {
  const int last = SceneManager::sceneCountInBuildSettings() - 1;
  ASSERT_GE(last, 2);
  struct Case {
    std::optional<std::string> saved;  // nullopt: first run
    int scene;
  };
  const Case cases[] = {{std::nullopt, 1},
                        {"1", 2},
                        {std::to_string(last - 1), last},
                        {std::to_string(last), 1},  // after the last level, the first again
                        {std::to_string(last + 1), 1},
                        {"0", 1},
                        {"-1", 1},
                        {"two", 1},
                        {"", 1},
                        {"99999999999", 1}};
  for (const Case& c : cases) {
    const std::string name = c.saved.value_or("none");
    if (c.saved) Prefs::SetString(LevelManager::LEVEL_COMPLETE, *c.saved);
    else Prefs::DeleteKey(LevelManager::LEVEL_COMPLETE);
    Boot();
    EXPECT_EQ(manager_->CurSceneIndex, c.scene) << name;
    EXPECT_EQ(SceneManager::GetActiveScene().buildIndex, c.scene) << name;
    EXPECT_TRUE(manager_->levelPlayable());
    EXPECT_EQ(Prefs::GetString(LevelManager::LEVEL_COMPLETE, "none"), name) << "the saved key is left as it was";
    Destroy(manager_->gameObject());
    manager_ = nullptr;
    Step(1);
  }
  EXPECT_EQ(log().Count(LogLevel::Error, "cannot be played"), 0);
  EXPECT_EQ(log().Count(LogLevel::Warning, "not a level of this build"), 6);
}

TEST_F(LevelFlow, TheLevelNumberShownAgreesWithTheSceneAfterARestart) {
  struct Case {
    const char* what;
    int counter;       // the saved level counter
    int expectCounter;  // after start-up
  };
  // Level01 won: NEXT pressed (the counter moved on), or the game quit on the result panel.
  for (Case c : {Case{"went on", 2, 2}, Case{"quit before going on", 1, 2}}) {
    Prefs::SetString(LevelManager::LEVEL_COMPLETE, "1");
    Prefs::SetInt("level", c.counter);
    GameData::OnInit();
    Boot();
    EXPECT_EQ(SceneManager::GetActiveScene().name, "Level02") << c.what;
    EXPECT_EQ(GameData::level, c.expectCounter) << c.what;
    EXPECT_EQ(Prefs::GetInt("level"), c.expectCounter) << c.what;
    Destroy(manager_->gameObject());
    manager_ = nullptr;
    Step(1);
  }
}

TEST_F(LevelFlow, ACounterAtItsLimitStaysThereAndABadOneReadsAsTheFirstLevel) {
  Prefs::SetInt("level", INT32_MAX);
  GameData::OnInit();
  GameData::UpgradeLevel();
  EXPECT_EQ(GameData::level, INT32_MAX);
  EXPECT_EQ(Prefs::GetInt("level"), INT32_MAX);
  Prefs::SetInt("level", -5);
  GameData::OnInit();
  EXPECT_EQ(GameData::level, 1);
  EXPECT_EQ(log().Count(LogLevel::Warning, "GameData: the stored \"level\" is -5"), 1);
}

TEST_F(LevelFlow, AnUnplayableLevelOfTheBuildFallsBackToTheFirstThatPlays) {
  // A packaged folder whose first level lacks its stage; the second is the real Level01.
  const auto assets = std::filesystem::path(RW_BUILD_DIR) / "assets";
  const auto dir = dataDir() / "assets";
  std::filesystem::create_directories(dir / "Scenes");
  for (const char* sub : {"Resources", "Config", "Settings"})
    if (std::filesystem::exists(assets / sub)) std::filesystem::create_directory_symlink(assets / sub, dir / sub);
  nlohmann::json broken = nlohmann::json::parse(std::ifstream(assets / "Scenes/Level01.scene.json"));
  auto& objects = broken["objects"];
  for (auto it = objects.begin(); it != objects.end(); ++it)
    if ((*it)["name"] == "Stage" || (*it)["name"] == "StagePoint") {
      objects.erase(it);
      break;
    }
  std::ofstream(dir / "Scenes/Broken.scene.json") << broken.dump();
  std::filesystem::copy_file(assets / "Scenes/Boot.scene.json", dir / "Scenes/Boot.scene.json");
  std::filesystem::copy_file(assets / "Scenes/Level01.scene.json", dir / "Scenes/Level01.scene.json");
  std::ofstream(dir / "Scenes/build.json")
      << R"({"scenes": ["Boot.scene.json", "Broken.scene.json", "Level01.scene.json"]})";
  rw::DataPaths::SetPackagedDir(dir);

  Manager()->OnInit();  // a first run: level 1 is the broken one
  ASSERT_TRUE(StepUntil([&] { return Star() && SceneManager::GetActiveScene().name == "Level01"; }, 60));
  Step(1);
  EXPECT_TRUE(manager_->levelPlayable());
  EXPECT_EQ(manager_->CurSceneIndex, 2);
  EXPECT_EQ(log().Count(LogLevel::Error, "Level scene \"Broken\""), 1);
  EXPECT_EQ(log().Count(LogLevel::Error, "trying level 2 instead"), 1);
}

TEST_F(LevelFlow, GoingOnAfterTheLastLevelWrapsToTheFirstWhileTheCounterKeepsCounting) {
  // Level11 won last: Level12, the last level of this build, is played.
  ASSERT_EQ(SceneManager::sceneCountInBuildSettings(), 13);
  Prefs::SetString(LevelManager::LEVEL_COMPLETE, "11");
  Boot();
  ASSERT_EQ(manager_->CurSceneIndex, 12);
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

TEST_F(LevelFlow, TheNextLevelIsReadAheadUnderTheCardsWithoutTouchingWhatIsSaved) {
  Prefs::SetString(LevelManager::LEVEL_COMPLETE, "2");
  Boot();
  ASSERT_EQ(manager_->CurSceneIndex, 3);
  SceneSystem& scenes = World::Current().Get<SceneSystem>();
  const int counter = GameData::level;
  auto saved = [&] { return Prefs::GetString(LevelManager::LEVEL_COMPLETE) + " " + std::to_string(Prefs::GetInt("level")); };
  const std::string before = saved();

  manager_->OpenLosePanel();
  Step(2);
  EXPECT_EQ(scenes.preparedFile(), SceneManager::ScenePathByBuildIndex(3)) << "the restart's level";
  EXPECT_EQ(saved(), before) << "nothing is saved on a loss";
  manager_->OnReset();
  ASSERT_TRUE(StepUntil([&] { return Star() && !manager_->IsComplete(); }, 20));
  EXPECT_TRUE(scenes.lastLoadTimes().prepared);
  EXPECT_EQ(manager_->CurSceneIndex, 3);

  manager_->OpenWinPanel(2);
  const std::string won = saved();
  EXPECT_EQ(Prefs::GetString(LevelManager::LEVEL_COMPLETE), "3");
  Step(2);
  EXPECT_EQ(scenes.preparedFile(), SceneManager::ScenePathByBuildIndex(4));
  EXPECT_EQ(saved(), won) << "reading ahead saves nothing";
  EXPECT_EQ(GameData::level, counter);
  EXPECT_EQ(manager_->CurSceneIndex, 3);
  EXPECT_EQ(SceneManager::GetActiveScene().name, "Level03");
  manager_->GoNextLevel();
  ASSERT_TRUE(StepUntil([&] { return Star() && SceneManager::GetActiveScene().name == "Level04"; }, 20));
  EXPECT_TRUE(scenes.lastLoadTimes().prepared);
  EXPECT_EQ(manager_->CurSceneIndex, 4);
  EXPECT_TRUE(manager_->levelPlayable());
  EXPECT_EQ(GameData::level, counter + 1);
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
  for (int f = 1; f < 3000; ++f) {
    x += ((f / 60) % 2 == 0) ? 8.0f : -8.0f;
    t.push_back({f, 0, "move", x, 300});
  }
  Script(t);
  PlayerController* star = Star();
  PlayerMovePart* part = star->movePart.get();
  // Her root walks the centre line but cuts each of its points by up to 0.32 units (a
  // point counts as reached within a squared distance of 0.1), which takes it a few
  // hundredths off the line on the arcs; her offset across the runway adds to that.
  // Each leg of the authored runway, by the nearest authored segment.
  const auto& corners = GameObject::Find("PathPoints")->GetComponent<PathPoints>()->points;
  auto legOf = [&](Vector3 p) {
    size_t best = 0;
    float bestD = 1e9f;
    for (size_t i = 0; i + 1 < corners.size(); ++i) {
      Vector3 a = corners[i], ab = corners[i + 1] - a;
      float t = std::clamp(Vector3::Dot(p - a, ab) / Vector3::Dot(ab, ab), 0.0f, 1.0f);
      if (float d = Vector3::Distance(p, a + ab * t); d < bestD) bestD = d, best = i;
    }
    return best;
  };
  float rootOff = 0;
  std::vector<float> widest(corners.size() - 1, 0.0f);
  while (!star->PathMove->isMoveEnd) {
    Step(1);
    ASSERT_LT(Time::frameCount(), 4000);
    float x = part->transform()->localPosition().x;
    ASSERT_GE(x, part->MinX);
    ASSERT_LE(x, part->MaxX);
    Vector3 r = star->transform()->position();
    rootOff = std::max(rootOff, DistanceFromPath(r));
    size_t leg = legOf(r);
    widest[leg] = std::max(widest[leg], DistanceFromPath(part->transform()->position()));
  }
  EXPECT_LT(rootOff, 0.05f);
  for (size_t leg = 0; leg < widest.size(); ++leg) {
    EXPECT_LE(widest[leg], part->MaxX + rootOff + 1e-3f) << "leg " << leg;
    EXPECT_GE(widest[leg], part->MaxX - 0.1f) << "leg " << leg;  // she did reach the edge
  }
}

TEST_F(LevelFlow, HoldingThroughLevel01WinsAndSavesTheLevel) {
  Boot();
  manager_->StartLevel();
  Script({{0, 0, "down", 225, 300}});
  PlayerController* star = Star();
  ASSERT_TRUE(StepUntil([&] { return manager_->IsComplete(); }, 4000));
  EXPECT_TRUE(star->PathMove->isMoveEnd);
  EXPECT_EQ(Prefs::GetString(LevelManager::LEVEL_COMPLETE), "1");
  EXPECT_EQ(SceneManager::GetActiveScene().name, "Level01");
  EXPECT_EQ(manager_->outcome, LevelManager::Outcome::Won);
  EXPECT_EQ(manager_->paidMultiplier, star->CharmValue / star->ShowCharm);
  // The centre line passes every fan outside its watch circle.
  for (NpcController* npc : FindObjectsOfType<NpcController>()) {
    EXPECT_EQ(npc->CheckCount, 0) << npc->gameObject()->name();
    EXPECT_FALSE(npc->IsInHit) << npc->gameObject()->name();
  }
}

TEST_F(LevelFlow, SteeringToAFansSideReachesIt) {
  Boot();
  manager_->StartLevel();
  // Where the first friendly fan stands along the first leg (which runs along +z).
  const float friendZ = FindDeep(GameObject::Find("Crowd")->transform(), "Friend00")->position().z;
  // One wide drag to the right edge of the runway, then hold.
  Script({{0, 0, "down", 225, 300}, {1, 0, "move", 325, 300}});
  PlayerController* star = Star();
  ASSERT_TRUE(StepUntil([&] { return !star->FollowNpcs.empty(); }, 1200));
  EXPECT_EQ(star->FollowNpcs[0]->gameObject()->name(), "Friend00");
  EXPECT_LT(star->transform()->position().z, friendZ);  // she met it from its side, before passing it
}

}  // namespace
