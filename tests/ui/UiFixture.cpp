/*
 * Prepares and drives the boot scene's interface for UI tests. SetUp must come first, since it
 * sets the paths, store and sprites that BootUi relies on; BootUi then loads the scene and starts
 * the manager. Tap goes through ScreenCenter, which needs the manager's camera to turn world
 * positions into pixels.
 */
#include "UiFixture.h"

#include <fstream>

#include <nlohmann/json.hpp>

#include "data/GameData.h"
#include "platform/input/InputSystem.h"
#include "platform/render/Camera.h"
#include "platform/render/Screen.h"
#include "platform/resources/Prefab.h"
#include "platform/resources/Resources.h"
#include "platform/scene/Instantiate.h"
#include "platform/scene/SceneLoader.h"
#include "platform/storage/DataPaths.h"
#include "platform/storage/Prefs.h"
#include "services/AssetManager.h"
#include "services/Pool.h"
#include "services/Pools.h"
#include "ui/AtlasManager.h"

namespace rw::test {

void UiFixture::SetUp() {
  TestWorld::SetUp();
  DataPaths::SetPackagedDir(std::filesystem::path(RW_BUILD_DIR) / "assets");
  DataPaths::SetWritableDir(dataDir());
  Prefs::Open(dataDir() / "prefs.sqlite");
  // Loaded resources and the GameData fields below are static and outlive a test, so they are put
  // back to a known state here.
  Resources::UnloadAll();
  Screen::SetSize(750, 1334);
  GameData::level = 1;
  GameData::SetLanguageVal(3);
  AtlasManager::LoadAllSprite();
  world().CreateGameObject("AssetManager")->AddComponent<AssetManager>();
}

void UiFixture::TearDown() {
  // The world goes first, so objects being destroyed still find the store open and the paths set.
  TestWorld::TearDown();
  Prefs::Close();
  DataPaths::SetPackagedDir({});
  DataPaths::SetWritableDir({});
}

UIManager* UiFixture::BootUi(bool dataLoaded) {
  std::ifstream in(std::filesystem::path(RW_SOURCE_DIR) / "assets/Scenes/Boot.scene.json");
  // The last two arguments let parse errors throw and allow comments in the JSON. A scene file
  // that cannot be opened therefore ends in an exception.
  nlohmann::json doc = nlohmann::json::parse(in, nullptr, true, true);
  auto& objects = doc["objects"];
  // erase returns the element after the removed one, so the loop header has no increment; stepping
  // again would skip an entry.
  for (auto it = objects.begin(); it != objects.end();)
    it = (*it)["name"] == "GameMain" ? objects.erase(it) : it + 1;
  SceneLoader::LoadDocument(doc, "Scenes/Boot.scene.json");
  GameObject* root = GameObject::Find("UIRoot");
  // ASSERT_NE needs a void function, so the failure is recorded here and null is returned to the
  // caller.
  EXPECT_NE(root, nullptr);
  if (!root) return nullptr;
  UIManager* ui = root->GetComponent<UIManager>();
  ui->OnInit();
  if (dataLoaded) ui->OnDataLoadEnd();
  Step(1);
  return ui;
}

void UiFixture::AddPools() {
  GameObject* go = world().CreateGameObject("Pools");
  go->AddComponent<Pools>();
  auto prefab = Resources::Load<Prefab>("UI/Prefab/UIDiamond");
  // This leaves only AddPools; the calling test goes on unless it checks for the failure.
  ASSERT_TRUE(prefab);
  GameObject* tpl = Instantiate(*prefab, go->transform());
  tpl->SetName("UIDiamond");
  tpl->SetActive(false);
  auto pool = std::make_unique<Pool>();
  pool->Template = tpl;
  pool->InstancesToPreallocate = 8;
  // Ownership moves to Pools here, so template and count are set beforehand.
  Pools::ManageRecycleBin(std::move(pool));
}

Vector2 UiFixture::ScreenCenter(GameObject* go) {
  Vector3 c[4];
  go->GetComponent<RectTransform>()->GetWorldCorners(c);
  // Corners 0 and 2 are opposite, so their mean is the centre wherever the pivot lies: (0,0) and
  // (200,100) give (100,50).
  Vector3 mid = (c[0] + c[2]) * 0.5f;
  Camera* cam = UIManager::Instance ? UIManager::Instance->UICamera.get() : nullptr;
  Vector3 s = cam ? cam->WorldToScreenPoint(mid) : mid;
  return {s.x, s.y};
}

void UiFixture::Tap(GameObject* go) {
  Vector2 p = ScreenCenter(go);
  InputSystem::Current().Inject(0, TouchPhase::Began, p.x, p.y);
  Step(1);
  InputSystem::Current().Inject(0, TouchPhase::Ended, p.x, p.y);
  Step(1);
}

GameObject* UiFixture::Find(const std::string& path) {
  // The part before the first slash is looked up in the scene, the rest below that object:
  // "UIRoot/A/B" becomes "UIRoot" and "A/B". Without a slash the whole string names the root.
  auto slash = path.find('/');
  GameObject* root = GameObject::Find(path.substr(0, slash));
  if (!root || slash == std::string::npos) return root;
  Transform* t = root->transform()->Find(path.substr(slash + 1));
  return t ? t->gameObject() : nullptr;
}

// A path that is not found gives an empty list, the same as an object without children.
std::vector<GameObject*> UiFixture::ChildrenOf(const std::string& path) {
  std::vector<GameObject*> out;
  if (GameObject* go = Find(path))
    for (int i = 0; i < go->transform()->childCount(); ++i) out.push_back(go->transform()->GetChild(i)->gameObject());
  return out;
}

}  // namespace rw::test
