/*
 * These tests follow a table from tab-separated text to bytes to the rows the game loads. The
 * first group works in process: TableSource::Compile turns text into bytes or fills an error
 * string, MusicData::Create loads the bytes, and RowMap is tried on its own. The second group runs
 * the command-line tool through the TableTool fixture, which writes sources into the test's data
 * folder, runs one command and checks exit code, JSON and files. Err() shows only the latest
 * command's messages, since each Tool call overwrites err.txt.
 */
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "TableFixture.h"
#include "TableSource.h"
#include "data/MusicData.h"
#include "data/RowMap.h"
#include "support/TestWorld.h"
#include "toolkit/FileHelper.h"

using namespace rw;

namespace {

const char* kMusicHeader = "ID\tName\tType\tDefault\tSize\nstring\tstring\tint\tint\tint\nkey\t\t\t\t\n";

TEST(TableSourceCompile, RowsKeepTextEscapesAndIntsThroughTheByteFormat) {
  // A BOM and CRLF line ends, as spreadsheet exports write them.
  std::string text = std::string("\xEF\xBB\xBF") + kMusicHeader + "1\t魅力\\t舞台\\n\t2\t1\t60\r\n\r\n2\ta\\\\b\t1\t0\t-5\r\n";
  std::string error;
  auto bytes = TableSource::Compile(text, "MusicData.tsv", "MusicData", "ID", error);
  ASSERT_TRUE(bytes.has_value()) << error;
  // Capture starts before Create so that errors logged while the rows load are counted.
  LogCapture log;
  auto t = MusicData::Create(TableFixture::Span(*bytes), true);
  EXPECT_EQ(log.Count(LogLevel::Error), 0);
  // Two keys only: the blank line between the rows gives no row and no error.
  EXPECT_EQ(t->GetKeyList(), (std::vector<std::string>{"1", "2"}));
  // The source spells the tab and line end as backslash sequences, because raw ones would end the
  // cell or the row. Compile turns them into the real characters.
  EXPECT_EQ(t->GetColume("1")->Name, "魅力\t舞台\n");
  EXPECT_EQ(t->GetColume("1")->Size, 60);
  // The file holds two backslashes between a and b, and they load as one.
  EXPECT_EQ(t->GetColume("2")->Name, "a\\b");
  EXPECT_EQ(t->GetColume("2")->Size, -5);
}

TEST(TableSourceCompile, BadSourcesNameTheLineAndColumn) {
  struct Case {
    std::string text;
    const char* error;
  };
  const std::string header = kMusicHeader;
  // Lines and cells count from 1, byte offsets inside a cell from 0: in the cell "caf" plus a bad
  // byte, the bad byte is at offset 3. For a repeated key the error names both the later line and
  // the line that had the key first.
  const std::vector<Case> cases = {
      {"ID\tName\nstring\tstring\n", "MusicData.tsv:2: needs the three header rows"},
      {"ID\tName\nstring\nkey\t\n", "MusicData.tsv:2: expected 2 cells, found 1"},
      {"ID\tName\nstring\tfloat\nkey\t\n", "MusicData.tsv:2: column Name: type must be string or int"},
      {header + "1\tbgm\t2\t1\n", "MusicData.tsv:4: expected 5 cells, found 4"},
      {header + "1\tbgm\t2\t1\t60\n2\ttap\tloud\t0\t80\n", "MusicData.tsv:5: column Type: \"loud\" is not a 32-bit integer"},
      {header + "1\tbgm\t2\t1\t99999999999\n", "MusicData.tsv:4: column Size: \"99999999999\" is not a 32-bit integer"},
      // The game keeps the first row of a key and drops the later one.
      {header + "1\tbgm\t2\t1\t60\n2\ttap\t1\t0\t80\n1\tdup\t1\t0\t5\n", "MusicData.tsv:6: the key \"1\" repeats line 4"},
      {header + "\\x\tbgm\t2\t1\t60\n\\x\ttap\t1\t0\t80\n", "MusicData.tsv:5: the key \"\\x\" repeats line 4"},
      // Text that is not UTF-8: a Latin-1 byte, a cut sequence, an overlong form, a surrogate.
      {header + "1\tcaf\xE9\t2\t1\t60\n", "MusicData.tsv:4: cell 2: not UTF-8 text (bad byte at offset 3"},
      {header + "1\tbgm\xE9\xAD\t2\t1\t60\n", "MusicData.tsv:4: cell 2: not UTF-8 text"},
      {header + "1\t\xC0\xAF\t2\t1\t60\n", "MusicData.tsv:4: cell 2: not UTF-8 text (bad byte at offset 0"},
      {header + "\xED\xA0\x80\tx\t2\t1\t60\n", "MusicData.tsv:4: cell 1: not UTF-8 text"},
      {"ID\tN\xFFme\nstring\tstring\nkey\t\n", "MusicData.tsv:1: cell 2: not UTF-8 text"},
  };
  for (const auto& c : cases) {
    std::string error;
    EXPECT_FALSE(TableSource::Compile(c.text, "MusicData.tsv", "MusicData", "ID", error).has_value()) << c.error;
    // Only the start is compared, so an expected text may stop before the details, as the bad byte
    // cases do.
    EXPECT_TRUE(error.starts_with(c.error)) << error;
  }
}

TEST(RowMapIndex, GrowsKeepsFileOrderAndKeepsTheFirstOfARepeatedKey) {
  RowMap<int> map;
  for (int i = 0; i < 5000; ++i) EXPECT_TRUE(map.try_emplace(std::to_string(i), i).second);
  // A repeated key leaves the map as it was and returns the existing entry, so the value is still
  // 17 and not -1.
  auto [it, added] = map.try_emplace("17", -1);
  EXPECT_FALSE(added);
  EXPECT_EQ(it->second, 17);
  ASSERT_EQ(map.size(), 5000u);
  for (int i = 0; i < 5000; i += 7) EXPECT_EQ(map.at(std::to_string(i)), i);
  // Values went in as 0 to 4999, so counting up while iterating proves insertion order, even after
  // the map has grown many times.
  int expected = 0;
  for (const auto& [key, value] : map) EXPECT_EQ(value, expected++);
  EXPECT_FALSE(map.contains("5000"));
  // This has to come before the empty key is added below, or it would be found.
  EXPECT_FALSE(map.contains(""));
  EXPECT_THROW(map.at("x"), std::out_of_range);
  EXPECT_TRUE(map.try_emplace("", 9).second);  // the empty key is a key like any other
  EXPECT_EQ(map.at(""), 9);
}

// runway-tool as the build and a developer run it.
class TableTool : public test::TestWorld {
 protected:
  // Runs the tool; returns its exit code and fills `out` with what it printed.
  int Tool(const std::string& args, std::string& out) {
    // popen passes on standard output only, so error output goes to a file that Err() reads
    // afterwards.
    std::string cmd = std::string(RW_TOOL) + " " + args + " 2>" + (dataDir() / "err.txt").string();
    FILE* p = popen(cmd.c_str(), "r");
    if (!p) return -1;
    char buf[4096];
    // Callers reuse one string for several commands, so the text of the previous one must go
    // first.
    out.clear();
    while (size_t n = fread(buf, 1, sizeof buf, p)) out.append(buf, n);
    // pclose returns a wait status, not an exit code, so it has to be decoded. -1 stands for a
    // command that could not be started or did not exit normally.
    int status = pclose(p);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
  std::string Path(const char* name) { return (dataDir() / name).string(); }
  std::string Err() { return FileHelper::ReadAll(dataDir() / "err.txt").value_or(""); }
};

TEST_F(TableTool, BuildThenDumpShowsKeysInFileOrderRowsAndTheLoaderErrors) {
  // The unnamed stream is destroyed at the end of the statement, which flushes and closes the file
  // before the tool opens it.
  std::ofstream(Path("MusicData.tsv")) << kMusicHeader << "1\tbgm\t2\t1\t60\n2\t魅力\t1\t0\t80\n";
  std::string out;
  ASSERT_EQ(Tool("table build " + Path("MusicData.tsv") + " " + Path("out/MusicData.bytes"), out), 0) << Err();
  ASSERT_EQ(Tool("table dump " + Path("out/MusicData.bytes") + " --table MusicData", out), 0) << Err();
  EXPECT_EQ(nlohmann::json::parse(out)["keys"], nlohmann::json({"1", "2"}));
  // A file with a repeated id (not one the tool builds) shows what the game keeps.
  std::ofstream(Path("dup.bytes"), std::ios::binary)
      << TableFixture::Music({{"1", "bgm", 2, 1, 60}, {"1", "dup", 1, 0, 5}, {"2", "魅力", 1, 0, 80}});
  // Loader errors do not make the dump fail: the exit code stays 0 and the errors are listed in
  // the JSON.
  ASSERT_EQ(Tool("table dump " + Path("dup.bytes") + " --table MusicData", out), 0) << Err();
  auto j = nlohmann::json::parse(out);
  // "keys" repeats an id as often as the file does, while "rows" is an object with one entry per
  // id. Three keys therefore go with two rows.
  EXPECT_EQ(j["keys"], nlohmann::json({"1", "1", "2"}));
  EXPECT_EQ(j["rows"].size(), 2u);
  EXPECT_EQ(j["rows"]["1"]["Name"], "bgm");  // the first of the repeated id
  EXPECT_EQ(j["rows"]["2"], nlohmann::json({{"ID", "2"}, {"Name", "魅力"}, {"Type", 1}, {"Default", 0}, {"Size", 80}}));
  ASSERT_EQ(j["errors"].size(), 2u);
  EXPECT_EQ(j["errors"][0], "error when loading table : MusicData, colName : 1");
}

TEST_F(TableTool, DumpOfACutFileNamesTheTableAndOffsetAndKeepsCompleteRows) {
  // The first row's name holds a cut UTF-8 sequence; the file is cut inside the second
  // row's name.
  std::string full = TableFixture::Music({{"1", "bgm\xE9\xAD", 2, 1, 60}, {"2", "魅力舞台", 1, 0, 80}});
  // The 12 bytes are the three ints after the name, four bytes each. Cutting 4 more leaves 8 of
  // the name's 12 UTF-8 bytes, so it ends inside its third character.
  std::string cut = full.substr(0, full.size() - 12 - 4);
  std::ofstream(Path("cut.bytes"), std::ios::binary) << cut;
  std::string out;
  ASSERT_EQ(Tool("table dump " + Path("cut.bytes") + " --table MusicData", out), 0) << Err();
  // The parser throws on invalid UTF-8, so getting past this line shows that the broken name was
  // not written out raw.
  auto j = nlohmann::json::parse(out);
  EXPECT_EQ(j["keys"], nlohmann::json({"1"}));
  EXPECT_TRUE(j["rows"]["1"]["Name"].get<std::string>().starts_with("bgm"));
  ASSERT_EQ(j["errors"].size(), 1u);
  std::string e = j["errors"][0];
  EXPECT_TRUE(e.starts_with("error when reading table : MusicData, stopped at byte offset ")) << e;
  // The cut costs only the row it falls in: the first is complete and kept, hence 1 of 2.
  EXPECT_NE(e.find("(1 of 2 rows read)"), std::string::npos) << e;
}

TEST_F(TableTool, ASourceWithARepeatedIdOrBrokenTextIsRefusedNamingFileAndLine) {
  struct Case {
    std::string rows;
    const char* error;
  };
  for (const Case& c : {Case{"1\tbgm\t2\t1\t60\n1\tdup\t1\t0\t5\n", "MusicData.tsv:5: the key \"1\" repeats line 4"},
                        Case{"1\tcaf\xE9\t2\t1\t60\n", "MusicData.tsv:4: cell 2: not UTF-8 text"}}) {
    std::ofstream(Path("MusicData.tsv"), std::ios::binary) << kMusicHeader << c.rows;
    std::string out;
    EXPECT_EQ(Tool("table build " + Path("MusicData.tsv") + " " + Path("m.bytes"), out), 1) << c.error;
    EXPECT_NE(Err().find(c.error), std::string::npos) << Err();
    // A refused source leaves no output file behind, so a later step cannot pick up a half-built
    // table.
    EXPECT_FALSE(std::filesystem::exists(Path("m.bytes")));
  }
}

TEST_F(TableTool, ASourceWhoseColumnsDoNotMatchTheTableIsRefused) {
  // The game reads rows by its fixed layout, so "Id" for MusicData's "ID" is a mistake.
  std::ofstream(Path("MusicData.tsv")) << "Id\tName\tType\tDefault\tSize\nstring\tstring\tint\tint\tint\nkey\t\t\t\t\n";
  std::string out;
  EXPECT_EQ(Tool("table build " + Path("MusicData.tsv") + " " + Path("m.bytes"), out), 1);
  // Err() holds the message of the build just run; only the start of the expected column list is
  // compared.
  EXPECT_NE(Err().find("the MusicData table's columns must be, in order: ID:string"), std::string::npos) << Err();
  EXPECT_FALSE(std::filesystem::exists(Path("m.bytes")));
}

}  // namespace
