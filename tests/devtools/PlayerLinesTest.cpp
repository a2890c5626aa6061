// The autoplay players on a small straight runway (tests/devtools/scenes/Straight: 40
// units, the star starting with 10 charm): what her charm is once she has passed a gate,
// a stronger fan on the centre line or a cluster of fans, for the bot and for a player
// who only holds the finger down.
#include <string>
#include <vector>

#include "LevelFixture.h"
#include "crowd/ColliderEntity.h"
#include "crowd/NpcController.h"
#include "devtools/LevelAutoplay.h"
#include "platform/app/AppOptions.h"
#include "platform/core/World.h"
#include "platform/render/Screen.h"

using namespace rw;

namespace {

struct Thing {
  const char* prefab;  // "Runway/..."
  Vector3 position;
  float yaw;   // fans: 90 faces +x (stands left of the runway), 270 faces -x
  int charm;   // a fan's charm, or a pick-up's value
  int add = 0, minus = 0;
  float radius = 2;
};

struct Case {
  const char* name;
  std::vector<Thing> things;
  int botCharm, holdCharm;  // after passing everything
  int botJoined = 0;        // fans following the bot at the end
};

void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

class PlayerLines : public LevelFixture, public ::testing::WithParamInterface<Case> {
 protected:
  void SetUp() override {
    LevelFixture::SetUp();
    Screen::SetSize(450, 800);
  }

  struct Outcome {
    int charm;
    int joined;
    int beaten;  // fans that beat her
  };

  Outcome Play(const std::string& player) {
    LoadSceneFile(std::filesystem::path(RW_SOURCE_DIR) / "tests/devtools/scenes/Straight.scene.json");
    EXPECT_TRUE(manager_->levelPlayable());
    std::vector<NpcController*> fans;
    for (const Thing& t : GetParam().things) {
      GameObject* go = Place(t.prefab, t.position, t.yaw);
      if (auto* fan = go->GetComponent<NpcController>()) {
        fan->CharmValue = t.charm;
        fan->AddCharmValue = t.add;
        fan->MinusCharmValue = t.minus;
        fan->Radius = t.radius;
        fans.push_back(fan);
      } else if (auto* pickUp = go->GetComponent<ColliderEntity>()) {
        pickUp->Value = t.charm;
      }
    }
    Step(1);
    AppOptions options;
    options.autoplay = true;
    options.player = player;
    options.fixedDt = 0.02f;
    LevelAutoplay autoplay;
    EXPECT_TRUE(autoplay.OnStart(options));
    StartLevel();
    int beaten = 0;
    std::vector<int> charmAtContact(fans.size(), -1);
    auto passed = [&] {
      if (Star()->transform()->position().z < 30) return false;
      for (NpcController* fan : fans)
        if (fan->IsInHit && !fan->IsFriendly) return false;
      return true;
    };
    for (int frame = 0; frame < 2000 && !passed(); ++frame) {
      autoplay.Steer(*Star());
      Step(1, 0.02f);
      for (size_t i = 0; i < fans.size(); ++i)
        if (charmAtContact[i] < 0 && !fans[i]->IsFriendly && fans[i]->IsInHit) {
          charmAtContact[i] = Star()->CharmValue;
          beaten += Star()->CharmValue <= fans[i]->CharmValue;
        }
    }
    EXPECT_TRUE(passed()) << player << " did not get past z 30";
    return {Star()->CharmValue, static_cast<int>(Star()->FollowNpcs.size()), beaten};
  }
};

TEST_P(PlayerLines, TheBot) {
  Outcome bot = Play("bot");
  EXPECT_EQ(bot.charm, GetParam().botCharm);
  EXPECT_EQ(bot.beaten, 0) << "no fan beats the bot";
  EXPECT_EQ(bot.joined, GetParam().botJoined);
}

// The same scene walked straight down the centre line, for comparison.
TEST_P(PlayerLines, AHoldThatNeverSteers) {
  Outcome hold = Play("hold");
  EXPECT_EQ(hold.charm, GetParam().holdCharm);
  EXPECT_EQ(hold.joined, 0);
}

INSTANTIATE_TEST_SUITE_P(
    Scenes, PlayerLines,
    ::testing::Values(
        // Good and bad side by side across the centre line: the bot takes the good side.
        Case{"Gate", {{"Runway/PickUpGood", {-0.7f, 0, 10}, 0, 5}, {"Runway/PickUpBad", {0.7f, 0, 10}, 0, -5}}, 15, 10},
        // A rival she cannot beat stands on the centre line facing right: she passes in
        // front of it, on the one line where it does not see her.
        Case{"StrongerFanOnTheCentreLine", {{"Runway/Fan", {0, 0, 12}, 90, 50, 5, 5, 1.6f}}, 10, 5},
        // Two weaker rivals on the left, the second beaten only with the charm won from the
        // first (10 -> 16 -> 22), against one weaker rival on the right (14).
        Case{"ClusterWeighedInOrder",
             {{"Runway/Fan", {-3, 0, 10}, 90, 5, 6, 4},
              {"Runway/Fan", {-3, 0, 14}, 90, 12, 6, 4},
              {"Runway/Fan", {3, 0, 12}, 270, 5, 4, 4}},
             22, 10},
        // The weaker rival on the left pulls her into a stronger one standing behind it
        // (10 + 6 - 8): the bot takes the right side instead.
        Case{"StrongerFanInTheCluster",
             {{"Runway/Fan", {-3, 0, 10}, 90, 5, 6, 4},
              {"Runway/Fan", {-4.5f, 0, 11}, 90, 30, 5, 8},
              {"Runway/Fan", {3, 0, 12}, 270, 5, 4, 4}},
             14, 10},
        // Friendly fans either side and a bad pick-up between her and the right one.
        Case{"FriendsAroundABadPickUp",
             {{"Runway/FriendlyFan", {-3, 0, 10}, 90, 0},
              {"Runway/FriendlyFan", {3, 0, 16}, 270, 0},
              {"Runway/PickUpBad", {0, 0, 13}, 0, -5}},
             10, 5, 2}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
