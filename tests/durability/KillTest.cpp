// The game killed at random moments: after each kill the store passes SQLite's
// integrity check, and the coins, the level number and the saved level scene on disk
// are what the game last reported as durable (or the one write it was in the middle
// of), and coins and level never go back. RUNWAY_KILLS sets the number of kills (10).
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>

#include <chrono>
#include <cstdlib>
#include <random>
#include <thread>

#include "durability/GameProcess.h"
#include "support/TestWorld.h"

namespace fs = std::filesystem;
using namespace durability;

namespace {

int Kills() {
  const char* n = std::getenv("RUNWAY_KILLS");
  return n && std::atoi(n) > 0 ? std::atoi(n) : 10;
}

long long Number(const std::optional<std::string>& v) { return v ? std::stoll(*v) : 0; }

TEST(KillTest, SavesSurviveSigkillAtRandomMoments) {
  const fs::path root = rw::test::MakeTempDir("runway-kill");
  const fs::path data = root / "data", trace = root / "trace.txt", store = data / "prefs.sqlite";
  const unsigned seed = std::random_device{}();
  std::mt19937 rng(seed);
  SCOPED_TRACE("seed " + std::to_string(seed));
  using Ms = std::chrono::milliseconds;
  // The first run goes on until the first level is paid, which also measures how long a
  // level takes on this machine; the kills after it come at random within a level and a
  // half from the start, so they land in start-up, play and the payment alike.
  Ms levelTime{};

  long long coins = 0, levelNumber = 0;
  int inFlightKills = 0;
  const int kills = Kills();
  for (int i = 0; i < kills; ++i) {
    SCOPED_TRACE("kill " + std::to_string(i + 1));
    {
      const auto start = std::chrono::steady_clock::now();
      GameProcess game(data, trace);
      if (i == 0) {
        while (game.running() && Trace::Count(trace, "done", "coinCount") == 0 &&
               std::chrono::steady_clock::now() - start < std::chrono::seconds(120))
          std::this_thread::sleep_for(Ms(5));
        levelTime = std::chrono::duration_cast<Ms>(std::chrono::steady_clock::now() - start);
        std::this_thread::sleep_for(Ms(std::uniform_int_distribution<long>(0, levelTime.count() / 2)(rng)));
      } else {
        std::this_thread::sleep_for(Ms(std::uniform_int_distribution<long>(20, levelTime.count() * 3 / 2)(rng)));
      }
      ASSERT_TRUE(game.running()) << game.output();
      game.Signal(SIGKILL);
      const int status = game.Wait();
      ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << game.output();
    }
    if (!fs::exists(store)) continue;  // killed before the store was made
    const StoreFile disk = StoreFile::Read(store);
    ASSERT_EQ(disk.integrity, "ok");
    const Trace t = Trace::Read(trace);
    for (const char* key : {"coinCount", "level_complete", "level"}) {
      auto onDisk = disk.Get(key);
      auto done = t.done.find(key);
      auto begun = t.inFlight.find(key);
      if (begun != t.inFlight.end()) {
        ++inFlightKills;
        EXPECT_TRUE(onDisk == begun->second || (done != t.done.end() && onDisk == done->second))
            << key << " on disk: " << onDisk.value_or("(absent)");
      } else if (done != t.done.end()) {
        EXPECT_EQ(onDisk, done->second) << key;
      } else {
        EXPECT_FALSE(onDisk) << key << " on disk but never reported written";
      }
    }
    EXPECT_GE(Number(disk.Get("coinCount")), coins);
    EXPECT_GE(Number(disk.Get("level")), levelNumber);
    coins = Number(disk.Get("coinCount"));
    levelNumber = Number(disk.Get("level"));
  }
  // The first level's payment is on disk.
  EXPECT_GT(coins, 0);
  RecordProperty("coins", std::to_string(coins));
  std::printf("kills: %d, a level took %lld ms, coins on disk at the end: %lld, level: %lld, "
              "kills during a write: %d (seed %u)\n",
              kills, static_cast<long long>(levelTime.count()), coins, levelNumber, inFlightKills, seed);
  std::error_code ec;
  fs::remove_all(root, ec);
}

}  // namespace
