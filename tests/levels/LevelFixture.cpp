/*
 * Runs real level scenes for tests: it points the data folders at the built assets and a test's
 * own directory, loads a scene, and turns touch lists into input scripts. Loading creates the
 * manager on first need, waits for the scene, has the manager set up its player, then steps one
 * frame. The helpers share that manager, and starting a level or measuring path distance needs a
 * scene loaded first.
 */
#include "LevelFixture.h"

#include <fstream>

#include <nlohmann/json.hpp>

#include "platform/core/World.h"
#include "platform/input/InputSystem.h"
#include "platform/resources/Prefab.h"
#include "platform/resources/Resources.h"
#include "platform/scene/Instantiate.h"
#include "platform/scene/SceneManager.h"
#include "platform/storage/DataPaths.h"
#include "platform/storage/Prefs.h"
#include "platform/time/Time.h"

using namespace rw;

void LevelFixture::SetUp() {
  TestWorld::SetUp();
  DataPaths::SetPackagedDir(std::filesystem::path(RW_BUILD_DIR) / "assets");
  DataPaths::SetWritableDir(dataDir());
  Prefs::Open(dataDir() / "prefs.sqlite");
}

void LevelFixture::TearDown() {
  TestWorld::TearDown();
  Prefs::Close();
  DataPaths::SetPackagedDir({});
  DataPaths::SetWritableDir({});
}

LevelManager* LevelFixture::Manager() {
  if (!manager_) {
    GameObject* go = world().CreateGameObject("LevelManager");
    // The object must survive scene loads because manager_ is a plain pointer kept across them. A
    // test that destroys it has to set manager_ to null itself.
    DontDestroyOnLoad(go);
    manager_ = go->AddComponent<LevelManager>();
  }
  return manager_;
}

void LevelFixture::LoadTestScene(const std::string& name) {
  LoadSceneFile(std::filesystem::path(RW_SOURCE_DIR) / "tests/levels/scenes" / (name + ".scene.json"));
}

void LevelFixture::LoadSceneFile(const std::filesystem::path& file) {
  LevelManager* lm = Manager();
  auto op = SceneManager::LoadSceneFile(file);
  ASSERT_TRUE(StepUntil([&] { return op->isDone(); }, 10)) << file;
  lm->InitPlayer();
  Step(1);  // the scene's behaviours start
}

PlayerController* LevelFixture::Star() const { return manager_ ? manager_->Player.get() : nullptr; }

GameObject* LevelFixture::Place(const std::string& prefab, Vector3 pos, float yaw) {
  auto p = Resources::Load<Prefab>(prefab);
  // A fatal assertion cannot be used in a function that returns a value, so a missing prefab is
  // recorded as a failure here and null is returned.
  EXPECT_TRUE(p) << prefab;
  if (!p) return nullptr;
  GameObject* go = Instantiate(*p);
  go->transform()->SetPosition(pos);
  go->transform()->SetEulerAngles({0, yaw, 0});
  return go;
}

void LevelFixture::StartLevel() {
  manager_->StartLevel();
  Step(1);
}

// Frames are given relative to now and written as absolute ones: at frame count 120, a touch at
// frame 40 is stored as 160.
void LevelFixture::Script(const std::vector<Touch>& touches) {
  nlohmann::json list = nlohmann::json::array();
  const int now = Time::frameCount();
  for (const Touch& t : touches)
    list.push_back({{"frame", now + t.frame}, {"finger", t.finger}, {"phase", t.phase}, {"x", t.x}, {"y", t.y}});
  auto file = dataDir() / ("touches" + std::to_string(++scripts_) + ".json");
  // The temporary stream closes at the end of this statement, so the file is complete before the
  // input system reads it.
  std::ofstream(file) << nlohmann::json{{"touches", list}}.dump();
  ASSERT_TRUE(InputSystem::Current().LoadScript(file));
}

// Takes the nearest point on each segment, ignoring height. For a segment from (0,0,0) to (0,0,10)
// and the point (3,5,4), t is 40/100 = 0.4, the nearest point (0,0,4) and the distance 3. A path
// with fewer than two points gives 1e9.
float LevelFixture::DistanceFromPath(Vector3 p) const {
  PlayerController* star = Star();
  const auto& path = *star->PathMove->path;
  p.y = 0;
  float best = 1e9f;
  for (size_t i = 0; i + 1 < path.size(); ++i) {
    Vector3 a = path[i], b = path[i + 1];
    a.y = b.y = 0;
    Vector3 ab = b - a;
    // Clamping keeps the nearest point between the segment's ends; a segment of zero length uses
    // its start, which avoids dividing by zero.
    float t = ab.sqrMagnitude() > 0 ? std::clamp(Vector3::Dot(p - a, ab) / ab.sqrMagnitude(), 0.0f, 1.0f) : 0;
    best = std::min(best, Vector3::Distance(p, a + ab * t));
  }
  return best;
}

// Depth first: a child is tested before its own descendants, and those before its next sibling.
// The root's own name is not tested.
Transform* LevelFixture::FindDeep(Transform* root, const std::string& name) {
  for (Transform* c : root->children()) {
    if (c->gameObject()->name() == name) return c;
    if (Transform* hit = FindDeep(c, name)) return hit;
  }
  return nullptr;
}
