// Prefab files: the input is a prefab of the resource store (beside the shipped
// resources, so it may name them), instantiated, played for two frames and destroyed.
#include <filesystem>

#include "FuzzSupport.h"
#include "platform/core/World.h"
#include "platform/resources/Prefab.h"
#include "platform/resources/Resources.h"
#include "platform/scene/Instantiate.h"
#include "platform/storage/DataPaths.h"

namespace fs = std::filesystem;

namespace {
// A packaged folder whose resources are the shipped ones plus the folder "Fuzz".
fs::path MakePackagedDir() {
  fs::path shipped = rw::DataPaths::PackagedDir();
  fs::path dir = fuzz::ScratchDir() / "assets";
  fs::create_directories(dir / "Resources" / "Fuzz");
  for (const auto& e : fs::directory_iterator(shipped))
    if (e.path().filename() != "Resources") fs::create_directory_symlink(e.path(), dir / e.path().filename());
  for (const auto& e : fs::directory_iterator(shipped / "Resources"))
    fs::create_symlink(e.path(), dir / "Resources" / e.path().filename());
  rw::DataPaths::SetPackagedDir(dir);
  return dir;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  rw::World& world = fuzz::Start();
  static const fs::path dir = MakePackagedDir();
  fuzz::WriteFile(dir / "Resources" / "Fuzz" / "Input.prefab.json", data, size);
  if (auto prefab = rw::Resources::Load<rw::Prefab>("Fuzz/Input")) {
    rw::GameObject* go = rw::Instantiate(*prefab);
    world.Frame(0.02f);
    world.Frame(0.02f);
    world.Destroy(go);
    world.Frame(0.02f);
  }
  rw::Resources::UnloadAll();  // the next input is read from the file again
  return 0;
}
