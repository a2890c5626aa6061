/*
 * Builds scenes and prefabs from JSON text and checks the resulting objects, their references and
 * the error lines. Each test writes its files into the temporary packaged folder, loads a scene or
 * a prefab from there, and reads the finished tree. Ids such as "#leaf" are resolved within the
 * file that declares them, so prefab instances keep their inner links apart while overrides can
 * refer to the scene around them. Bad values are reported to the log and loading continues,
 * whereas text that is not valid JSON yields no scene objects. The probes' recorded events show
 * that objects wake after the whole file is built.
 */
#include <gtest/gtest.h>

#include "SceneFixture.h"
#include "TestComponents.h"
#include "platform/resources/Prefab.h"
#include "platform/scene/Instantiate.h"
#include "platform/scene/SceneLoader.h"

namespace rw::test {
namespace {

class SceneLoaderTest : public ProbeFixture {
 protected:
  // Writes the text below the packaged folder and loads that file, returning the top-level objects
  // in file order. Reusing a name overwrites the earlier file.
  std::vector<GameObject*> Load(const std::string& rel, const std::string& text) {
    return SceneLoader::LoadFile(Write(rel, text));
  }
};

TEST_F(SceneLoaderTest, BuildsObjectsTransformsFieldsAndReferences) {
  Write("Resources/Notes/Hello.txt", "hi there");
  // Root's probe names "#leaf" before the leaf appears in the file, and Second points back at
  // Root, so references can be settled only when the objects of both trees exist. "#leaf" alone
  // means the object; "#leaf/Probe" and "#leaf/Transform" mean a component on it.
  auto roots = Load("Scenes/A.scene.json", R"({ "objects": [
    { "name": "Root", "id": "root", "layer": 5, "tag": "Player",
      "transform": { "position": [1, 2, 3], "rotation": [0, 90, 0], "scale": [2, 2, 2] },
      "components": [ { "type": "Probe", "tag": "r", "charm": 30, "speed": 2.5,
                        "target": "#leaf", "buddy": "#leaf/Probe", "note": "res:Notes/Hello",
                        "points": ["#leaf/Transform", "#root/Transform"] } ],
      "children": [
        { "name": "Mid", "active": false, "children": [
          { "name": "Leaf", "id": "leaf", "components": [ { "type": "Probe", "tag": "l", "charm": 7 } ] } ] } ] },
    { "name": "Second", "components": [ { "type": "Holder", "probe": "#root/Probe", "offset": [0, 1] } ] }
  ]})");
  // Stops the test here on a wrong count, since roots[0] and roots[1] are indexed below.
  ASSERT_EQ(roots.size(), 2u);
  EXPECT_EQ(log().Count(LogLevel::Error), 0) << (log().entries().empty() ? "" : log().entries()[0].text);
  GameObject* root = roots[0];
  EXPECT_EQ(root->name(), "Root");
  EXPECT_EQ(root->layer(), 5);
  EXPECT_TRUE(root->CompareTag("Player"));
  EXPECT_EQ(root->transform()->localPosition(), Vector3(1, 2, 3));
  EXPECT_NEAR(root->transform()->localEulerAngles().y, 90, 1e-3);
  EXPECT_EQ(root->transform()->localScale(), Vector3(2, 2, 2));

  Transform* leaf = root->transform()->Find("Mid/Leaf");
  ASSERT_NE(leaf, nullptr);
  // The leaf is active itself; its parent Mid carries the inactive flag.
  EXPECT_FALSE(leaf->parent()->gameObject()->activeSelf());
  auto* p = root->GetComponent<Probe>();
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(p->charm, 30);
  EXPECT_FLOAT_EQ(p->speed, 2.5f);
  EXPECT_EQ(p->target.get(), leaf->gameObject());
  EXPECT_EQ(p->buddy.get(), leaf->gameObject()->GetComponent<Probe>());
  ASSERT_EQ(p->points.size(), 2u);
  EXPECT_EQ(p->points[0].get(), leaf);
  EXPECT_EQ(p->points[1].get(), root->transform());
  ASSERT_TRUE(p->note);
  EXPECT_EQ(p->note->text, "hi there");
  EXPECT_EQ(roots[1]->GetComponent<Holder>()->probe.get(), p);
  // The file gives two numbers for this vector, [0, 1], which fill x and y; z is 0.
  EXPECT_EQ(roots[1]->GetComponent<Holder>()->offset, Vector3(0, 1, 0));

  // Awake ran after the whole file was built (it saw its partner's charm); the leaf
  // under an inactive parent has not woken.
  EXPECT_EQ(events, (std::vector<std::string>{"r.Awake", "r.OnEnable"}));
  EXPECT_EQ(p->buddyCharmAtAwake, 7);
  // Switching Mid on makes the leaf active in the hierarchy, and that is when its probe wakes.
  leaf->parent()->gameObject()->SetActive(true);
  EXPECT_EQ(events.back(), "l.OnEnable");
}

