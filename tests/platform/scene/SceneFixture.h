#pragma once
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/resources/Resources.h"
#include "platform/storage/DataPaths.h"
#include "support/TestWorld.h"

namespace rw::test {

// A test world whose packaged folder is a fresh temporary tree.
class SceneFixture : public TestWorld {
 protected:
  void SetUp() override {
    TestWorld::SetUp();
    assets_ = MakeTempDir("runway-assets");
    savedPackaged_ = DataPaths::PackagedDir();
    DataPaths::SetPackagedDir(assets_);
    Resources::UnloadAll();
  }
  void TearDown() override {
    TestWorld::TearDown();
    Resources::UnloadAll();
    DataPaths::SetPackagedDir(savedPackaged_);
    std::error_code ec;
    std::filesystem::remove_all(assets_, ec);
  }
  // Writes a file below the packaged folder; returns its full path.
  std::filesystem::path Write(const std::string& rel, const std::string& text) {
    auto p = assets_ / rel;
    std::filesystem::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary) << text;
    return p;
  }
  std::filesystem::path assets_;
  std::filesystem::path savedPackaged_;
};

}  // namespace rw::test
