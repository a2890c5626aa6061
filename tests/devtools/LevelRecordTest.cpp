// What the level record counts (LevelTally) for a level walked by the hold player on a
// small straight runway (tests/devtools/scenes/Straight), everything on the centre line.
#include <gtest/gtest.h>

#include "LevelFixture.h"
#include "crowd/ColliderEntity.h"
#include "crowd/NpcController.h"
#include "devtools/LevelAutoplay.h"
#include "devtools/LevelTally.h"
#include "platform/app/AppOptions.h"
#include "platform/render/Screen.h"

using namespace rw;

namespace {

class LevelRecord : public LevelFixture {
 protected:
  void SetUp() override {
    LevelFixture::SetUp();
    Screen::SetSize(450, 800);
  }
  NpcController* Fan(const char* prefab, float z, int charm, int add, int minus) {
    auto* fan = Place(prefab, {0, 0, z}, 90)->GetComponent<NpcController>();  // facing +x: she comes from its side
    fan->CharmValue = charm;
    fan->AddCharmValue = add;
    fan->MinusCharmValue = minus;
    fan->Radius = 1.6f;
    return fan;
  }
};

TEST_F(LevelRecord, CountsWhatSheMetAndTheTimeFromTheStartToTheWin) {
  AppOptions options;
  options.autoplay = true;
  options.player = "hold";
  options.fixedDt = 0.02f;
  LoadSceneFile(std::filesystem::path(RW_SOURCE_DIR) / "tests/devtools/scenes/Straight.scene.json");
  Place("Runway/PickUpGood", {0, 0, 5}, 0)->GetComponent<ColliderEntity>()->Value = 5;
  Place("Runway/PickUpBad", {0, 0, 8}, 0)->GetComponent<ColliderEntity>()->Value = -5;
  Fan("Runway/FriendlyFan", 12, 0, 0, 0);
  Fan("Runway/Fan", 20, 50, 4, 3);  // beats her: 10 -> 7
  Fan("Runway/Fan", 30, 5, 6, 4);   // she beats it: 7 -> 13
  Step(1);
  LevelTally tally;
  tally.Begin();

  LevelAutoplay hold;
  ASSERT_TRUE(hold.OnStart(options));
  StartLevel();
  for (int frame = 1; frame < 3000 && manager_->outcome == LevelManager::Outcome::Playing; ++frame) {
    hold.Steer(*Star());
    Step(1, 0.02f);
    tally.Observe();
  }
  const nlohmann::json r = tally.ToJson();
  EXPECT_EQ(manager_->outcome, LevelManager::Outcome::Won);
  EXPECT_EQ(Star()->CharmValue, 13);
  EXPECT_EQ(r["fans"], (nlohmann::json{{"joined", 1}, {"won", 1}, {"lost", 1}}));
  EXPECT_EQ(r["pickups"], (nlohmann::json{{"good", 1}, {"bad", 1}}));
  // 40 units at no more than 7 a second, two confrontations and 3 seconds on the stage.
  ASSERT_TRUE(r["time"].is_number()) << r.dump();
  EXPECT_GT(r["time"].get<double>(), 40.0 / 7 + 3 + 2);
  EXPECT_LT(r["time"].get<double>(), 40);
}

}  // namespace
