/*
 * Builds animation test data from inline JSON and a small bone hierarchy. Clips are kept in a map
 * by name, controllers look their clips up there, and a rig takes a finished controller, so a test
 * makes clips first, then the controller, then the rig.
 */
#pragma once
#include <map>
#include <memory>
#include <string>

#include "platform/animation/AnimationClip.h"
#include "platform/animation/Animator.h"
#include "platform/animation/AnimatorController.h"
#include "support/TestWorld.h"

namespace rw::test {

// A two-bone rig ("Hips/Spine") with an animator, and clips made from JSON text.
class AnimationFixture : public TestWorld {
 protected:
  // The text must be valid JSON, as parse throws otherwise. A second clip of the same name
  // replaces the first in the map.
  std::shared_ptr<AnimationClip> Clip(const std::string& name, const std::string& json) {
    auto c = AnimationClip::FromJson(nlohmann::json::parse(json), name + ".anim.json", name);
    clips[name] = c;
    return c;
  }
  std::shared_ptr<AnimatorController> Controller(const std::string& json) {
    return AnimatorController::FromJson(nlohmann::json::parse(json), "test.controller.json",
                                        [this](const std::string& p) {
                                          // find, unlike operator[], leaves no empty entry behind
                                          // for an unknown name.
                                          auto it = clips.find(p);
                                          return it == clips.end() ? nullptr : it->second;
                                        });
  }
  Animator* Rig(const std::string& name, std::shared_ptr<AnimatorController> c) {
    GameObject* root = world().CreateGameObject(name);
    GameObject* hips = world().CreateGameObject("Hips");
    hips->transform()->SetParent(root->transform(), false);
    GameObject* spine = world().CreateGameObject("Spine");
    spine->transform()->SetParent(hips->transform(), false);
    // A rest position other than zero lets a test tell an untouched bone from a reset one.
    spine->transform()->SetLocalPosition({0, 0.3f, 0});
    auto* a = root->AddComponent<Animator>();
    a->SetRuntimeAnimatorController(std::move(c));
    return a;
  }
  std::map<std::string, std::shared_ptr<AnimationClip>> clips;
};

}  // namespace rw::test
