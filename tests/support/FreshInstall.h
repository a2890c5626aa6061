#pragma once
#include <filesystem>

#include "data/BasicConfigMgr.h"
#include "data/LanguageMgr.h"
#include "data/MusicDataMgr.h"
#include "platform/storage/DataPaths.h"
#include "platform/storage/Prefs.h"
#include "support/TestWorld.h"

namespace rw::test {

// The game as a new install meets it: the build's packaged folder, an empty player
// store and no config tables loaded yet. Header-only, for tests that link the game.
class FreshInstall : public TestWorld {
 protected:
  void SetUp() override {
    TestWorld::SetUp();
    DataPaths::SetPackagedDir(std::filesystem::path(RW_BUILD_DIR) / "assets");
    DataPaths::SetWritableDir(dataDir());
    Prefs::Open(dataDir() / "prefs.sqlite");
    BasicConfigMgr::data.reset();
    LanguageMgr::data.reset();
    MusicDataMgr::data.reset();
  }
  void TearDown() override {
    TestWorld::TearDown();
    Prefs::Close();
    DataPaths::SetPackagedDir({});
    DataPaths::SetWritableDir({});
  }
};

}  // namespace rw::test
