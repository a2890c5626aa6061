#pragma once
#include <memory>
#include <string>
#include <vector>

#include "platform/core/World.h"
#include "platform/resources/TextAsset.h"
#include "SceneFixture.h"

namespace rw::test {

// Records its life-cycle hooks as "<tag>.<Hook>" and what it saw of its partner at Awake.
struct Probe : Behaviour {
  static inline std::vector<std::string>* events = nullptr;
  std::string tag;
  int charm = 10;
  float speed = 1.5f;
  Ref<GameObject> target;
  Ref<Probe> buddy;
  std::vector<Ref<Transform>> points;
  std::shared_ptr<TextAsset> note;
  int buddyCharmAtAwake = -1;

  void Record(const char* hook) {
    if (events) events->push_back(tag + "." + hook);
  }
  void Awake() override {
    Record("Awake");
    if (buddy) buddyCharmAtAwake = buddy->charm;
  }
  void OnEnable() override { Record("OnEnable"); }
  void Start() override { Record("Start"); }
  void OnDestroy() override { Record("OnDestroy"); }
};

// Not a behaviour: plain data with a reference.
struct Holder : Component {
  Ref<Probe> probe;
  Vector3 offset;
};

// Never registered: Instantiate leaves it out.
struct Unregistered : Behaviour {};

// A scene fixture whose probes record into `events`.
class ProbeFixture : public SceneFixture {
 protected:
  std::vector<std::string> events;
  void SetUp() override {
    SceneFixture::SetUp();
    Probe::events = &events;
  }
  void TearDown() override {
    SceneFixture::TearDown();
    Probe::events = nullptr;
  }
};

}  // namespace rw::test