TEST_F(SceneLoaderTest, PrefabInstancesWithOverridesKeepTheirOwnInnerReferences) {
  // The prefab's probe targets "#ring", an id declared deeper in the same file. Two instances of
  // it in one scene would clash if ids were not kept per instance.
  Write("Resources/Crowd/Fan.prefab.json", R"({
    "name": "Fan", "id": "fan",
    "components": [ { "type": "Probe", "tag": "fan", "charm": 10, "target": "#ring" } ],
    "children": [ { "name": "Body", "children": [ { "name": "Ring", "id": "ring" } ] } ] })");
  // The overrides address three places: the instance root's transform, a component by its type
  // name, and a descendant by its path below the root. The buddy override uses an id from the
  // scene, declared only later, in Other.
  auto roots = Load("Scenes/Level.scene.json", R"({ "objects": [
    { "name": "Crowd", "children": [
      { "prefab": "res:Crowd/Fan" },
      { "prefab": "res:Crowd/Fan", "name": "Fan3", "id": "fan3", "overrides": {
          "transform": { "position": [2, 0, 14] },
          "components": { "Probe": { "charm": 30, "buddy": "#other/Probe" } },
          "descendants": { "Body/Ring": { "active": false, "transform": { "scale": [3, 3, 3] } } } } } ] },
    { "name": "Other", "id": "other", "components": [ { "type": "Probe", "tag": "other", "target": "#fan3" } ] }
  ]})");
  EXPECT_EQ(log().Count(LogLevel::Error), 0) << (log().entries().empty() ? "" : log().entries()[0].text);
  ASSERT_EQ(roots.size(), 2u);
  Transform* crowd = roots[0]->transform();
  ASSERT_EQ(crowd->childCount(), 2);
  GameObject* plain = crowd->GetChild(0)->gameObject();
  GameObject* fan3 = crowd->GetChild(1)->gameObject();
  EXPECT_EQ(plain->name(), "Fan");
  EXPECT_EQ(fan3->name(), "Fan3");

  auto* pp = plain->GetComponent<Probe>();
  auto* p3 = fan3->GetComponent<Probe>();
  EXPECT_EQ(pp->charm, 10);
  EXPECT_EQ(p3->charm, 30);
  EXPECT_EQ(p3->tag, "fan");  // fields not overridden keep the prefab's values
  EXPECT_EQ(fan3->transform()->localPosition(), Vector3(2, 0, 14));
  // The plain instance keeps the prefab's default placement and charm, so the overrides of its
  // sibling did not leak into the shared prefab.
  EXPECT_EQ(plain->transform()->localPosition(), Vector3(0, 0, 0));
  // Each copy's "#ring" is its own ring.
  EXPECT_EQ(pp->target.get(), plain->transform()->Find("Body/Ring")->gameObject());
  EXPECT_EQ(p3->target.get(), fan3->transform()->Find("Body/Ring")->gameObject());
  // The descendant override switched off the ring of Fan3 alone; the ring of the plain instance
  // stays active.
  EXPECT_FALSE(p3->target->activeSelf());
  EXPECT_TRUE(pp->target->activeSelf());
  EXPECT_EQ(p3->target->transform()->localScale(), Vector3(3, 3, 3));
  // Outer ids: the scene names the instance root; the override reaches a scene object.
  auto* other = roots[1]->GetComponent<Probe>();
  // The id "fan3" comes from the scene's entry for the instance, not from the prefab, whose own
  // root id is "fan".
  EXPECT_EQ(other->target.get(), fan3);
  EXPECT_EQ(p3->buddy.get(), other);
}

// One faulty scene with the pieces of text its error line has to contain.
struct BadCase {
  const char* label;
  const char* scene;
  std::vector<const char*> fragments;  // all in the one error line
};

