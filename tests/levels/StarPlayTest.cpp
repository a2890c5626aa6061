// The star, fans, pick-ups and outfits of the real prefabs in a small runway scene
// (tests/levels/scenes/Runway: a 24-unit leg, a right corner, a 14-unit leg, the stage),
// driven by scripted touches.
#include <cmath>
#include <set>

#include "LevelFixture.h"
#include "crowd/ColliderEntity.h"
#include "crowd/NpcController.h"
#include "crowd/ReporterController.h"
#include "platform/core/World.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/TextMesh.h"
#include "platform/time/Time.h"

using namespace rw;

namespace {

class StarPlay : public LevelFixture {
 protected:
  void SetUp() override {
    LevelFixture::SetUp();
    LoadTestScene("Runway");
    ASSERT_NE(Star(), nullptr);
    ASSERT_TRUE(manager_->levelPlayable());
  }
  Transform* Root() { return Star()->transform(); }
  Transform* Model() { return Star()->movePart->transform(); }
  // Starts the level and keeps a finger down, still, from the next frame on.
  void HoldToWalk() {
    StartLevel();
    Script({{0, 0, "down", 225, 300}});
  }
  NpcController* PlaceFan(const char* prefab, Vector3 pos, float yaw, int charm, int add = 7, int minus = 4) {
    GameObject* go = Place(prefab, pos, yaw);
    auto* npc = go->GetComponent<NpcController>();
    npc->CharmValue = charm;
    npc->AddCharmValue = add;
    npc->MinusCharmValue = minus;
    return npc;
  }
  // Texts of the floating tips on screen now.
  static std::set<std::string> FloatingTexts() {
    std::set<std::string> out;
    for (TextMesh* t : FindObjectsOfType<TextMesh>())
      if (t->transform()->parent() && t->transform()->parent()->gameObject()->name() == "TextTip")
        out.insert(t->text());
    return out;
  }
};

TEST_F(StarPlay, HoldingWalksAndLiftingStopsWithoutSlowingDown) {
  StartLevel();
  Script({{0, 0, "down", 225, 300}, {40, 0, "up", 225, 300}, {70, 0, "down", 225, 300}});
  Step(40);
  float z = Root()->position().z;
  float speed = Star()->PathMove->speed;
  EXPECT_GT(z, 3.0f);
  EXPECT_GT(speed, Star()->PathMove->startSpeed);
  Step(2);  // the lift
  EXPECT_FALSE(Star()->IsRun);
  float stopped = Root()->position().z;
  Step(25);
  EXPECT_EQ(Root()->position().z, stopped);  // stands still at once
  EXPECT_EQ(Star()->PathMove->speed, speed);  // and keeps the speed she had
  Step(6);
  EXPECT_TRUE(Star()->IsRun);
  EXPECT_GT(Root()->position().z, stopped);
  EXPECT_GE(Star()->PathMove->speed, speed);  // no restart from the start speed
}

TEST_F(StarPlay, SecondFingerFreezesSteering) {
  StartLevel();
  // 1 pixel a frame steers 0.32 units a frame (defaults: 15 + 1 units a second).
  Script({{0, 0, "down", 100, 300},
          {1, 0, "move", 101, 300},
          {2, 0, "move", 102, 300},
          {3, 0, "move", 103, 300},
          {5, 1, "down", 300, 500},
          {6, 0, "move", 104, 300},
          {8, 0, "move", 106, 300},
          {10, 0, "move", 109, 300},
          {12, 1, "up", 300, 500},
          {14, 0, "move", 110, 300}});
  Step(5);
  float x = Model()->localPosition().x;
  EXPECT_NEAR(x, 0.96f, 0.01f);
  Step(8);  // frames 5 to 12: two fingers on the screen (also in the frame of the lift)
  EXPECT_EQ(Model()->localPosition().x, x);
  EXPECT_TRUE(Star()->IsRun);  // walking goes on; only steering is frozen
  Step(3);
  EXPECT_GT(Model()->localPosition().x, x + 0.3f);
  EXPECT_LE(Model()->localPosition().x, Star()->movePart->MaxX);
}

struct Confrontation {
  const char* name;
  Vector3 fanPos;
  float fanYaw;
  int starCharm, fanCharm;
  int charmAfter;
  Vector3 pulledTo;      // where her steering part ends up
  float turn;            // her model's yaw during the reaction: 0, or about the fan's heading
                         // relative to hers
  float charmAt;         // seconds from the contact to the charm change
  float endAt;           // seconds from the contact to the end of the reaction
  bool walksOn;          // input is given back (finger held: she walks on at once)
};

// Names the case in test listings (its bytes would hold a pointer and padding).
void PrintTo(const Confrontation& c, std::ostream* os) { *os << c.name; }

class Confrontations : public StarPlay, public ::testing::WithParamInterface<Confrontation> {};

TEST_P(Confrontations, PullSideAndTimingFollowTheOutcome) {
  const Confrontation& c = GetParam();
  Star()->CharmValue = c.starCharm;
  NpcController* fan = PlaceFan("Runway/Fan", c.fanPos, c.fanYaw, c.fanCharm);
  HoldToWalk();
  ASSERT_TRUE(StepUntil([&] { return fan->IsInHit; }, 400));
  const float contact = Time::time();
  // She turns exactly to the fan's heading, taken from the heading she has at the contact.
  const float heading = Root()->eulerAngles().y;
  const float exactTurn = c.turn ? std::remainder(c.fanYaw - heading, 360.0f) : 0;
  EXPECT_NEAR(exactTurn, c.turn, 1.5f);
  EXPECT_FALSE(Star()->CanInput);
  EXPECT_FALSE(Star()->PathMove->isMoving);

  float charmAt = -1, turn = 0;
  Vector3 beforeReset;
  ASSERT_TRUE(StepUntil([&] {
    if (fan->CheckCount == 0) beforeReset = Model()->position();
    if (charmAt < 0 && Star()->CharmValue != c.starCharm) charmAt = Time::time() - contact;
    float yaw = std::remainder(Star()->CurAni->transform()->localEulerAngles().y, 360.0f);
    if (std::fabs(yaw) > std::fabs(turn)) turn = yaw;
    return fan->CheckCount == 1;
  }, 400));
  const float endAt = Time::time() - contact;
  EXPECT_EQ(Star()->CharmValue, c.charmAfter);
  // Each wait ends on a frame boundary (0.02 s frames).
  EXPECT_NEAR(charmAt, c.charmAt, 0.08f);
  EXPECT_NEAR(endAt, c.endAt, 0.1f);
  EXPECT_NEAR(turn, exactTurn, 0.05f);
  Vector3 p = Model()->position();
  EXPECT_NEAR(p.x, c.pulledTo.x, 0.05f);
  EXPECT_NEAR(p.z, c.pulledTo.z, 0.05f);
  // Her root takes over the pull without moving her, whichever way the leg runs.
  EXPECT_LT(Vector3::Distance(p, beforeReset), 1e-3f);

  EXPECT_EQ(Star()->CanInput, c.walksOn);
  EXPECT_EQ(manager_->IsComplete(), !c.walksOn);  // a knock-down to 0 is a loss
  Step(5);
  EXPECT_EQ(Star()->PathMove->isMoving, c.walksOn);
  // A fan that has reacted never reacts again.
  EXPECT_EQ(fan->CheckCount, 1);
  EXPECT_FALSE(fan->IsInHit);
}

INSTANTIATE_TEST_SUITE_P(
    Fans, Confrontations,
    ::testing::Values(
        // Fan beside the centre line, facing across it: she comes from its right. Equal
        // charm is a fan win: she is pulled to its right, knocked down (-4 after 0.1 +
        // 0.05 s), gets up after 1.833 + 1.5 s more and walks on.
        Confrontation{"EqualCharmFromTheRightIsAFanWin", {-0.5f, 0, 8}, 90, 10, 10, 6, {-0.5f, 0, 6}, 0, 0.15f,
                      3.483f, true},
        // Facing the other way: she comes from its left.
        Confrontation{"WeakerStarFromTheLeftIsKnockedDown", {0.5f, 0, 8}, 270, 8, 12, 4, {0.5f, 0, 6}, 0, 0.15f,
                      3.483f, true},
        // Fan turned away from her: she comes from behind and, stronger, is pulled 2 units
        // behind it, turns to its heading, pushes it over (+7 after 0.1 + 0.1 + 0.05 + 1 s)
        // and, with the finger still down, walks on without the pose.
        Confrontation{"StrongerStarFromBehindPushesTheFanOver", {0.8f, 0, 8}, 30, 20, 10, 27, {-0.2f, 0, 6.268f},
                      30, 1.25f, 1.25f, true},
        // On the second leg (heading +x) the pull along the runway moves onto her root
        // along its heading, so she stays where the fan put her there too.
        Confrontation{"EqualCharmOnTheSidewaysLeg", {8, 0, 24.5f}, 180, 10, 10, 6, {6, 0, 24.5f}, 0, 0.15f, 3.483f,
                      true},
        Confrontation{"StrongerStarOnTheSidewaysLeg", {8, 0, 24.8f}, 120, 20, 10, 27, {6.268f, 0, 25.8f}, 30, 1.25f,
                      1.25f, true},
        // A knock-down to exactly 0 ends after 1.5 s without getting up; she has lost.
        Confrontation{"KnockDownToExactlyZeroLoses", {-0.5f, 0, 8}, 90, 4, 10, 0, {-0.5f, 0, 6}, 0, 0.15f, 1.65f,
                      false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(StarPlay, StarWinShowsTheGainAndHidesTheFansCount) {
  Star()->CharmValue = 20;
  NpcController* fan = PlaceFan("Runway/Fan", {0.8f, 0, 8}, 30, 10);
  HoldToWalk();
  std::set<std::string> seen;
  ASSERT_TRUE(StepUntil([&] {
    for (auto& s : FloatingTexts()) seen.insert(s);
    return fan->CheckCount == 1;
  }, 400));
  EXPECT_TRUE(seen.count("+7"));
  if (fan->hudTr) EXPECT_FALSE(fan->hudTr->gameObject()->activeSelf());
}

TEST_F(StarPlay, FanStraightAheadNeverReacts) {
  NpcController* fan = PlaceFan("Runway/Fan", {0.5f, 0, 8}, 180, 50);
  HoldToWalk();
  // Inside its circle, in front of it: stop there and wait.
  ASSERT_TRUE(StepUntil([&] { return Vector3::Distance(Model()->position(), fan->transform()->position()) < 1.6f; },
                        400));
  Script({{0, 0, "up", 225, 300}});
  Step(100);
  EXPECT_LT(Vector3::Distance(Model()->position(), fan->transform()->position()), fan->Radius);
  EXPECT_EQ(fan->CheckCount, 0);
  EXPECT_FALSE(fan->IsInHit);
  EXPECT_TRUE(Star()->CanInput);
  EXPECT_EQ(Star()->CharmValue, 10);
}

TEST_F(StarPlay, FriendlyFanRunsToItsSlotAndFollowsThroughTheCorner) {
  NpcController* fan = PlaceFan("Runway/FriendlyFan", {1.2f, 0, 8}, 0, 0);
  HoldToWalk();
  ASSERT_TRUE(StepUntil([&] { return fan->IsInHit; }, 400));
  EXPECT_TRUE(Star()->PathMove->isMoving);  // a friend does not stop her
  EXPECT_EQ(Star()->CharmValue, 10);
  ASSERT_TRUE(StepUntil([&] { return fan->IsInFollow; }, 15));  // a 0.2 s run to the slot
  EXPECT_EQ(fan->FollowIndex, 0);
  ASSERT_EQ(Star()->FollowNpcs.size(), 1u);
  Transform* slot = fan->FollowTr.get();
  ASSERT_NE(slot, nullptr);
  float worst = 0, turned = 0;
  while (Root()->position().x < 9 && !Star()->PathMove->isMoveEnd) {
    Step(1);
    worst = std::max(worst, Vector3::Distance(fan->transform()->position(), slot->position()));
    float yawGap = std::fabs(std::remainder(fan->transform()->eulerAngles().y - Root()->eulerAngles().y, 360.0f));
    worst = std::max(worst, yawGap * 0.01f);
    turned = std::max(turned, std::remainder(Root()->eulerAngles().y, 360.0f));
  }
  EXPECT_LT(worst, 1e-3f);
  EXPECT_NEAR(turned, 90, 1.0f);  // she went round the corner, the fan with her
  // A follower's number and watch ring have said what they had to: both are gone.
  ASSERT_TRUE(fan->hudTr);
  EXPECT_FALSE(fan->hudTr->gameObject()->activeSelf());
  ASSERT_TRUE(fan->CircleGo);
  EXPECT_FALSE(fan->CircleGo->activeSelf());
}

TEST_F(StarPlay, AWatchRingFadesOutOnceItsFanHasReactedAndNotBefore) {
  NpcController* met = PlaceFan("Runway/Fan", {1.2f, 0, 8}, 0, 0);
  NpcController* passed = PlaceFan("Runway/Fan", {-4.0f, 0, 8}, 0, 0);  // out of her reach
  auto alpha = [](NpcController* fan) {
    return fan->CircleGo->GetComponent<MeshRenderer>()->sharedMaterial()->GetColor("_Color").a;
  };
  Step(1);  // the fans start and draw their rings
  ASSERT_TRUE(met->CircleGo && passed->CircleGo);
  const float start = alpha(met);
  EXPECT_GT(start, 0.5f);
  HoldToWalk();
  ASSERT_TRUE(StepUntil([&] { return met->IsInHit; }, 400));
  Step(18);  // 0.3 s into the 0.6 s fade
  EXPECT_LT(alpha(met), start * 0.75f);
  EXPECT_GT(alpha(met), 0.0f);
  Step(30);
  EXPECT_FALSE(met->CircleGo->activeSelf());
  EXPECT_TRUE(passed->CircleGo->activeSelf());
  EXPECT_FLOAT_EQ(alpha(passed), start);
}

TEST_F(StarPlay, SixthFriendForAFiveSlotFormationStaysPut) {
  std::vector<NpcController*> fans;
  for (int i = 0; i < 6; ++i)
    fans.push_back(PlaceFan("Runway/FriendlyFan", {i % 2 ? 1.2f : -1.2f, 0, 4.0f + 3 * i}, 0, 0));
  const Vector3 sixthAt = fans[5]->transform()->position();
  HoldToWalk();
  ASSERT_TRUE(StepUntil([&] { return fans[5]->IsInHit; }, 600));
  Step(30);
  for (int i = 0; i < 5; ++i) EXPECT_TRUE(fans[i]->IsInFollow) << i;
  EXPECT_EQ(Star()->FollowNpcs.size(), 5u);
  EXPECT_FALSE(fans[5]->IsInFollow);
  EXPECT_EQ(fans[5]->CheckCount, 0);
  EXPECT_EQ(fans[5]->transform()->position(), sixthAt);
  Step(100);
  EXPECT_EQ(fans[5]->transform()->position(), sixthAt);
  EXPECT_TRUE(fans[5]->IsInHit);  // stuck for the rest of the level
}

TEST_F(StarPlay, PickUpsShowTheirValueAndChangeCharmOnce) {
  struct Case {
    const char* prefab;
    int value;
    const char* text;
    const char* look;
  };
  const Case cases[] = {{"Runway/PickUpGood", 5, "+5", "Effects_Like"},
                        {"Runway/PickUpBad", -5, "-5", "Effects_NoLike"},
                        {"Runway/PickUpBad", 0, "0", "Effects_NoLike"}};
  std::vector<ColliderEntity*> items;
  for (int i = 0; i < 3; ++i) {
    auto* e = Place(cases[i].prefab, {0, 0, 4.0f + 4 * i}, 0)->GetComponent<ColliderEntity>();
    e->Value = cases[i].value;
    items.push_back(e);
  }
  Step(1);
  for (int i = 0; i < 3; ++i) {
    ASSERT_TRUE(items[i]->EftGo) << i;
    EXPECT_EQ(items[i]->EftGo->name(), cases[i].look) << i;
  }
  std::vector<int> charm;
  std::set<std::string> texts;
  HoldToWalk();
  for (int f = 0; f < 300; ++f) {
    Step(1);
    for (auto& s : FloatingTexts()) texts.insert(s);
    if (charm.empty() || charm.back() != Star()->CharmValue) charm.push_back(Star()->CharmValue);
  }
  EXPECT_EQ(charm, (std::vector<int>{10, 15, 10}));  // the 0 changes nothing
  for (int i = 0; i < 3; ++i) {
    EXPECT_FALSE(items[i]->gameObject()->activeSelf()) << i;
    EXPECT_TRUE(texts.count(cases[i].text)) << cases[i].text;
  }
}

TEST_F(StarPlay, OutfitsChangeAtTheirThresholdsAndNeverComeOff) {
  // Tiara at 20, gown at 35, shoes at 50, crown at 70 (hair again).
  const int values[] = {15, -10, 30, 30};
  for (int i = 0; i < 4; ++i)
    Place("Runway/PickUpGood", {0, 0, 4.0f + 4 * i}, 0)->GetComponent<ColliderEntity>()->Value = values[i];
  auto worn = [&](const char* piece) {
    Transform* t = FindDeep(Root(), piece);
    return t && t->gameObject()->activeInHierarchy();
  };
  Step(1);
  EXPECT_FALSE(worn("Tiara") || worn("Gown") || worn("Shoes") || worn("Crown"));
  HoldToWalk();
  struct Expect {
    int charm;
    bool tiara, gown, shoes, crown;
  };
  const Expect steps[] = {{25, true, false, false, false},
                          {15, true, false, false, false},  // falling below keeps it on
                          {45, true, true, false, false},
                          {75, false, true, false, true}};  // the crown replaces the tiara; shoes skipped
  for (const Expect& e : steps) {
    ASSERT_TRUE(StepUntil([&] { return Star()->CharmValue == e.charm; }, 200)) << e.charm;
    Step(2);
    EXPECT_EQ(worn("Tiara"), e.tiara) << e.charm;
    EXPECT_EQ(worn("Gown"), e.gown) << e.charm;
    EXPECT_EQ(worn("Shoes"), e.shoes) << e.charm;
    EXPECT_EQ(worn("Crown"), e.crown) << e.charm;
  }
}

TEST_F(StarPlay, AtTheEndSheTakesTheStageAndTheWinComesThreeRealSecondsLater) {
  Star()->UpdateCharm(47);  // 57: multiplier 5
  ReporterController* stageReporter = nullptr;
  for (auto& r : Star()->Reporters)
    if (r->IsStage) stageReporter = r.get();
  ASSERT_NE(stageReporter, nullptr);
  Transform* cam = Star()->PCamera->transform();
  Transform* endCam = Star()->EndCamera->transform();
  HoldToWalk();
  Step(2);
  EXPECT_FALSE(stageReporter->gameObject()->activeSelf());  // hidden until the end
  ASSERT_TRUE(StepUntil([&] { return Star()->PathMove->isMoveEnd; }, 1500));
  EXPECT_FALSE(Star()->CanInput);
  // Game time at half speed: the walk to the stage slows down, the win report does not.
  Time::SetTimeScale(0.5f);
  const float real = Time::realtimeSinceStartup();
  ASSERT_TRUE(StepUntil([&] { return manager_->IsComplete(); }, 400));
  EXPECT_NEAR(Time::realtimeSinceStartup() - real, 3.0f, 0.03f);
  EXPECT_EQ(manager_->CurLevelScore, 57);
  EXPECT_EQ(manager_->outcome, LevelManager::Outcome::Won);
  EXPECT_EQ(manager_->paidMultiplier, 5);  // 57 / ShowCharm 10
  EXPECT_EQ(Star()->CharmValue, 57);
  Time::SetTimeScale(1);
  Step(250);  // the rest of the 3 s walk, the turn and the camera flight

  Vector3 stage = GameObject::Find("StagePoint")->transform()->position();
  EXPECT_NEAR(Root()->position().x, stage.x, 1e-3f);
  EXPECT_NEAR(Root()->position().z, stage.z, 1e-3f);
  EXPECT_GT(Root()->position().y, 0.5f);  // up the steps, not through them
  EXPECT_NEAR(Model()->localPosition().x, 0, 1e-3f);
  float facing = std::remainder(Model()->eulerAngles().y - Root()->eulerAngles().y, 360.0f);
  EXPECT_NEAR(std::fabs(facing), 180, 0.5f);  // turned to face back along the runway
  EXPECT_LT(Vector3::Distance(cam->localPosition(), endCam->localPosition()), 1e-3f);
  EXPECT_FALSE(Star()->PCamera->Isfollow);
  EXPECT_TRUE(stageReporter->gameObject()->activeSelf());
  EXPECT_LT(Vector3::Distance(stageReporter->transform()->localPosition(), stageReporter->TargetVec), 1e-3f);
  int flashes = 0;
  for (Transform* c : stageReporter->CameraTr->children())
    if (c->gameObject()->name() == "Effects_Flash" && c->gameObject()->activeSelf()) ++flashes;
  EXPECT_EQ(flashes, 1);
}

}  // namespace

namespace {

// The win pays her charm as it stands when she wins, divided by ShowCharm (10).
TEST_F(StarPlay, TheWinPaysTheMultiplierOfHerCharmAtTheWin) {
  struct Case {
    const char* name;
    int start;
    std::vector<int> changes;  // charm changes on the way
    int multiplier;
  } cases[] = {
      {"no change on the way", 30, {}, 3},
      {"risen", 10, {47}, 5},
      {"fallen under one divisor after being higher", 25, {-16}, 0},
      {"fallen, still above it", 57, {-35}, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    LoadTestScene("Runway");
    ASSERT_NE(Star(), nullptr);
    Star()->CharmValue = c.start;
    for (int v : c.changes) Star()->UpdateCharm(v);
    HoldToWalk();
    ASSERT_TRUE(StepUntil([&] { return manager_->IsComplete(); }, 1500));
    EXPECT_EQ(manager_->outcome, LevelManager::Outcome::Won);
    EXPECT_EQ(manager_->paidMultiplier, c.multiplier);
    EXPECT_EQ(Star()->CharmRate, c.multiplier);
    Script({{0, 0, "up", 225, 300}});
    Step(2);
  }
}

}  // namespace

namespace {

// She stands as soon as the primary finger is up, whatever a second finger does, and a
// second finger alone never walks her to the stage.
TEST_F(StarPlay, LiftingThePrimaryFingerStopsHerWhateverASecondFingerDoes) {
  StartLevel();
  Script({{0, 0, "down", 225, 300},
          {20, 1, "down", 300, 500},
          {30, 0, "up", 225, 300},
          {40, 1, "move", 350, 500},
          {50, 1, "move", 250, 520},
          {60, 1, "up", 250, 520}});
  Step(31);
  EXPECT_FALSE(Star()->IsRun);
  const float z = Root()->position().z;
  EXPECT_GT(z, 1.0f);
  Step(400);
  EXPECT_EQ(Root()->position().z, z);
  EXPECT_FALSE(Star()->PathMove->isMoving);
  EXPECT_FALSE(manager_->IsComplete());
  Script({{0, 0, "down", 225, 300}});
  Step(5);
  EXPECT_TRUE(Star()->IsRun);
  EXPECT_GT(Root()->position().z, z);
}

TEST_F(StarPlay, ALevelStartedByAnotherFingerWaitsForThePrimaryOne) {
  const float z = Root()->position().z;
  Script({{0, 1, "down", 300, 500}});
  Step(1);
  manager_->StartLevel();
  Step(60);
  EXPECT_FALSE(Star()->IsRun);
  EXPECT_LT(Root()->position().z - z, 0.2f);  // at most the frame before the check
  Script({{0, 0, "down", 225, 300}});
  Step(20);
  EXPECT_TRUE(Star()->IsRun);
  EXPECT_GT(Root()->position().z - z, 0.5f);
}

}  // namespace
