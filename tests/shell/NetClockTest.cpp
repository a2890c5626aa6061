#include <gtest/gtest.h>
#include <httplib.h>

#include <fstream>
#include <mutex>
#include <thread>

#include "platform/storage/DataPaths.h"
#include "shell/IEnumeratorTool.h"
#include "shell/TimeManager.h"
#include "support/TestWorld.h"
#include "toolkit/GameSettings.h"

using namespace rw;

namespace {

// A time page on 127.0.0.1 whose reply the test chooses.
class NetClock : public test::TestWorld {
 protected:
  void SetUp() override {
    TestWorld::SetUp();
    server.Get("/time", [this](const httplib::Request&, httplib::Response& res) {
      std::lock_guard lock(replyMutex);
      res.status = status;
      res.set_content(reply, "text/plain");
    });
    port = server.bind_to_any_port("127.0.0.1");
    thread = std::thread([this] { server.listen_after_bind(); });
    // stop() before the loop has started would leave it listening for good.
    while (!server.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    DataPaths::SetWritableDir(dataDir());
    std::ofstream(dataDir() / "settings.json")
        << R"({"timePage": {"address": "http://127.0.0.1:)" << port << R"(/time"}})";
    GameSettings::Reload();
    world().CreateGameObject("GameMain")->AddComponent<IEnumeratorTool>();
    TimeManager::IsGetTimeSucess = false;
  }
  void TearDown() override {
    server.stop();
    thread.join();
    TestWorld::TearDown();
    DataPaths::SetWritableDir({});
    GameSettings::Reload();
  }
  // Steps real frames until the clock reports `success` (requests take real time).
  bool WaitFor(bool success) {
    return StepUntil([&] {
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
      return TimeManager::IsGetTimeSucess == success;
    }, 2000);
  }

  // Changes the reply while the server runs.
  void SetReply(std::string text) {
    std::lock_guard lock(replyMutex);
    reply = std::move(text);
  }

  httplib::Server server;
  std::mutex replyMutex;
  std::thread thread;
  int port = 0;
  std::string reply;
  int status = 200;
};

TEST_F(NetClock, ReadsMillisecondsAfterTwoLeadingCharactersUntilStopped) {
  // 2024-03-07 12:00:00.250 UTC.
  reply = "t=1709812800250";
  int id = IEnumeratorTool::StartRoutine(TimeManager::CycleGetTime());
  ASSERT_TRUE(WaitFor(true));
  using namespace std::chrono;
  std::time_t epoch = 0;
  std::tm tm{};
  localtime_r(&epoch, &tm);
  auto expected = TimeManager::LocalTime{milliseconds(1709812800250LL + tm.tm_gmtoff * 1000LL)};
  EXPECT_EQ(TimeManager::NetCurTime, expected);

  status = 500;  // a protocol error: local time, no success
  ASSERT_TRUE(WaitFor(false));
  IEnumeratorTool::StopRoutine(id);
  Step(2);
  EXPECT_EQ(log().Count(LogLevel::Error), 0);
}

// Replies beyond the calendar would overflow the conversion to a local time: they count
// as replies that are not a time stamp, said once per run of them.
TEST_F(NetClock, AReplyBeyondTheCalendarIsNotATimeStamp) {
  reply = "t=1709812800250";
  int id = IEnumeratorTool::StartRoutine(TimeManager::CycleGetTime());
  ASSERT_TRUE(WaitFor(true));
  SetReply("t=9223372036854775807");
  ASSERT_TRUE(WaitFor(false));
  Step(20);
  SetReply("t=-9223372036854775808");
  Step(20);
  IEnumeratorTool::StopRoutine(id);
  Step(2);
  EXPECT_FALSE(TimeManager::IsGetTimeSucess);
  EXPECT_EQ(log().Count(LogLevel::Error, "is not a time stamp"), 1);
}

TEST_F(NetClock, WithoutAnAddressItLogsOnceAndEnds) {
  std::ofstream(dataDir() / "settings.json") << R"({"timePage": {"address": ""}})";
  GameSettings::Reload();
  IEnumeratorTool::StartRoutine(TimeManager::CycleGetTime());
  Step(5);
  EXPECT_EQ(log().Count(LogLevel::Error, "/timePage/address"), 1);
}

// Replies that are not a time stamp give none, also those whose milliseconds would
// overflow once the zone offset is added.
TEST(NetClockReply, OnlyStampsOfYearsOneTo9999AfterTwoCharactersAreRead) {
  using namespace std::chrono;
  struct Case {
    const char* body;
    std::optional<int64_t> ms;  // milliseconds after the epoch's local reading
  } cases[] = {
      {"t=1703412345678", 1703412345678}, {"t=-1000", -1000}, {"ab", std::nullopt}, {"", std::nullopt},
      {"t=12x", std::nullopt}, {"xx9223372036854775807", std::nullopt}, {"xx-9223372036854775808", std::nullopt},
      {"xx253402300799999", 253402300799999}, {"xx253402300800000", std::nullopt},
  };
  const auto epoch = TimeManager::ReadTimeReply("t=0");
  ASSERT_TRUE(epoch);
  for (const Case& c : cases) {
    auto t = TimeManager::ReadTimeReply(c.body);
    ASSERT_EQ(t.has_value(), c.ms.has_value()) << c.body;
    if (t) EXPECT_EQ((*t - *epoch).count(), *c.ms) << c.body;
  }
}

}  // namespace
