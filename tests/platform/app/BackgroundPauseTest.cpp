#include <gtest/gtest.h>
#include <sqlite3.h>

#include <chrono>
#include <thread>

#include "platform/app/BackgroundPause.h"
#include "platform/storage/Prefs.h"
#include "platform/storage/PrefsDatabase.h"
#include "support/TestWorld.h"

namespace rw {
namespace {

using BackgroundPauseTest = test::TestWorld;

// A phone may end an app in the background without a word: by the time the pause has
// been handled, what the game set is on disk, even when the write had to wait (here for
// another connection's lock, let go 100 ms into the pause).
TEST_F(BackgroundPauseTest, APauseWaitsUntilWhatWasSetIsOnDisk) {
  const auto file = dataDir() / "prefs.sqlite";
  Prefs::Open(file);
  sqlite3* other = nullptr;
  ASSERT_EQ(sqlite3_open(file.c_str(), &other), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
  Prefs::SetInt("level", 4);
  std::thread unlock([other] {
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr);
  });
  BackgroundPause pause;
  pause.SetFocused(false);
  EXPECT_EQ(PrefsDatabase::Open(file, PrefsDatabase::Access::ReadOnly).db->GetInt("level"), 4);
  unlock.join();
  sqlite3_close(other);
  pause.SetFocused(true);
  Prefs::Close();
  EXPECT_EQ(log().Count(LogLevel::Error), 0);
}

}  // namespace
}  // namespace rw