// Every fault is one line naming the file, the object path and the field; loading goes
// on and the object after the fault ("After") is still built with its defaults.
TEST_F(SceneLoaderTest, BadInputGivesOneLineNamingFileObjectAndFieldAndLoadingGoesOn) {
  // The prefab lists itself as its child. Without a check for this, building it would recurse
  // without end.
  Write("Resources/Loop/A.prefab.json", R"({ "name": "A", "children": [ { "prefab": "res:Loop/A" } ] })");
  // The range cases sit just past different limits: 3000000000 is above the largest 32-bit
  // integer, 2147483647; 1e300 and -1e39 fit a double but exceed a float's range of about 3.4e38;
  // 1e999 exceeds even a double, so the parser rejects the whole text before any field is looked
  // at.
  const BadCase cases[] = {
      {"unknown type",
       R"({"objects": [ {"name": "Root", "children": [ {"name": "Child", "components": [ {"type": "Nope"} ]} ]}, {"name": "After"} ]})",
       {"Scenes/Bad.scene.json: Root/Child: components[0]: unknown component type \"Nope\""}},
      {"wrong field type",
       R"({"objects": [ {"name": "Root", "components": [ {"type": "Probe", "charm": "lots", "speed": 4} ]}, {"name": "After"} ]})",
       {"Scenes/Bad.scene.json: Root: Probe.charm: expected a number, got a string"}},
      {"dangling reference",
       R"({"objects": [ {"name": "Root", "children": [ {"name": "K", "components": [ {"type": "Probe", "target": "#nope"} ]} ]}, {"name": "After"} ]})",
       {"Scenes/Bad.scene.json: Root/K: Probe.target: dangling reference #nope"}},
      {"reference of the wrong type",
       R"({"objects": [ {"name": "Root", "id": "r", "components": [ {"type": "Probe", "buddy": "#r"} ]}, {"name": "After"} ]})",
       {"Root: Probe.buddy: reference #r is not of the field's type"}},
      {"unknown field",
       R"({"objects": [ {"name": "Root", "components": [ {"type": "Probe", "charme": 3} ]}, {"name": "After"} ]})",
       {"Root: Probe.charme: unknown field of Probe"}},
      {"bad vector",
       R"({"objects": [ {"name": "Root", "transform": {"position": [1, "x", 2]}}, {"name": "After"} ]})",
       {"Root: transform.position: expected numbers"}},
      {"missing prefab",
       R"({"objects": [ {"name": "Root", "children": [ {"prefab": "res:Crowd/Ghost", "name": "G"} ]}, {"name": "After"} ]})",
       {"Root/G: prefab: no Prefab \"Crowd/Ghost\""}},
      {"missing asset",
       R"({"objects": [ {"name": "Root", "components": [ {"type": "Probe", "note": "res:Notes/None"} ]}, {"name": "After"} ]})",
       {"Root: Probe.note: no TextAsset \"Notes/None\""}},
      {"prefab that contains itself",
       R"({"objects": [ {"prefab": "res:Loop/A"}, {"name": "After"} ]})",
       {"Loop/A.prefab.json: A/A: prefab: the prefab \"Loop/A\" contains itself"}},
      {"duplicate id",
       R"({"objects": [ {"name": "Root", "id": "x"}, {"name": "Two", "id": "x"}, {"name": "After"} ]})",
       {"Two: id: the id \"x\" is used twice"}},
      {"unknown key",
       R"({"objects": [ {"name": "Root", "chidren": []}, {"name": "After"} ]})",
       {"Root: chidren: unknown key"}},
      {"integer field out of range",
       R"({"objects": [ {"name": "Root", "components": [ {"type": "Probe", "charm": 3000000000} ]}, {"name": "After"} ]})",
       {"Scenes/Bad.scene.json: Root: Probe.charm: the number 3000000000 is out of range"}},
      {"float field out of range",
       R"({"objects": [ {"name": "Root", "components": [ {"type": "Probe", "speed": 1e300} ]}, {"name": "After"} ]})",
       {"Root: Probe.speed: the number 1e+300 is out of range"}},
      {"vector out of range",
       R"({"objects": [ {"name": "Root", "transform": {"position": [1, -1e39, 2]}}, {"name": "After"} ]})",
       {"Root: transform.position: the number -1e+39 is out of range"}},
      {"syntax error",
       "{\"objects\": [\n  {\"name\": \"Root\",, }\n]}",
       {"Scenes/Bad.scene.json: not valid JSON: parse error at line 2"}},
      {"number beyond a double",
       R"({"objects": [ {"name": "Root", "components": [ {"type": "Probe", "speed": 1e999} ]}, {"name": "After"} ]})",
       {"Scenes/Bad.scene.json: not valid JSON: number overflow parsing '1e999'"}},
  };
  for (const BadCase& c : cases) {
    SCOPED_TRACE(c.label);
    // Each case must add exactly one line, so the lines of the case before have to go first.
    log().Clear();
    auto roots = Load("Scenes/Bad.scene.json", c.scene);
    // Has to be an ASSERT: the next line takes the last log entry, which does not exist when
    // nothing was logged.
    ASSERT_EQ(log().Count(LogLevel::Error), 1) << (log().entries().empty() ? "" : log().entries().back().text);
    const std::string& line = log().entries().back().text;
    for (const char* f : c.fragments) EXPECT_NE(line.find(f), std::string::npos) << line;
    // These two fail in the parser, so there is no tree to continue with. A new case with invalid
    // JSON has to be added to this condition, because it goes by the label.
    if (std::string(c.label) == "syntax error" || std::string(c.label) == "number beyond a double") {
      EXPECT_TRUE(roots.empty());
    } else {
      ASSERT_FALSE(roots.empty());
      // After is the last object in each of these scenes, so finding it at the back shows that the
      // fault did not cut the load short.
      EXPECT_EQ(roots.back()->name(), "After");
    }
    // The cases share one world, so the objects of one scene are removed before the next is built.
    for (GameObject* r : roots) world().DestroyNow(r);
  }
  // Defaults survive a bad value; good fields next to it are still read.
  log().Clear();
  auto roots = Load("Scenes/Bad.scene.json",
                    R"({"objects": [ {"name": "Root", "components": [ {"type": "Probe", "charm": "lots", "speed": 4} ]} ]})");
  auto* p = roots[0]->GetComponent<Probe>();
  // The rejected string leaves charm at its default of 10, while speed, which follows it in the
  // file, is still set to 4.
  EXPECT_EQ(p->charm, 10);
  EXPECT_FLOAT_EQ(p->speed, 4.0f);
}

