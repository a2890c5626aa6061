// Scene files: the input is read as a scene file from disk (as the scene loader reads
// it), built into a scene of its own against the shipped assets, played for two frames
// and unloaded.
#include "FuzzSupport.h"
#include "platform/core/World.h"
#include "platform/scene/SceneLoader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  rw::World& world = fuzz::Start();
  auto file = fuzz::ScratchDir() / "Fuzz.scene.json";
  fuzz::WriteFile(file, data, size);
  rw::Scene& scene = world.CreateScene("Fuzz");
  world.SetActiveScene(&scene);
  rw::SceneLoader::LoadFile(file, &scene);
  world.Frame(0.02f);
  world.Frame(0.02f);
  world.UnloadSceneObjects(scene);
  world.Frame(0.02f);
  world.RemoveScene(scene);
  return 0;
}
