#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "platform/animation/Animator.h"
#include "platform/animation/HumanoidRig.h"
#include "platform/animation/RigGarment.h"
#include "platform/render/Camera.h"
#include "platform/render/RenderBackend.h"
#include "platform/render/Screen.h"
#include "platform/render/SkinnedMeshRenderer.h"
#include "platform/resources/Prefab.h"
#include "platform/resources/Resources.h"
#include "platform/scene/Instantiate.h"
#include "platform/storage/DataPaths.h"
#include "support/TestWorld.h"

namespace rw {
namespace {

// The packaged characters: each prefab builds its rig, every clip its controller names
// loads and binds without a log line, and the game's own calls give the intended motion.
class CharacterTest : public test::TestWorld {
 protected:
  void SetUp() override {
    TestWorld::SetUp();
    DataPaths::SetPackagedDir(std::filesystem::path(RW_SOURCE_DIR) / "assets");
    Resources::UnloadAll();
  }
  Animator* Spawn(const std::string& name) {
    auto prefab = Resources::Load<Prefab>("Characters/" + name);
    if (!prefab) return nullptr;
    GameObject* go = Instantiate(*prefab);
    return go ? go->GetComponent<Animator>() : nullptr;
  }
};

TEST_F(CharacterTest, EveryCharacterLoadsCleanAndHasItsBones) {
  for (const char* name : {"Star", "Fan", "Reporter"}) {
    SCOPED_TRACE(name);
    Animator* a = Spawn(name);
    ASSERT_TRUE(a);
    ASSERT_TRUE(a->runtimeAnimatorController());
    for (const char* bone : {"Hips/Spine/Chest/Neck/Head", "Hips/Spine/Chest/UpperArm.L/LowerArm.L/Hand.L",
                             "Hips/UpperLeg.R/LowerLeg.R/Foot.R", "Hips/DressSlot", "Hips/Spine/Chest/Neck/Head/HairSlot",
                             "Hips/UpperLeg.L/LowerLeg.L/Foot.L/ShoeSlot.L"})
      EXPECT_TRUE(a->transform()->Find(bone)) << bone;
    Step(30);
  }
  EXPECT_TRUE(Spawn("Reporter")->transform()->Find("Hips/Spine/Chest/UpperArm.R/LowerArm.R/Hand.R/Camera"));
  EXPECT_EQ(log().Count(LogLevel::Error), 0);
  EXPECT_EQ(log().Count(LogLevel::Warning), 0);
}

TEST_F(CharacterTest, TheStarKeepsWalkingAfterHerWalkClipResetsWalkAndStopsOnIdle) {
  Animator* a = Spawn("Star");
  ASSERT_TRUE(a);
  Step(2);
  a->SetInteger("walk", 1);
  Step(10);
  EXPECT_EQ(std::string(a->currentStateName()), "主角走");
  a->SetInteger("walk", 0);  // what her walk clip's first frame does
  Step(150);                 // three loops
  EXPECT_EQ(std::string(a->currentStateName()), "主角走");
  a->SetInteger("walk", 0);
  a->Play("idle");
  Step(1);
  EXPECT_EQ(std::string(a->currentStateName()), "idle");
}

TEST_F(CharacterTest, TriggersOfTheConfrontationsReachTheirClipsAndComeBack) {
  struct Case {
    const char* character;
    const char* trigger;
    const char* state;
    const char* after;  // where it settles
    int frames;
  } cases[] = {
      {"Star", "push", "push", "idle", 100},
      {"Star", "pose", "pose", "idle", 150},
      {"Star", "hitback", "fall", "fall", 150},  // she lies until told to get up
      {"Star", "rotate", "rotate", "rotate", 150},
      {"Fan", "atkright", "扭屁股-右", "idle", 120},
      {"Fan", "atkleft", "扭屁股-左", "idle", 120},
      {"Fan", "hitforward", "被推倒-往前", "爬起1", 170},
      {"Fan", "hitback", "被推倒-往后", "爬起2", 170},
      {"Fan", "hitfly", "被推飞", "被推飞", 100},
      {"Fan", "win", "鼓掌欢呼", "idle", 200},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.character) + " " + c.trigger);
    Animator* a = Spawn(c.character);
    ASSERT_TRUE(a);
    Step(2);
    a->SetTrigger(c.trigger);
    Step(12);  // past the cross-fade
    EXPECT_EQ(std::string(a->currentStateName()), c.state);
    Step(c.frames);
    EXPECT_EQ(std::string(a->currentStateName()), c.after);
    Destroy(a->gameObject());
  }
  Animator* star = Spawn("Star");
  star->SetTrigger("hitback");
  Step(100);
  star->SetTrigger("creep2");
  Step(12);
  EXPECT_EQ(std::string(star->currentStateName()), "getup");
  Step(100);
  EXPECT_EQ(std::string(star->currentStateName()), "idle");
}