TEST_F(SceneLoaderTest, BrokenPrefabIsReportedOnceAndInstancesGetEmptyObjects) {
  // A syntax error, and a number beyond a double.
  for (const char* text : {"{ \"name\": ", R"({ "name": "B", "transform": {"position": [0, 1e999, 0]} })"}) {
    SCOPED_TRACE(text);
    // Both texts are written to the same path, so the result for the first must be out of the
    // cache before the second is loaded.
    Resources::UnloadAll();
    log().Clear();
    Write("Resources/Broken.prefab.json", text);
    auto roots = Load("Scenes/S.scene.json",
                      R"({"objects": [ {"prefab": "res:Broken", "name": "B1"}, {"prefab": "res:Broken", "name": "B2"} ]})");
    // Two instances use the broken prefab, yet the fault belongs to the prefab file and is logged
    // once, under that file's path and not the scene's.
    EXPECT_EQ(log().Count(LogLevel::Error), 1);
    EXPECT_TRUE(log().Contains("Resources/Broken.prefab.json: not valid JSON: "));
    ASSERT_EQ(roots.size(), 2u);
    // The name comes from the scene's entry, so it is applied even though the prefab gave nothing
    // to build from.
    EXPECT_EQ(roots[1]->name(), "B2");
    // Clears the world for the second text, whose instances have the same names.
    for (GameObject* r : roots) world().DestroyNow(r);
  }
}

TEST_F(SceneLoaderTest, InstantiatedPrefabIsACloneUnderItsParentAndWakesWhole) {
  Write("Resources/UI/Tip.prefab.json", R"({ "name": "TextTip", "id": "tip",
    "transform": { "position": [0, 5, 0] },
    "components": [ { "type": "Probe", "tag": "tip", "buddy": "#inner/Probe" } ],
    "children": [ { "name": "Inner", "id": "inner", "components": [ { "type": "Probe", "tag": "inner", "charm": 4 } ] } ] })");
  auto prefab = Resources::Load<Prefab>("UI/Tip");
  ASSERT_TRUE(prefab);
  // A prefab takes its name from the JSON, not from the file, which is called Tip.
  EXPECT_EQ(prefab->name, "TextTip");
  GameObject* parent = world().CreateGameObject("Parent");
  parent->transform()->SetPosition({10, 0, 0});
  // One instance goes under a parent and one at the top level, so placement and separate inner
  // references can both be checked.
  GameObject* a = Instantiate(*prefab, parent->transform());
  GameObject* b = Instantiate(*prefab);
  EXPECT_EQ(a->name(), "TextTip(Clone)");
  EXPECT_EQ(a->transform()->parent(), parent->transform());
  // The prefab's position (0, 5, 0) is taken as local to the parent at (10, 0, 0), which gives
  // (10, 5, 0) in the world.
  EXPECT_EQ(a->transform()->position(), Vector3(10, 5, 0));
  EXPECT_EQ(b->transform()->parent(), nullptr);
  // The root's probe read 4 from the inner probe during its own Awake, so the child's fields and
  // the link to it were already set.
  EXPECT_EQ(a->GetComponent<Probe>()->buddyCharmAtAwake, 4);
  EXPECT_EQ(a->GetComponent<Probe>()->buddy.get(), a->transform()->Find("Inner")->gameObject()->GetComponent<Probe>());
  // Each instance links to its own inner probe; a shared one would let changes in one tip show up
  // in the other.
  EXPECT_NE(a->GetComponent<Probe>()->buddy.get(), b->GetComponent<Probe>()->buddy.get());
  EXPECT_EQ(log().Count(LogLevel::Error), 0);
}

}  // namespace
}  // namespace rw::test
