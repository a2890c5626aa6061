/*
 * Writes table bytes into a folder, runs the loader's coroutine frame by frame, and checks what
 * the static table managers and the log hold afterwards. A test writes its files first, registers
 * a load-end callback, then starts the routine and steps the world until the callback fires. The
 * managers' tables are static, so the fixture clears them before each test. The last test reads
 * the tables produced by the build instead of handmade bytes.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>

#include "TableFixture.h"
#include "data/BasicConfigMgr.h"
#include "data/ConfigDataMgr.h"
#include "data/LanguageMgr.h"
#include "data/MusicDataMgr.h"
#include "platform/net/HttpService.h"
#include "platform/storage/DataPaths.h"
#include "shell/IEnumeratorTool.h"
#include "support/TestWorld.h"
#include "toolkit/NumberParse.h"

using namespace rw;

namespace {

class ConfigLoader : public test::TestWorld {
 protected:
  // The null checks on a manager's data mean something only if no table is left from an earlier
  // test, hence the resets. The IEnumeratorTool component is in place before a test calls the
  // static StartRoutine.
  void SetUp() override {
    TestWorld::SetUp();
    DataPaths::SetPackagedDir(dataDir());
    std::filesystem::create_directories(dataDir() / "Config");
    BasicConfigMgr::data.reset();
    LanguageMgr::data.reset();
    MusicDataMgr::data.reset();
    world().CreateGameObject("GameMain")->AddComponent<IEnumeratorTool>();
  }
  void TearDown() override {
    TestWorld::TearDown();
    // The packaged folder is static state too; clearing it keeps later tests from reading this
    // test's folder.
    DataPaths::SetPackagedDir({});
  }
  void Write(const std::string& table, const std::string& bytes) {
    // The stream is a temporary, so the file is flushed and closed when the statement ends, before
    // the loader can open it.
    std::ofstream(dataDir() / "Config" / (table + ".bytes"), std::ios::binary) << bytes;
  }
};

TEST_F(ConfigLoader, MissingTableIsLoggedAndTheOthersStillLoadThenLoadEndFiresOnce) {
  Write("BasicConfig", TableFixture::Basic({{"9", "-9.81"}}));
  Write("MusicData", TableFixture::Music({{"1", "bgm", 2, 1, 60}}));
  ConfigDataMgr config;
  int ended = 0;
  bool musicLoadedAtEnd = false;
  // Records the music table's state inside the callback, since a check after the loop could not
  // tell whether the end was announced too early.
  config.AddLoadEndCall([&] {
    ++ended;
    musicLoadedAtEnd = MusicDataMgr::data != nullptr;
  });
  IEnumeratorTool::StartRoutine(config.LoadDataFromFile());
  // One request at a time: never more than one transfer in flight between frames.
  int mostInFlight = 0;
  // The cap of 200 frames turns a stalled load into a failed assertion instead of a hang.
  for (int frame = 0; frame < 200 && ended == 0; ++frame) {
    mostInFlight = std::max(mostInFlight, world().Get<HttpService>().activeCount());
    Step();
  }
  ASSERT_EQ(ended, 1);
  EXPECT_EQ(mostInFlight, 1);
  Step(10);
  EXPECT_EQ(ended, 1);
  EXPECT_TRUE(musicLoadedAtEnd);
  EXPECT_FLOAT_EQ(BasicConfigMgr::GetGravity(), -9.81f);
  // Language is the table left unwritten: its manager stays null, and the failure is logged as
  // Info, not Error.
  EXPECT_EQ(LanguageMgr::data, nullptr);
  EXPECT_EQ(log().Count(LogLevel::Info, "Error while downloading: "), 1);
  EXPECT_EQ(log().Count(LogLevel::Error, "Error while downloading: "), 0);
}

TEST_F(ConfigLoader, ACutTableKeepsItsCompleteRowsAndTheNextTablesStillLoad) {
  const std::string basic = TableFixture::Basic({{"1", "12"}, {"2", "6"}});
  Write("BasicConfig", basic.substr(0, basic.size() - 1));  // inside row 2's data
  // The first byte announces five characters but only three follow, so reading stops at the
  // label's start, offset 0.
  Write("Language", "\x05Lan");                               // a label cut short
  Write("MusicData", TableFixture::Music({{"1", "bgm", 2, 1, 60}}));
  ConfigDataMgr config;
  int ended = 0;
  config.AddLoadEndCall([&] { ++ended; });
  IEnumeratorTool::StartRoutine(config.LoadDataFromFile());
  ASSERT_TRUE(StepUntil([&] { return ended > 0; }, 200));
  EXPECT_EQ(ended, 1);

  EXPECT_FLOAT_EQ(BasicConfigMgr::GetUpBounce(), 12.0f);
  EXPECT_EQ(BasicConfigMgr::data->GetKeyList().size(), 1u);
  // Row 2's value "6" fills the last two bytes of the full table. The reported offset is where the
  // unreadable value starts, size - 2, not where the bytes run out, size - 1.
  const std::string offset = std::to_string(basic.size() - 2);  // where row 2's data begins
  EXPECT_EQ(log().Count(LogLevel::Error, "error when reading table : BasicConfig, stopped at byte offset " +
                                             offset + ":"), 1);
  EXPECT_EQ(log().Count(LogLevel::Error, "error when reading table : Language, stopped at byte offset 0:"), 1);
  // Unlike a missing file, a damaged one still leaves a table object, here with no rows.
  ASSERT_NE(LanguageMgr::data, nullptr);
  EXPECT_TRUE(LanguageMgr::data->GetKeyList().empty());
  ASSERT_NE(MusicDataMgr::GetDataItemById("1"), nullptr);
  EXPECT_EQ(MusicDataMgr::GetDataItemById("1")->Size, 60);
}

TEST_F(ConfigLoader, OnDestroyBeforeTheEndNotifiesNobody) {
  ConfigDataMgr config;
  int ended = 0;
  config.AddLoadEndCall([&] { ++ended; });
  IEnumeratorTool::StartRoutine(config.LoadDataFromFile());
  // One frame lets the routine begin before OnDestroy; the 30 after it give a late callback time
  // to show up.
  Step();
  config.OnDestroy();
  Step(30);
  EXPECT_EQ(ended, 0);
}

TEST_F(ConfigLoader, TablePathsAreFileUrlsInThePackagedFolder) {
  ConfigDataMgr config;
  std::string url = config.GetTableFilePath("MusicData");
  EXPECT_TRUE(url.starts_with("file://")) << url;
  EXPECT_TRUE(url.ends_with("/Config/MusicData.bytes")) << url;
  EXPECT_EQ(config.GetTableFilePath(""), "");
  EXPECT_EQ(log().Count(LogLevel::Error, "ConfigDataManager ----------------> tableName is null !!"), 1);
}

// The tables the build compiles from assets/Config/*.tsv.
TEST_F(ConfigLoader, ShippedTablesLoadWithTheirContent) {
  // Replaces the folder chosen in SetUp, so the handmade tables play no part here.
  DataPaths::SetPackagedDir(std::filesystem::path(RW_BUILD_DIR) / "assets");
  ConfigDataMgr config;
  bool ended = false;
  config.AddLoadEndCall([&] { ended = true; });
  IEnumeratorTool::StartRoutine(config.LoadDataFromFile());
  ASSERT_TRUE(StepUntil([&] { return ended; }, 200));
  EXPECT_EQ(log().Count(LogLevel::Error), 0);

  for (const char* id : {"1", "2", "3", "4", "5", "6", "7", "8", "9"}) {
    auto row = BasicConfigMgr::GetDataItemById(id);
    ASSERT_NE(row, nullptr) << id;
    EXPECT_TRUE(NumberParse::Float(row->data).has_value()) << id << " " << row->data;
  }
  auto music = MusicDataMgr::GetDataItemById("1");
  ASSERT_NE(music, nullptr);
  EXPECT_EQ(music->Type, 2);
  for (const auto& [id, row] : MusicDataMgr::data->GetDataDic()) {
    EXPECT_TRUE(row->Type == 1 || row->Type == 2) << id;
    EXPECT_FALSE(row->Name.empty()) << id;
  }
  ASSERT_NE(LanguageMgr::data, nullptr);
  // The minimum also keeps the loop below from passing on an empty table.
  EXPECT_GE(LanguageMgr::data->GetDataDic().size(), 10u);
  for (const auto& [id, row] : LanguageMgr::data->GetDataDic())
    EXPECT_TRUE(!row->ChineseSimplified.empty() && !row->English.empty() && !row->Japanese.empty()) << id;
}

}  // namespace