TEST_F(CharacterTest, FollowersWalkOnWalkTwoAndReportersPoseByPhotoAfterTheirRun) {
  Animator* fan = Spawn("Fan");
  fan->SetInteger("walk", 2);
  Step(12);
  EXPECT_EQ(std::string(fan->currentStateName()), "跟随走");

  Animator* rep = Spawn("Reporter");
  rep->SetInteger("photo", 2);
  Step(20);
  EXPECT_EQ(std::string(rep->currentStateName()), "photo2");
  rep->SetTrigger("run");
  Step(30);  // 0.6 s: still running to the post
  EXPECT_EQ(std::string(rep->currentStateName()), "run");
  Step(40);
  EXPECT_EQ(std::string(rep->currentStateName()), "photo2");
  rep->SetInteger("photo", 3);
  Step(20);
  EXPECT_EQ(std::string(rep->currentStateName()), "photo3");
}

// Each character is one smooth skinned body over its bones: bending a knee moves the shin
// and foot, blends the knee, and leaves the rest of the body where it was.
TEST_F(CharacterTest, TheBodyIsOneSkinnedMeshThatBendsAtTheJoints) {
  for (const char* name : {"Star", "Fan", "Reporter"}) {
    SCOPED_TRACE(name);
    Animator* a = Spawn(name);
    ASSERT_TRUE(a);
    Transform* skin = a->transform()->Find("Skin");
    ASSERT_TRUE(skin);
    auto* body = skin->gameObject()->GetComponent<SkinnedMeshRenderer>();
    ASSERT_TRUE(body && body->sharedMesh());
    EXPECT_EQ(body->boneCount(), static_cast<int>(a->GetComponent<HumanoidRig>()->bones().size()));
    EXPECT_EQ(body->sharedMesh()->boneWeights().size(), body->sharedMesh()->vertices().size());
    std::vector<Vector3> rest = body->BakeVertices();
    Transform* knee = a->transform()->Find("Hips/UpperLeg.L/LowerLeg.L");
    ASSERT_TRUE(knee);
    knee->SetLocalRotation(Quaternion::Euler(90, 0, 0));
    std::vector<Vector3> bent = body->BakeVertices();
    const Vector3 kneePos = knee->position();
    int moved = 0, movedAboveKnee = 0;
    for (size_t i = 0; i < rest.size(); ++i) {
      if ((bent[i] - rest[i]).magnitude() < 1e-4f) continue;
      ++moved;
      // Only the knee's blend reaches above it, and only a little.
      if (rest[i].y > kneePos.y + 0.06f) ++movedAboveKnee;
    }
    EXPECT_GT(moved, 20) << "the shin and foot bent";
    EXPECT_LT(moved, static_cast<int>(rest.size()) / 4) << "the rest of the body stayed";
    EXPECT_EQ(movedAboveKnee, 0);
  }
}

