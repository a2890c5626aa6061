/*
 * Runs the resource store against files written into a temporary packaged folder. The tests follow
 * an asset from its path through the loader for its type into the cache, then cover bad paths,
 * folder loads, unloading and asynchronous requests. The cache is static, so each test depends on
 * the fixture emptying it, and the cached counts below are exact for that reason. Most checks
 * compare shared pointers, which tells a cached asset from an equal one read again.
 */
#include <gtest/gtest.h>

#include "platform/resources/AssetFile.h"
#include "platform/resources/JsonAsset.h"
#include "platform/resources/Prefab.h"
#include "platform/resources/Resources.h"
#include "platform/resources/TextAsset.h"
#include "platform/routines/RoutineScheduler.h"
#include "platform/scene/SceneFixture.h"
#include "platform/time/Time.h"

namespace rw::test {
namespace {

// An asset type added from outside, as the render and audio modules do.
struct Palette {
  std::vector<std::string> colours;
  std::string resourcePath;
};
// Registration is a side effect of initialising this constant, so the loader is in place before
// the tests run and no test has to call it.
const bool kPaletteLoader = Resources::RegisterLoader<Palette>(
    {"palette"}, [](const std::filesystem::path& file, const std::string& path) -> std::shared_ptr<Palette> {
      std::string text;
      if (!AssetFile::ReadText(file, text)) return nullptr;
      auto p = std::make_shared<Palette>();
      p->resourcePath = path;
      // Splits at commas: for "red,orange" the first piece is 0 to 3, the next starts at 4 and
      // runs to the end, and start becomes 11, past the size of 10, which ends the loop. A
      // trailing comma adds no empty entry.
      for (size_t start = 0; start < text.size();) {
        size_t end = text.find(',', start);
        if (end == std::string::npos) end = text.size();
        p->colours.push_back(text.substr(start, end - start));
        start = end + 1;
      }
      return p;
    });

class ResourcesTest : public SceneFixture {};

TEST_F(ResourcesTest, LoadsBuiltInAndRegisteredTypesAndCachesThem) {
  // The length is given because the data holds a zero byte, at which a plain C string would end
  // after one byte.
  Write("Resources/Config/BasicConfig.bytes", std::string("\x01\x00\x02", 3));
  Write("Resources/Data/Units.json", R"({"banner": 3 /* comments are allowed */})");
  Write("Resources/UI/Prefab/Panel.prefab.json", R"({"name": "UIStartPanel"})");
  Write("Resources/Looks/Warm.palette", "red,orange");

  auto bytes = Resources::Load<TextAsset>("Config/BasicConfig");
  ASSERT_TRUE(bytes);
  EXPECT_EQ(bytes->bytes, (std::vector<uint8_t>{1, 0, 2}));
  EXPECT_EQ(bytes->name, "BasicConfig");
  auto json = Resources::Load<JsonAsset>("res:Data/Units");
  ASSERT_TRUE(json);
  EXPECT_EQ(json->value["banner"], 3);
  auto prefab = Resources::Load<Prefab>("UI/Prefab/Panel");
  ASSERT_TRUE(prefab);
  EXPECT_EQ(prefab->name, "UIStartPanel");
  EXPECT_EQ(prefab->file, "Resources/UI/Prefab/Panel.prefab.json");
  auto palette = Resources::Load<Palette>("Looks/Warm");
  ASSERT_TRUE(palette);
  EXPECT_EQ(palette->colours, (std::vector<std::string>{"red", "orange"}));
  EXPECT_EQ(palette->resourcePath, "Looks/Warm");

  EXPECT_EQ(Resources::Load<Prefab>("UI/Prefab/Panel"), prefab);  // cached
  // The "res:" prefix is not part of the cache key: the prefixed path finds the asset that was
  // loaded without it.
  EXPECT_EQ(Resources::Load<TextAsset>("res:Config/BasicConfig"), bytes);
  EXPECT_EQ(log().Count(LogLevel::Error), 0);
}

TEST_F(ResourcesTest, MissingOrEscapingPathsGiveNullAndOneErrorLine) {
  Write("secret.txt", "outside the store");
  struct Case {
    const char* path;
    const char* fragment;
  };
  const Case cases[] = {
      {"Nope/Missing", "no TextAsset \"Nope/Missing\""},
      {"../secret", "leaves the Resources folder"},
      {"/etc/passwd", "relative to the Resources folder"},
      {"", "empty resource path"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    // Cleared for each case, so the count of one belongs to this path alone.
    log().Clear();
    EXPECT_EQ(Resources::Load<TextAsset>(c.path), nullptr);
    EXPECT_EQ(log().Count(LogLevel::Error), 1);
    EXPECT_EQ(log().Count(LogLevel::Error, c.fragment), 1) << log().entries().back().text;
  }
}

TEST_F(ResourcesTest, LoadAllTakesSubfoldersInPathOrderAndOnlyThatType) {
  Write("Resources/Sounds/b.txt", "b");
  Write("Resources/Sounds/a.txt", "a");
  Write("Resources/Sounds/a2/c.bytes", "c");
  Write("Resources/Sounds/skip.wav", "not text");
  Write("Resources/Other/x.txt", "x");
  std::vector<std::string> names;
  for (auto& t : Resources::LoadAll<TextAsset>("Sounds")) names.push_back(t->text);
  // The subfolder a2 sorts between the files a and b, so its content is not simply appended after
  // the folder's own files.
  EXPECT_EQ(names, (std::vector<std::string>{"a", "c", "b"}));  // a, a2/c, b
  EXPECT_TRUE(Resources::LoadAll<TextAsset>("NoSuchFolder").empty());
}

TEST_F(ResourcesTest, UnloadUnusedAssetsKeepsWhatIsStillHeld) {
  Write("Resources/A.txt", "a");
  Write("Resources/B.txt", "b");
  auto held = Resources::Load<TextAsset>("A");
  // The returned pointer is dropped at once, which leaves the cache as the sole owner of B.
  Resources::Load<TextAsset>("B");
  EXPECT_EQ(Resources::cachedCount(), 2);
  Resources::UnloadUnusedAssets();
  EXPECT_EQ(Resources::cachedCount(), 1);
  EXPECT_EQ(Resources::Load<TextAsset>("A"), held);
  // The file changes after the unload, so a stale copy of B would show itself by its old text.
  Write("Resources/B.txt", "b2");
  auto again = Resources::Load<TextAsset>("B");
  EXPECT_EQ(again->text, "b2");  // read afresh
}

// Waits for a request inside a routine and notes the frame in which it went on.
struct Loader : Behaviour {
  std::shared_ptr<TextAsset> got;
  int resumedAt = 0;
  Routine Fetch() {
    auto req = Resources::LoadAsync<TextAsset>("A");
    co_await Wait(req);
    got = req->asset;
    resumedAt = Time::frameCount();
  }
};

TEST_F(ResourcesTest, LoadAsyncFinishesNextFrameAndWakesTheRoutine) {
  Write("Resources/A.txt", "async");
  auto req = Resources::LoadAsync<TextAsset>("A");
  auto missing = Resources::LoadAsync<TextAsset>("Gone");
  // Even a request for an existing file is not done in the frame that made it; callers have to
  // wait or poll. A missing asset finishes as well, with a null asset, so a waiting routine is not
  // left hanging.
  EXPECT_FALSE(req->isDone());
  Step(1);
  EXPECT_TRUE(req->isDone());
  ASSERT_TRUE(req->asset);
  EXPECT_EQ(req->asset->text, "async");
  EXPECT_TRUE(missing->isDone());
  EXPECT_EQ(missing->asset, nullptr);

  auto* l = world().CreateGameObject("L")->AddComponent<Loader>();
  l->StartCoroutine(l->Fetch());
  // Read before the step, so that resumedAt can be compared with the frame in which the routine
  // was started.
  const int asked = Time::frameCount();
  Step(1);
  ASSERT_TRUE(l->got);
  EXPECT_EQ(l->resumedAt, asked + 1);
}

}  // namespace
}  // namespace rw::test
