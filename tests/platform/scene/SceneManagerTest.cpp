/*
 * Checks how scenes are loaded, replaced, added, unloaded and prepared ahead, using small JSON
 * scenes written into a temporary packaged folder. Probe components and the loaded and unloaded
 * callbacks append to one shared events list, so comparing that list proves the order between
 * object hooks and scene notices. A valid load is only requested by the call and finishes inside a
 * later frame, so the tests ask, call Step, then look. PrepareScene adds a second route: it reads
 * ahead without building, and the SceneSystem's lastLoadTimes and preparedFile tell whether the
 * next load used that work.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "SceneFixture.h"
#include "TestComponents.h"
#include "platform/resources/Resources.h"
#include "platform/resources/TextAsset.h"
#include "platform/scene/SceneManager.h"
#include "platform/scene/SceneSystem.h"
#include "platform/serialize/TypeRegistry.h"
#include "platform/time/Time.h"

namespace rw::test {
namespace {

// Survives loads the usual way: it asks for it in Awake.
struct Keeper : Probe {
  // This override replaces the Probe's own Awake, so the base call is what keeps "keeper.Awake" in
  // the recorded events.
  void Awake() override {
    Probe::Awake();
    DontDestroyOnLoad(gameObject());
  }
};
// Boot.scene.json names this type and sets its "tag"; the body is empty because Keeper adds no
// field to those of Probe.
RW_COMPONENT(Keeper, Probe, f) {}

struct Waiter : Behaviour {
  // Not owned. It must be set before LoadThenNote runs, as the routine writes through it
  // unchecked; a test that uses Waiter merely to host another routine leaves it null.
  std::vector<std::string>* events = nullptr;
  Routine LoadThenNote(int index) {
    auto op = SceneManager::LoadScene(index);
    co_await Wait(op);
    events->push_back("routine resumed, frame " + std::to_string(Time::frameCount()));
  }
};

class SceneManagerTest : public ProbeFixture {
 protected:
  // The base setup comes first because Write places files below the packaged folder created there.
  // Everything is written before the first load, and a test may overwrite a file afterwards to get
  // its own variant.
  void SetUp() override {
    ProbeFixture::SetUp();
    // The position in this list is the build index: Boot is 0, Level01 is 1 and dev/Extra is 2, so
    // 3 is the first index out of range.
    Write("Scenes/build.json", R"({"scenes": ["Boot.scene.json", "Level01.scene.json", "dev/Extra.scene.json"]})");
    Write("Scenes/Boot.scene.json", R"({"objects": [
      {"name": "Managers", "components": [ {"type": "Keeper", "tag": "keeper"} ]},
      {"name": "BootOnly", "components": [ {"type": "Probe", "tag": "boot"} ]} ]})");
    Write("Scenes/Level01.scene.json", R"({"objects": [
      {"name": "Player", "components": [ {"type": "Probe", "tag": "player"} ]} ]})");
    Write("Scenes/dev/Extra.scene.json", R"({"objects": [ {"name": "Extra"} ]})");
    // The callbacks share the list the probes write to. Name and build index go into one string,
    // so "loaded Boot #0" checks both at once.
    SceneManager::AddSceneLoaded([this](Scene& s, LoadSceneMode) {
      events.push_back("loaded " + s.name + " #" + std::to_string(s.buildIndex));
    });
    SceneManager::AddSceneUnloaded([this](Scene& s) { events.push_back("unloaded " + s.name); });
  }
};

TEST_F(SceneManagerTest, SingleLoadReplacesScenesButThePersistentOneInHookOrder) {
  EXPECT_EQ(SceneManager::sceneCountInBuildSettings(), 3);
  auto boot = SceneManager::LoadScene(0);
  EXPECT_FALSE(boot->isDone());  // never on the caller's stack
  Step(1);
  EXPECT_TRUE(boot->isDone());
  // Awake and OnEnable run object by object in file order, the loaded notice follows once both
  // objects are awake, and Start comes last.
  EXPECT_EQ(events, (std::vector<std::string>{"keeper.Awake", "keeper.OnEnable", "boot.Awake", "boot.OnEnable",
                                              "loaded Boot #0", "keeper.Start", "boot.Start"}));
  EXPECT_EQ(SceneManager::GetActiveScene().name, "Boot");
  // A Ref turns false once its object is destroyed, so it can be tested after the next load, where
  // a plain pointer would dangle.
  Ref<GameObject> managers(GameObject::Find("Managers"));
  Ref<GameObject> bootOnly(GameObject::Find("BootOnly"));

  events.clear();
  auto op = SceneManager::LoadScene("Level01");
  Step(1);
  EXPECT_TRUE(op->isDone());
  // Old objects go (OnDestroy), then sceneUnloaded; the new ones wake, then
  // sceneLoaded, then Start in the same frame's start pass.
  EXPECT_EQ(events, (std::vector<std::string>{"boot.OnDestroy", "unloaded Boot", "player.Awake", "player.OnEnable",
                                              "loaded Level01 #1", "player.Start"}));
  EXPECT_TRUE(managers);
  EXPECT_FALSE(bootOnly);
  // The surviving Managers object does not count as a scene: Level01 is the only one left.
  EXPECT_EQ(SceneManager::sceneCount(), 1);
  EXPECT_EQ(SceneManager::GetActiveScene().name, "Level01");
  EXPECT_EQ(SceneManager::GetActiveScene().buildIndex, 1);
  EXPECT_EQ(SceneManager::GetSceneAt(0).name, "Level01");

  // Reloading the same scene gives new objects.
  Ref<GameObject> player(GameObject::Find("Player"));
  // Loading the index that is already active is not skipped: the old Player goes and a new one is
  // found under the same name.
  SceneManager::LoadScene(1);
  Step(1);
  EXPECT_FALSE(player);
  EXPECT_NE(GameObject::Find("Player"), nullptr);
  EXPECT_TRUE(managers);
  EXPECT_EQ(log().Count(LogLevel::Error), 0);
}

// The scene is requested by its path in the build list, "dev/Extra", but is looked up afterwards
// by its bare name, "Extra".
TEST_F(SceneManagerTest, AdditiveLoadAndUnloadKeepTheActiveScene) {
  SceneManager::LoadScene(1);
  Step(1);
  SceneManager::LoadScene("dev/Extra", LoadSceneMode::Additive);
  Step(1);
  EXPECT_EQ(SceneManager::sceneCount(), 2);
  EXPECT_EQ(SceneManager::GetActiveScene().name, "Level01");
  Scene* extra = SceneManager::GetSceneByName("Extra");
  ASSERT_NE(extra, nullptr);
  // Copied while the scene is still loaded; after the unload the pointer must not be read again.
  int handle = extra->handle;
  events.clear();
  int unloadedHandle = 0;
  SceneManager::AddSceneUnloaded([&](Scene& s) { unloadedHandle = s.handle; });
  auto op = SceneManager::UnloadSceneAsync(*extra);
  // Unloading is deferred just as loading is, so the object can still be found until the next
  // Step.
  EXPECT_NE(GameObject::Find("Extra"), nullptr);
  Step(1);
  EXPECT_TRUE(op->isDone());
  EXPECT_EQ(unloadedHandle, handle);
  EXPECT_EQ(GameObject::Find("Extra"), nullptr);
  EXPECT_EQ(SceneManager::sceneCount(), 1);
}

TEST_F(SceneManagerTest, RoutineAwaitingALoadResumesInTheFrameTheLoadFinishes) {
  GameObject* go = world().CreateGameObject("W");
  // A single load destroys the objects of the scene it replaces. Without this, W would go with the
  // untitled scene while its routine is still waiting.
  DontDestroyOnLoad(go);
  auto* w = go->AddComponent<Waiter>();
  w->events = &events;
  Step(1);
  events.clear();
  w->StartCoroutine(w->LoadThenNote(1));
  // Read before the Step: if this gives N, the load finishes in frame N + 1 and the routine must
  // resume in that same frame, after player.Start.
  const int asked = Time::frameCount();
  Step(1);
  // The scene "W" was made in before any load is replaced too.
  EXPECT_EQ(events, (std::vector<std::string>{"unloaded Untitled", "player.Awake", "player.OnEnable", "loaded Level01 #1",
                                              "player.Start", "routine resumed, frame " + std::to_string(asked + 1)}));
}

// A tap is handled in the input pass, before the frame's loads finish: what it asks for
// (a scene, a resource, a routine's next frame) is still due in the next frame, so the
// tap's own work and the load never share one frame.
TEST_F(SceneManagerTest, WhatATapAsksForIsDueInTheNextFrame) {
  Write("Resources/A.txt", "a");
  GameObject* go = world().CreateGameObject("W");
  DontDestroyOnLoad(go);
  auto* w = go->AddComponent<Waiter>();
  Step(1);
  std::shared_ptr<AsyncOperation> scene;
  std::shared_ptr<ResourceRequest<TextAsset>> resource;
  int tapFrame = 0, resumedFrame = 0;
  // The captures live in the lambda object, not in the coroutine's own frame, so the lambda must
  // outlive the routine. Keeping it in a named local, rather than calling a temporary, lets it
  // last through both Steps.
  auto nextFrame = [&]() -> Routine {
    co_await NextFrame();
    resumedFrame = Time::frameCount();
  };
  const int hook = world().AddHook(FramePhase::Input, [&] {
    // Makes the tap happen once: when a request already exists, a further run of the hook must not
    // overwrite tapFrame or ask again.
    if (scene) return;
    tapFrame = Time::frameCount();
    scene = SceneManager::LoadScene(1);
    resource = Resources::LoadAsync<TextAsset>("A");
    w->StartCoroutine(nextFrame());
  });
  Step(1);
  world().RemoveHook(hook);
  ASSERT_TRUE(scene);
  // This is still the tap's frame, so all three requests are pending; resumedFrame keeps its
  // initial 0 because the routine has not passed its NextFrame.
  EXPECT_FALSE(scene->isDone());
  EXPECT_FALSE(resource->isDone());
  EXPECT_EQ(resumedFrame, 0);
  EXPECT_EQ(GameObject::Find("Player"), nullptr);
  Step(1);
  EXPECT_TRUE(scene->isDone());
  EXPECT_TRUE(resource->isDone());
  EXPECT_EQ(resumedFrame, tapFrame + 1);
  EXPECT_NE(GameObject::Find("Player"), nullptr);
}

// A refused load still returns an operation, never null, and it is already done, so a routine
// awaiting it would not hang.
TEST_F(SceneManagerTest, LoadsThatCannotStartAreLoggedAndDoneAtOnce) {
  struct Case {
    const char* label;
    // Wrapped in a function so that the call happens inside the loop, after the log is cleared,
    // and its error is counted for the right case.
    std::function<std::shared_ptr<AsyncOperation>()> call;
    const char* fragment;
  };
  const Case cases[] = {
      {"index past the end", [] { return SceneManager::LoadScene(3); }, "build index 3 is out of range"},
      {"negative index", [] { return SceneManager::LoadScene(-1); }, "build index -1 is out of range"},
      {"unknown name", [] { return SceneManager::LoadScene("Level99"); }, "\"Level99\" is not in the build list"},
      {"missing file", [this] { return SceneManager::LoadSceneFile(assets_ / "nope.scene.json"); }, "no scene file"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    log().Clear();
    auto op = c.call();
    ASSERT_TRUE(op);
    EXPECT_TRUE(op->isDone());
    EXPECT_EQ(log().Count(LogLevel::Error, c.fragment), 1);
  }
  // Running a frame proves that none of the refused calls left anything queued. No object was
  // created by hand either, so there is not even an untitled scene to count.
  Step(1);
  EXPECT_EQ(SceneManager::sceneCount(), 0);
  EXPECT_TRUE(events.empty());
}

// The index comes from looking the file up in the build list: Level01 is listed second and gives
// 1, while Loose exists only on disk and gives -1.
TEST_F(SceneManagerTest, DeveloperSceneFileLoadsWithItsBuildIndexOrMinusOne) {
  SceneManager::LoadSceneFile(assets_ / "Scenes/Level01.scene.json");
  Step(1);
  EXPECT_EQ(SceneManager::GetActiveScene().buildIndex, 1);
  Write("Scenes/dev/Loose.scene.json", R"({"objects": []})");
  SceneManager::LoadSceneFile(assets_ / "Scenes/dev/Loose.scene.json");
  Step(1);
  EXPECT_EQ(SceneManager::GetActiveScene().name, "Loose");
  EXPECT_EQ(SceneManager::GetActiveScene().buildIndex, -1);
}

// Looked up at each call instead of being stored, because the system belongs to whichever world is
// current.
SceneSystem& Scenes() { return World::Current().Get<SceneSystem>(); }

TEST_F(SceneManagerTest, APreparedSceneBuildsAsItsFileWouldAndAFileChangedSinceIsReadAgain) {
  Write("Resources/Props/Lamp.prefab.json", R"({"name": "Lamp", "components": [ {"type": "Probe", "tag": "lamp"} ]})");
  Write("Scenes/Level01.scene.json", R"({"objects": [
    {"name": "Player", "components": [ {"type": "Probe", "tag": "player"} ]},
    {"prefab": "res:Props/Lamp", "name": "Lamp1"} ]})");
  // The prefab is counted relative to this value, so the check does not depend on what is cached
  // already.
  const int cached = Resources::cachedCount();
  SceneManager::PrepareScene(1);
  EXPECT_EQ(Resources::cachedCount(), cached + 1) << "the prefab it names is loaded ahead";
  EXPECT_EQ(SceneManager::sceneCount(), 0);
  EXPECT_TRUE(events.empty()) << "nothing is built ahead";
  SceneManager::LoadScene(1);
  Step(1);
  EXPECT_TRUE(Scenes().lastLoadTimes().prepared);
  // Exactly zero, not merely small: a prepared load does not read the file at all.
  EXPECT_EQ(Scenes().lastLoadTimes().read, 0.0);
  EXPECT_EQ(events, (std::vector<std::string>{"player.Awake", "player.OnEnable", "lamp.Awake", "lamp.OnEnable",
                                              "loaded Level01 #1", "player.Start", "lamp.Start"}));
  EXPECT_NE(GameObject::Find("Lamp1"), nullptr);

  SceneManager::PrepareScene(2);
  // Rewritten between preparing and loading, so the prepared copy is stale. The load must notice
  // this and read the file again, or AddedSince would be missing.
  Write("Scenes/dev/Extra.scene.json", R"({"objects": [ {"name": "Extra"}, {"name": "AddedSince"} ]})");
  SceneManager::LoadScene(2);
  Step(1);
  EXPECT_FALSE(Scenes().lastLoadTimes().prepared);
  EXPECT_NE(GameObject::Find("AddedSince"), nullptr);
  EXPECT_EQ(log().Count(LogLevel::Error), 0);
}

// Two parsed asset types a component can name: notes are read ahead, memos are not.
struct Note {};
struct Memo {};
// Counters shared by the whole process, so a test resets them before it counts.
int notesRead = 0, memosRead = 0;
// The bool exists to run this lambda once during static initialisation. Registration therefore
// comes before the fixtures, and has to outlast the Resources::UnloadAll calls they make.
const bool kAssetTypes = [] {
  Resources::RegisterLoader<Note>({".note.json"}, [](const std::filesystem::path&, const std::string&) {
    ++notesRead;
    return std::make_shared<Note>();
  });
  Resources::RegisterLoader<Memo>({".memo.json"}, [](const std::filesystem::path&, const std::string&) {
    ++memosRead;
    return std::make_shared<Memo>();
  });
  Resources::MarkReadAhead(typeid(Note));
  return true;
}();

// Top is named by a plain tag in the scene, while Deep is named twice in a list nested inside the
// prefab's component. That makes two reads in total, as the repeated name costs nothing more.
TEST_F(SceneManagerTest, PreparingReadsAheadTheMarkedAssetsAnyFieldNamesInsidePrefabsTooAndPassesOverTheRest) {
  Write("Resources/Notes/Deep.note.json", "{}");
  Write("Resources/Notes/Top.note.json", "{}");
  Write("Resources/Notes/Memo.memo.json", "{}");
  Write("Resources/Props/Lamp.prefab.json", R"({"name": "Lamp", "components": [
    {"type": "Probe", "tag": "lamp", "extra": {"list": ["res:Notes/Deep", "res:Notes/Deep"]}} ]})");
  Write("Scenes/Level01.scene.json", R"({"objects": [
    {"name": "Player", "components": [ {"type": "Probe", "tag": "res:Notes/Top"} ]},
    {"name": "Other", "components": [ {"type": "Probe", "tag": "res:Notes/Memo"} ]},
    {"name": "Nowhere", "components": [ {"type": "Probe", "tag": "res:Notes/None"} ]},
    {"prefab": "res:Props/Lamp", "name": "Lamp1"} ]})");
  notesRead = memosRead = 0;
  SceneManager::PrepareScene(1);
  EXPECT_EQ(notesRead, 2) << "the scene's note and the one inside the prefab, each once";
  EXPECT_EQ(memosRead, 0) << "a type not marked is left to whoever asks for it";
  EXPECT_EQ(log().entries().size(), 0u) << "a path of no file is passed over without a word";
  std::string why;
  EXPECT_NE(Resources::TryLoad(typeid(Note), "Notes/Deep", why), nullptr);
  EXPECT_EQ(notesRead, 2) << "what was read ahead is in the cache";
}

// Just one scene is held at a time. Extra is prepared, loading Level01 drops it and holds Level01
// instead, so the reload counts as prepared while the later load of Extra does not.
TEST_F(SceneManagerTest, APreparedSceneThatIsNotTheOneLoadedIsDroppedAndAReloadNeedsNoRead) {
  const std::filesystem::path level = SceneManager::ScenePathByBuildIndex(1);
  SceneManager::PrepareScene(2);
  EXPECT_EQ(Scenes().preparedFile(), SceneManager::ScenePathByBuildIndex(2));
  SceneManager::LoadScene(1);
  Step(1);
  EXPECT_FALSE(Scenes().lastLoadTimes().prepared);
  EXPECT_EQ(Scenes().preparedFile(), level) << "the level just loaded is held for a reload, Extra is gone";
  SceneManager::LoadScene(1);
  Step(1);
  EXPECT_TRUE(Scenes().lastLoadTimes().prepared);
  EXPECT_NE(GameObject::Find("Player"), nullptr);
  SceneManager::LoadScene(2);
  Step(1);
  EXPECT_FALSE(Scenes().lastLoadTimes().prepared);
  EXPECT_NE(GameObject::Find("Extra"), nullptr);
  SceneManager::PrepareScene(13);  // out of range: nothing
  SceneManager::PrepareScene(-1);
  EXPECT_EQ(log().Count(LogLevel::Error), 0);
}

TEST_F(SceneManagerTest, ABrokenSceneFileGivesTheSameOneLineAndEmptySceneWhetherPreparedOrNot) {
  Write("Scenes/Level01.scene.json", R"({"objects": [ {"name": "Player",, } ]})");
  // The order matters: the unprepared round runs first in an empty world, and the prepared round
  // then has a Level01 to unload.
  for (bool prepare : {false, true}) {
    SCOPED_TRACE(prepare ? "prepared ahead" : "read by the load");
    log().Clear();
    events.clear();
    if (prepare) SceneManager::PrepareScene(1);
    EXPECT_EQ(log().entries().size(), 0u) << "preparing says nothing";
    EXPECT_TRUE(Scenes().preparedFile().empty());
    SceneManager::LoadScene(1);
    Step(1);
    EXPECT_EQ(log().Count(LogLevel::Error), 1);
    // Together with the total of one above, this shows that the parse error is the only error
    // logged.
    EXPECT_EQ(log().Count(LogLevel::Error, "Scenes/Level01.scene.json: not valid JSON"), 1);
    const std::vector<std::string> loaded{"loaded Level01 #1"}, reloaded{"unloaded Level01", "loaded Level01 #1"};
    EXPECT_EQ(events, prepare ? reloaded : loaded);  // the second round replaces the first's scene
    // The load still completes and announces the scene; a broken file yields a scene with no
    // objects, not a failed load.
    EXPECT_TRUE(SceneManager::GetActiveScene().roots.empty());
    EXPECT_TRUE(Scenes().preparedFile().empty()) << "nothing broken is held";
  }
}

}  // namespace
}  // namespace rw::test