// Far away a character draws a coarse body on the same bones: under half the triangles,
// the same bind poses and the same bounds to within 2 cm (a sixth of a pixel at the
// distance it starts); near, the full one.
TEST_F(CharacterTest, AFarCharacterDrawsACoarseBodyOnTheSameBones) {
  struct Recorder : NullBackend {
    void Draw(const DrawItem& item) override {
      NullBackend::Draw(item);
      drawn.push_back(item.mesh);
    }
    std::vector<const Mesh*> drawn;
  } recorder;
  RenderBackend::SetCurrent(&recorder);
  Screen::SetSize(450, 800);
  GameObject* cam = world().CreateGameObject("cam");
  cam->AddComponent<Camera>();
  for (const char* name : {"Star", "Fan", "Reporter"}) {
    SCOPED_TRACE(name);
    Animator* a = Spawn(name);
    ASSERT_TRUE(a);
    auto* body = a->transform()->Find("Skin")->gameObject()->GetComponent<SkinnedMeshRenderer>();
    const Mesh& full = *body->sharedMesh();
    struct At {
      float z;
      const char* mesh;
    };
    for (const At at : {At{5, "Body"}, At{30, "Body"}, At{60, "Body coarse"}, At{200, "Body coarse"}}) {
      a->transform()->SetPosition({0, -1, at.z});
      recorder.drawn.clear();
      Step();
      ASSERT_EQ(recorder.drawn.size(), 1u) << "at " << at.z;
      EXPECT_EQ(recorder.drawn[0]->name, at.mesh) << "at " << at.z;
      if (recorder.drawn[0] == &full) continue;
      const Mesh& coarse = *recorder.drawn[0];
      EXPECT_LT(coarse.triangles().size() * 2, full.triangles().size());
      ASSERT_EQ(coarse.bindposes().size(), full.bindposes().size());
      for (size_t b = 0; b < full.bindposes().size(); ++b)
        EXPECT_TRUE(std::equal(full.bindposes()[b].data(), full.bindposes()[b].data() + 16, coarse.bindposes()[b].data()))
            << "bind pose " << b;
      EXPECT_EQ(coarse.boneWeights().size(), coarse.vertices().size());
      EXPECT_LT((coarse.bounds().min() - full.bounds().min()).magnitude(), 0.02f);
      EXPECT_LT((coarse.bounds().max() - full.bounds().max()).magnitude(), 0.02f);
    }
    Destroy(a->gameObject());
    Step();
  }
  RenderBackend::SetCurrent(nullptr);
}

// A garment is fitted to the rig it names: its skirt swings with a stride, its top stays
// with the chest; an unknown shape is one log line naming the object and the shape.
TEST_F(CharacterTest, GarmentsBendWithTheRigAndUnknownShapesAreNamed) {
  Animator* a = Spawn("Star");
  ASSERT_TRUE(a);
  auto* rig = a->GetComponent<HumanoidRig>();
  auto fit = [&](const char* shape) {
    GameObject* go = world().CreateGameObject(shape);
    go->SetActive(false);  // it awakes once its fields are set
    auto* g = go->AddComponent<RigGarment>();
    g->rig = rig;
    g->shape = shape;
    go->SetActive(true);
    return go->GetComponent<SkinnedMeshRenderer>();
  };
  SkinnedMeshRenderer* gown = fit("gown");
  ASSERT_TRUE(gown && gown->sharedMesh());
  EXPECT_EQ(gown->boneCount(), static_cast<int>(rig->bones().size()));
  std::vector<Vector3> rest = gown->BakeVertices();
  a->transform()->Find("Hips/UpperLeg.R")->SetLocalRotation(Quaternion::Euler(-40, 0, 0));  // a stride
  std::vector<Vector3> stride = gown->BakeVertices();
  int hem = 0, bodice = 0;
  for (size_t i = 0; i < rest.size(); ++i) {
    const bool moved = (stride[i] - rest[i]).magnitude() > 1e-3f;
    if (moved && rest[i].y < 0.3f && rest[i].x > 0.1f) ++hem;
    if (moved && rest[i].y > 1.2f) ++bodice;
  }
  EXPECT_GT(hem, 5) << "the right side of the hem follows the right leg";
  EXPECT_EQ(bodice, 0);

  EXPECT_EQ(fit("cape"), nullptr);
  EXPECT_EQ(log().Count(LogLevel::Error), 1);
  EXPECT_TRUE(log().Contains("no shape named 'cape'"));
}

}  // namespace
}  // namespace rw
