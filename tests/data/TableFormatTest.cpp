/*
 * Checks the binary table format from single values up to whole tables, using files built in
 * memory by TableWriter and TableFixture. A file is a header with table name, row count and column
 * count, then the column texts, then the rows with their values in a fixed order. Create reads
 * such bytes into a key list and a dictionary of rows, and the manager classes look rows up from
 * there. Damaged input still gives a table, so the tests judge it by the rows kept and by the
 * error lines in the captured log.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "TableFixture.h"
#include "data/BasicConfig.h"
#include "data/BasicConfigMgr.h"
#include "data/Language.h"
#include "data/MusicData.h"
#include "data/MusicDataMgr.h"
#include "data/TableReader.h"
#include "platform/log/Log.h"

using namespace rw;

namespace {

using F = TableFixture;

// The capture lives as long as the test, so error counts cover everything since its start unless
// log.Clear() is called.
class TableFormat : public ::testing::Test {
 protected:
  void SetUp() override { Log::SetConsoleEnabled(false); }
  void TearDown() override { Log::SetConsoleEnabled(true); }
  LogCapture log;
};

// Lengths are stored seven bits at a time, lowest first, with the top bit set while more bytes
// follow. 300 is 2 * 128 + 44, which gives AC (44 with the top bit) and 02.
TEST_F(TableFormat, PrimitivesAreLittleEndianInt32AndVarintLengthStrings) {
  TableWriter w;
  w.WriteInt32(-2);
  w.WriteString("");
  w.WriteString(std::string(300, 'a'));    // length 300 = AC 02
  w.WriteString(std::string(16384, 'b'));  // length 2^14 = 80 80 01
  const std::string& b = w.bytes();
  EXPECT_EQ(b.substr(0, 4), std::string("\xFE\xFF\xFF\xFF", 4));
  EXPECT_EQ(b[4], '\0');
  EXPECT_EQ(b.substr(5, 2), "\xAC\x02");
  // Before this length come 4 bytes of integer, 1 for the empty string, 2 for the length 300 and
  // the 300 characters.
  EXPECT_EQ(b.substr(7 + 300, 3), "\x80\x80\x01");
  TableReader r(F::Span(b));
  int32_t i = 0;
  std::string empty = "x", longer, longest;
  ASSERT_TRUE(r.ReadInt32(i) && r.ReadString(empty) && r.ReadString(longer) && r.ReadString(longest));
  EXPECT_EQ(i, -2);
  EXPECT_EQ(empty, "");
  EXPECT_EQ(longer, std::string(300, 'a'));
  EXPECT_EQ(longest, std::string(16384, 'b'));
  EXPECT_EQ(r.remaining(), 0u);
  // Reading at the end must return false instead of touching bytes behind the buffer.
  EXPECT_FALSE(r.ReadInt32(i));
}

TEST_F(TableFormat, LongUtf8TextRoundTrips) {
  std::string chinese;
  // Two characters of three bytes each, 100 times; the length counts bytes, not characters.
  for (int i = 0; i < 100; ++i) chinese += "魅力";  // 600 bytes: a two-byte length
  auto t = MusicData::Create(F::Span(F::Music({{"1", chinese, 2, 0, 60}})), true);
  ASSERT_NE(t->GetColume("1"), nullptr);
  EXPECT_EQ(t->GetColume("1")->Name, chinese);
  EXPECT_EQ(t->GetColume("1")->Size, 60);
}

// The key list and the dictionary can differ in size: a repeated id is listed again, but its row
// is dropped and logged, so 7, 7, 8 leaves two rows.
TEST_F(TableFormat, RepeatedIdKeepsTheFirstRowAndBothKeys) {
  auto t = MusicData::Create(F::Span(F::Music({{"7", "first", 1, 0, 10}, {"7", "second", 1, 0, 20}, {"8", "x", 1, 0, 1}})), true);
  EXPECT_EQ(t->GetKeyList(), (std::vector<std::string>{"7", "7", "8"}));
  EXPECT_EQ(t->GetDataDic().size(), 2u);
  EXPECT_EQ(t->GetColume("7")->Name, "first");
  EXPECT_EQ(log.Count(LogLevel::Error, "error when loading table : MusicData, colName : 7"), 1);
  EXPECT_EQ(log.Count(LogLevel::Exception), 1);
}

// A column takes part in the key only if its marker is exactly "key" and its name is exactly the
// field name the table expects. If none qualifies, each row gets the empty key, so the second of
// the two rows counts as a repeat and logs one error. Several key columns are joined with a plus
// sign, as in a+a.
TEST_F(TableFormat, KeyingFollowsTheHeader) {
  struct Case {
    const char* what;
    std::vector<std::string> names, markers;
    std::vector<std::string> keys;
    int repeatErrors;
  };
  const std::vector<Case> cases = {
      {"one key column", {"ID", "Name", "Type", "Default", "Size"}, {"key", "", "", "", ""}, {"a", "b"}, 0},
      {"no key marker", {"ID", "Name", "Type", "Default", "Size"}, {"", "", "", "", ""}, {"", ""}, 1},
      {"Id instead of ID", {"Id", "Name", "Type", "Default", "Size"}, {"key", "", "", "", ""}, {"", ""}, 1},
      {"marker on another column", {"ID", "Name", "Type", "Default", "Size"}, {"", "key", "", "", ""}, {"", ""}, 1},
      {"key field twice", {"ID", "ID", "Type", "Default", "Size"}, {"key", "key", "", "", ""}, {"a+a", "b+b"}, 0},
      {"marker text must be exact", {"ID", "Name", "Type", "Default", "Size"}, {"Key", "", "", "", ""}, {"", ""}, 1},
  };
  for (const auto& c : cases) {
    log.Clear();
    auto t = MusicData::Create(F::Span(F::Music({{"a", "first", 1, 0, 1}, {"b", "second", 1, 0, 2}}, c.names, c.markers)), true);
    EXPECT_EQ(t->GetKeyList(), c.keys) << c.what;
    EXPECT_EQ(log.Count(LogLevel::Error, "error when loading table : MusicData"), c.repeatErrors) << c.what;
    // Whatever the keys, the first row is the one kept under them.
    EXPECT_EQ(t->GetDataDic().at(c.keys[0])->Name, "first") << c.what;
  }
}

// Without columns there are no key markers, so both rows fall under the empty key. The values are
// still read in pairs, and the first pair, 1 and 10, is the one kept.
TEST_F(TableFormat, ZeroColumnsMeansNoHeaderRowsAndTheEmptyKey) {
  TableWriter w;
  w.WriteHeader("BasicConfig", 2, {}, {}, {});
  for (const char* s : {"1", "10", "2", "20"}) w.WriteString(s);
  auto t = BasicConfig::Create(F::Span(w.bytes()), true);
  EXPECT_EQ(t->GetKeyList(), (std::vector<std::string>{"", ""}));
  EXPECT_EQ(t->GetDataDic().at("")->data, "10");
}

// GetColume compares the id as given, including case. The manager's GetDataItemById first strips
// blanks and tabs from both ends but keeps inner ones, so " 6 7 " finds "6 7" while "67" does not.
TEST_F(TableFormat, LookupsAreExactAndMissesAreLogged) {
  auto t = MusicData::Create(F::Span(F::Music({{"Tap", "tap", 1, 0, 1}})), true);
  EXPECT_EQ(t->GetColume("tap"), nullptr);
  EXPECT_EQ(log.Count(LogLevel::Error, "fail to get data from MusicData , the key = tap!!"), 1);

  MusicDataMgr::InitData(F::Span(F::Music({{"5", "five", 1, 0, 1}, {"6 7", "inner", 1, 0, 1}})));
  ASSERT_NE(MusicDataMgr::GetDataItemById("  5\t"), nullptr);
  EXPECT_EQ(MusicDataMgr::GetDataItemById(" 6 7 ")->Name, "inner");
  EXPECT_EQ(MusicDataMgr::GetDataItemById("67"), nullptr);
}

// Changing the clone must not reach the table: its row keeps Size 60 while the copy holds 10.
TEST_F(TableFormat, CloneIsAShallowCopy) {
  auto t = MusicData::Create(F::Span(F::Music({{"1", "bgm", 2, 1, 60}})), true);
  auto copy = t->GetColume("1")->Clone();
  copy->Size = 10;
  EXPECT_EQ(t->GetColume("1")->Size, 60);
  EXPECT_EQ(copy->Name, "bgm");
}

// Each accessor reads one fixed row id as text and parses it. Text that is no number (row 7) and a
// missing row (4) both give 0, but with different error lines.
TEST_F(TableFormat, BasicConfigAccessorsParseTheirRow) {
  BasicConfigMgr::InitData(F::Span(F::Basic({{"1", "1.5"}, {"2", "-3"}, {"7", "abc"}, {"9", "9"}})));
  EXPECT_FLOAT_EQ(BasicConfigMgr::GetUpBounce(), 1.5f);
  EXPECT_FLOAT_EQ(BasicConfigMgr::GetForwardBounce(), -3.0f);
  EXPECT_FLOAT_EQ(BasicConfigMgr::GetGravity(), 9.0f);  // a plain integer text
  log.Clear();
  EXPECT_FLOAT_EQ(BasicConfigMgr::GetFall(), 0.0f);
  EXPECT_EQ(log.Count(LogLevel::Error, "BasicConfig row 7"), 1);
  EXPECT_FLOAT_EQ(BasicConfigMgr::GetBackBounce(), 0.0f);
  EXPECT_EQ(log.Count(LogLevel::Error, "fail to get data from BasicConfig , the key = 4!!"), 1);
}

// Every cut of a valid file: no read past the end, complete rows kept, one error line
// that names the table and an offset inside the file.
TEST_F(TableFormat, TruncatedFilesKeepCompleteRowsAndReportWhereReadingStopped) {
  const std::string full = F::Music({{"1", "bgm", 2, 1, 60}, {"2", "tap", 1, 0, 80}, {"3", "win", 1, 0, 70}});  // rows of one size
  // The row count takes four bytes whatever its value, so a file without rows is exactly as long
  // as the header of the full one.
  const size_t header = F::Music({}).size();
  const size_t rowBytes = (full.size() - header) / 3;
  for (size_t cut = 0; cut < full.size(); ++cut) {
    log.Clear();
    std::string part = full.substr(0, cut);  // its own buffer, so ASan sees overreads
    auto t = MusicData::Create(F::Span(part), true);
    // Only whole rows count. A row here is 18 bytes, so a cut 20 bytes behind the header leaves
    // one complete row. A cut exactly between two rows is still an error, as the header declares
    // three.
    size_t complete = cut < header ? 0 : (cut - header) / rowBytes;
    EXPECT_EQ(t->GetKeyList().size(), complete) << "cut " << cut;
    ASSERT_EQ(log.Count(LogLevel::Error), 1) << "cut " << cut;
    const std::string& line = log.entries().back().text;
    EXPECT_NE(line.find("error when reading table : MusicData, stopped at byte offset "), std::string::npos) << line;
    // Skips the seven characters of "offset " to reach the number.
    size_t at = std::stoul(line.substr(line.find("offset ") + 7));
    EXPECT_LE(at, cut) << line;
  }
  log.Clear();
  MusicData::Create(F::Span(full), true);
  EXPECT_EQ(log.Count(LogLevel::Error), 0);
}

// Bytes behind the last declared row are one error line with their count and offset;
// the rows read stay. A MusicData file read as BasicConfig is such a file.
TEST_F(TableFormat, BytesAfterTheLastDeclaredRowAreReported) {
  const std::string music = F::Music({{"1", "bgm", 2, 1, 60}, {"2", "tap", 1, 0, 80}});
  const std::string extra = music + "xyz";
  auto t = MusicData::Create(F::Span(extra), true);
  EXPECT_EQ(t->GetKeyList().size(), 2u);
  ASSERT_EQ(log.Count(LogLevel::Error), 1);
  EXPECT_EQ(log.entries().back().text,
            "error when reading table : MusicData, 3 bytes left after the last of the 2 declared rows, at byte offset " +
                std::to_string(music.size()) + " (the file may have another table's layout)");

  log.Clear();
  // The layouts differ, yet both declared rows can be read: the bytes 02 00 00 00 of the first
  // Type pass for a two-byte string and an empty one. Only the bytes left over reveal the wrong
  // table.
  BasicConfig::Create(F::Span(music), true);
  EXPECT_EQ(log.Count(LogLevel::Error, "error when reading table : BasicConfig, "), 1);
  EXPECT_EQ(log.Count(LogLevel::Error, "bytes left after the last of the 2 declared rows"), 1);
}

// Each case breaks the header or its promise in one way, and Create must still return a table,
// empty and with one matching error line. The fragments differ so that a case cannot pass on
// another check's message.
TEST_F(TableFormat, MalformedHeadersAreReportedNotTrusted) {
  struct Case {
    const char* what;
    std::string bytes;
    const char* fragment;
  };
  TableWriter negative;
  negative.WriteString("MusicData");
  negative.WriteInt32(-1);
  negative.WriteInt32(0);
  // The row count comes first and the column count second; this one could never fit in the few
  // bytes that follow.
  TableWriter huge;
  huge.WriteString("MusicData");
  huge.WriteInt32(1);
  huge.WriteInt32(0x7FFFFFFF);
  TableWriter manyRows;  // claims more rows than the file holds
  manyRows.WriteHeader("MusicData", 1000000, {"ID"}, {""}, {"key"});
  const std::vector<Case> cases = {
      {"varint over 5 bytes", std::string("\x80\x80\x80\x80\x80\x01", 6), "string length runs over 5 bytes or 32 bits"},
      {"length past the end", std::string("\x05" "ab", 3), "runs past the end"},
      {"negative count", negative.bytes(), "negative row or column count"},
      {"impossible column count", huge.bytes(), "cannot fit"},
      {"rows missing", manyRows.bytes(), "(0 of 1000000 rows read)"},
  };
  for (const auto& c : cases) {
    // The log is cleared per case, otherwise errors from earlier cases would add to the count.
    log.Clear();
    auto t = MusicData::Create(F::Span(c.bytes), true);
    EXPECT_TRUE(t->GetKeyList().empty()) << c.what;
    EXPECT_EQ(log.Count(LogLevel::Error, c.fragment), 1) << c.what;
  }
}

}  // namespace
