/*
 * Keeps one session per process, built the first time Start or ScratchDir is called, and hands out
 * its world and scratch folder. Inputs run in the same process therefore share that state. Text
 * only views the caller's bytes, so its result must not outlive them.
 */
#include "FuzzSupport.h"

#include <fstream>
#include <memory>
#include <random>

#include "platform/core/World.h"
#include "platform/log/Log.h"
#include "platform/storage/DataPaths.h"
#include "platform/storage/Prefs.h"
#include "toolkit/GameSettings.h"

namespace fuzz {

namespace {
std::filesystem::path MakeScratch() {
  std::random_device rd;
  for (;;) {
    auto p = std::filesystem::temp_directory_path() / ("runway-fuzz-" + std::to_string(rd()));
    // create_directory returns false when the name already exists, so the loop draws another
    // number and never adopts a folder it did not make.
    if (std::filesystem::create_directory(p)) return p;
  }
}

struct Session {
  std::filesystem::path scratch = MakeScratch();
  std::unique_ptr<rw::World> world;
  Session() {
    rw::Log::SetConsoleEnabled(false);
    rw::DataPaths::SetWritableDir(scratch);
    rw::Prefs::Close();
    GameSettings::Reload();
    world = std::make_unique<rw::World>();
  }
  ~Session() {
    // The world is destroyed while its writable folder still exists.
    world.reset();
    std::error_code ec;
    std::filesystem::remove_all(scratch, ec);
  }
};

Session& TheSession() {
  static Session s;
  return s;
}
}  // namespace

rw::World& Start() { return *TheSession().world; }
const std::filesystem::path& ScratchDir() { return TheSession().scratch; }

void WriteFile(const std::filesystem::path& file, const uint8_t* data, size_t size) {
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
}

std::string_view Text(const uint8_t* data, size_t size) { return {reinterpret_cast<const char*>(data), size}; }

}  // namespace fuzz
