/*
 * Checks where DataPaths puts the writable folder, by environment or by explicit setting, and that
 * the folder then exists. Both are shared by the whole process, so each test puts back what it
 * changed.
 */
#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/storage/DataPaths.h"
#include "support/TestWorld.h"

namespace fs = std::filesystem;
using namespace rw;

namespace {

// Restores an environment variable when the test ends.
struct EnvGuard {
  std::string name;
  // Without a value the variable was unset, and the destructor unsets it again instead of leaving
  // it set but empty.
  std::optional<std::string> old;
  explicit EnvGuard(std::string n) : name(std::move(n)) {
    if (const char* v = std::getenv(name.c_str())) old = v;
  }
  void Set(const char* v) {
    if (v)
      setenv(name.c_str(), v, 1);
    else
      unsetenv(name.c_str());
  }
  ~EnvGuard() {
    if (old)
      setenv(name.c_str(), old->c_str(), 1);
    else
      unsetenv(name.c_str());
  }
};

class DataPathsTest : public test::TestWorld {
 protected:
  void TearDown() override {
    // An empty path drops the explicit folder, so the next lookup goes by the environment again.
    DataPaths::SetWritableDir({});
    TestWorld::TearDown();
  }
};

TEST_F(DataPathsTest, WritableDirFollowsXdgThenHomeAndIsCreated) {
  EnvGuard xdg("XDG_DATA_HOME"), home("HOME");
  const fs::path d = dataDir();
  struct Case {
    std::optional<std::string> xdg;
    std::string home;
    fs::path expected;
  } cases[] = {
      {(d / "xdg").string(), (d / "home").string(), d / "xdg" / "runway"},
      {"", (d / "home").string(), d / "home" / ".local" / "share" / "runway"},
      {std::nullopt, (d / "home2").string(), d / "home2" / ".local" / "share" / "runway"},
  };
  for (auto& c : cases) {
    xdg.Set(c.xdg ? c.xdg->c_str() : nullptr);
    home.Set(c.home.c_str());
    // Forgets the folder of the round before, so each case is worked out afresh.
    DataPaths::SetWritableDir({});
    EXPECT_EQ(DataPaths::WritableDir(), c.expected);
    EXPECT_TRUE(fs::is_directory(c.expected));
  }
}

TEST_F(DataPathsTest, SetFoldersWin) {
  DataPaths::SetWritableDir(dataDir() / "saves" / "deep");
  EXPECT_EQ(DataPaths::WritableDir(), dataDir() / "saves" / "deep");
  EXPECT_TRUE(fs::is_directory(dataDir() / "saves" / "deep"));

  // TearDown resets just the writable folder, so the packaged one is noted here and put back by
  // hand.
  const fs::path before = DataPaths::PackagedDir();
  EXPECT_FALSE(before.empty());
  DataPaths::SetPackagedDir(dataDir());
  EXPECT_EQ(DataPaths::PackagedDir(), dataDir());
  DataPaths::SetPackagedDir(before);
}

}  // namespace
