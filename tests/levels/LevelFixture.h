#pragma once
#include <filesystem>
#include <initializer_list>
#include <string>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/math/Vector.h"
#include "runway/PlayerController.h"
#include "shell/LevelManager.h"
#include "support/TestWorld.h"

// Plays real level scenes: the packaged assets of the build, a fresh key-value store,
// the persistent LevelManager, and touches fed through the platform's input script.
class LevelFixture : public rw::test::TestWorld {
 protected:
  struct Touch {
    int frame;  // frames from now
    int finger;
    const char* phase;  // "down", "move", "up"
    float x, y;
  };

  void SetUp() override;
  void TearDown() override;

  // The LevelManager of the game, created the way start-up does (not yet initialised).
  LevelManager* Manager();
  // Loads a small scene of tests/levels/scenes (or any scene file) and sets it up the
  // way the level flow's load callback does.
  void LoadTestScene(const std::string& name);
  void LoadSceneFile(const std::filesystem::path& file);
  PlayerController* Star() const;
  // A copy of a level prefab ("Runway/Fan") at `pos`, turned `yaw` degrees.
  rw::GameObject* Place(const std::string& prefab, rw::Vector3 pos, float yaw);
  // Starts the level the way the start panel does.
  void StartLevel();
  // Plays the touches through an input script file; frames count from the next one.
  void Script(std::initializer_list<Touch> touches) { Script(std::vector<Touch>(touches)); }
  void Script(const std::vector<Touch>& touches);
  // Distance of a world point from the walked path (the runway's centre line).
  float DistanceFromPath(rw::Vector3 p) const;
  // The first object of that name below `root`, at any depth.
  static rw::Transform* FindDeep(rw::Transform* root, const std::string& name);

  LevelManager* manager_ = nullptr;
  int scripts_ = 0;
};
