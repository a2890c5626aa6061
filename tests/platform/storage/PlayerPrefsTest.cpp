/*
 * Runs PlayerPrefs against a real SQLite file in the test's data folder. Several tests write,
 * close and open again, so that what they read back has come from the file. Two fork a child, to
 * see what survives a kill and what another process reads. The last three give Open something it
 * cannot use: a bad file is moved aside and a fresh one started, while a folder stays put and the
 * store lives in memory. The store is static, so it has to be closed between tests.
 */
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <climits>
#include <fstream>
#include <sstream>

#include "platform/storage/PlayerPrefs.h"
#include "support/TestWorld.h"

namespace fs = std::filesystem;
using namespace rw;

namespace {

class PlayerPrefsTest : public test::TestWorld {
 protected:
  void SetUp() override {
    TestWorld::SetUp();
    file_ = dataDir() / "prefs.sqlite";
  }
  void TearDown() override {
    // Closed before the base class tears down its part, so no database of this test stays open in
    // the static store.
    PlayerPrefs::Close();
    TestWorld::TearDown();
  }
  // Lists the files Open has moved out of the way. SQLite's companion files, -wal and -shm, are
  // skipped so that one broken store counts as one.
  std::vector<fs::path> Aside() const {
    std::vector<fs::path> r;
    for (auto& e : fs::directory_iterator(dataDir()))
      if (const std::string n = e.path().filename().string();
          n.starts_with("prefs.sqlite.broken-") && !n.ends_with("-wal") && !n.ends_with("-shm"))
        r.push_back(e.path());
    return r;
  }
  fs::path file_;
};

// Binary mode keeps the bytes exact for comparison. A file that cannot be opened reads as an empty
// string.
std::string ReadAll(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

void WriteAll(const fs::path& p, const std::string& bytes) {
  // The temporary stream closes at the end of the statement, so the bytes are on file before the
  // next line opens it.
  std::ofstream(p, std::ios::binary) << bytes;
}

TEST_F(PlayerPrefsTest, ValuesRoundTripThroughTheFile) {
  const std::pair<std::string, int> ints[] = {
      {"zero", 0}, {"neg", -17}, {"min", INT_MIN}, {"max", INT_MAX}, {"", 5},
      // Keys are bound as parameters, never spliced into SQL.
      {"x'); DROP TABLE prefs; --", 9}};
  // "nul" is built with its length, 3, as a plain literal would end at the zero byte and test only
  // "a".
  const std::pair<std::string, std::string> texts[] = {
      {"empty", ""},
      {"cjk", "金币 #1-2"},
      {"nul", std::string("a\0b", 3)},
      {"quote", "it's \"quoted\""},
      {"long", std::string(100000, 'x')}};

  PlayerPrefs::Open(file_);
  for (auto& [k, v] : ints) PlayerPrefs::SetInt(k, v);
  for (auto& [k, v] : texts) PlayerPrefs::SetString(k, v);
  PlayerPrefs::Close();
  EXPECT_FALSE(PlayerPrefs::HasKey("zero")) << "a closed store falls back to a fresh memory one";

  PlayerPrefs::Open(file_);
  EXPECT_EQ(PlayerPrefs::file(), file_);
  // The fallbacks 42 and "def" are not among the stored values, so a lost key cannot pass for a
  // match.
  for (auto& [k, v] : ints) EXPECT_EQ(PlayerPrefs::GetInt(k, 42), v) << k;
  for (auto& [k, v] : texts) EXPECT_EQ(PlayerPrefs::GetString(k, "def"), v) << k;
  EXPECT_EQ(log().Count(LogLevel::Error), 0);
}

TEST_F(PlayerPrefsTest, DefaultsForAbsentKeysAndTheOtherType) {
  PlayerPrefs::Open(file_);
  PlayerPrefs::SetInt("n", 3);
  // The text looks like a number on purpose: GetInt must give its default and not convert "7".
  PlayerPrefs::SetString("s", "7");
  EXPECT_EQ(PlayerPrefs::GetInt("absent"), 0);
  EXPECT_EQ(PlayerPrefs::GetInt("absent", 1), 1);
  EXPECT_EQ(PlayerPrefs::GetString("absent"), "");
  EXPECT_EQ(PlayerPrefs::GetString("absent", "0"), "0");
  EXPECT_EQ(PlayerPrefs::GetInt("s", -1), -1);
  EXPECT_EQ(PlayerPrefs::GetString("n", "def"), "def");
  EXPECT_TRUE(PlayerPrefs::HasKey("n"));
  EXPECT_TRUE(PlayerPrefs::HasKey("s"));

  // A set of the other type replaces the value.
  PlayerPrefs::SetString("n", "three");
  EXPECT_EQ(PlayerPrefs::GetString("n"), "three");
  EXPECT_EQ(PlayerPrefs::GetInt("n", -1), -1);
}

TEST_F(PlayerPrefsTest, DeletesAreWrittenThrough) {
  PlayerPrefs::Open(file_);
  PlayerPrefs::SetInt("a", 1);
  PlayerPrefs::SetInt("b", 2);
  PlayerPrefs::SetString("c", "3");
  PlayerPrefs::DeleteKey("a");
  // Deleting an absent key is no error; the count at the end stays 0.
  PlayerPrefs::DeleteKey("never-there");
  PlayerPrefs::Close();
  PlayerPrefs::Open(file_);
  EXPECT_FALSE(PlayerPrefs::HasKey("a"));
  EXPECT_EQ(PlayerPrefs::GetInt("b"), 2);
  PlayerPrefs::DeleteAll();
  PlayerPrefs::Close();
  PlayerPrefs::Open(file_);
  EXPECT_FALSE(PlayerPrefs::HasKey("b"));
  EXPECT_FALSE(PlayerPrefs::HasKey("c"));
  EXPECT_EQ(log().Count(LogLevel::Error), 0);
}

TEST_F(PlayerPrefsTest, WorksInMemoryBeforeOpen) {
  PlayerPrefs::SetInt("early", 4);
  EXPECT_EQ(PlayerPrefs::GetInt("early"), 4);
  EXPECT_TRUE(PlayerPrefs::file().empty());
  // Values set before this are not carried into the file, so whatever should last must be set
  // after Open.
  PlayerPrefs::Open(file_);
  EXPECT_FALSE(PlayerPrefs::HasKey("early"));
}

// A child process writes a counter as fast as it can and reports each value once the
// set has returned; it is then killed without warning. Every reported value must be in
// the file, and the file must be a sound database.
TEST_F(PlayerPrefsTest, ASetSurvivesTheProcessBeingKilled) {
  int fds[2];
  ASSERT_EQ(pipe(fds), 0);
  pid_t pid = fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    close(fds[0]);
    PlayerPrefs::Open(file_);
    for (int i = 1;; ++i) {
      PlayerPrefs::SetInt("counter", i);
      PlayerPrefs::SetString("record", std::to_string(i) + "#" + std::to_string(i));
      // Sent after both sets have returned, so a number in the pipe stands for a finished pair.
      if (write(fds[1], &i, sizeof i) != sizeof i) _exit(1);
    }
  }
  // The parent gives up its write end, or read would wait for ever if the child died early instead
  // of reporting the end of the pipe.
  close(fds[1]);
  int last = 0, v = 0;
  while (last < 50 && read(fds[0], &v, sizeof v) == sizeof v) last = v;
  kill(pid, SIGKILL);
  int status = 0;
  waitpid(pid, &status, 0);
  close(fds[0]);
  // Holds only if the signal ended the child; an exit of its own, as after a failed write, fails
  // here.
  ASSERT_TRUE(WIFSIGNALED(status));

  PlayerPrefs::Open(file_);
  EXPECT_EQ(PlayerPrefs::file(), file_);
  const int stored = PlayerPrefs::GetInt("counter");
  // More than `last` is right too, as the child counts on until the kill lands: with 50 read here
  // the file may hold 50 or 73.
  EXPECT_GE(stored, last);
  // The text written after the counter is either the same step or the one before.
  const std::string record = PlayerPrefs::GetString("record");
  // A kill between the two sets of step 51 leaves counter 51 and record "50#50".
  EXPECT_TRUE(record == std::to_string(stored) + "#" + std::to_string(stored) ||
              record == std::to_string(stored - 1) + "#" + std::to_string(stored - 1))
      << record << " vs " << stored;
  EXPECT_EQ(log().Count(LogLevel::Error), 0);
}

TEST_F(PlayerPrefsTest, AnotherProcessSeesTheSavedValues) {
  PlayerPrefs::Open(file_);
  // Beyond the signed 64-bit range of an SQLite integer, so it comes back whole only if kept as
  // text.
  PlayerPrefs::SetString("coinCount", "12345678901234567890");
  PlayerPrefs::SetInt("level", 7);
  // An open SQLite connection must not cross a fork.
  PlayerPrefs::Close();
  pid_t pid = fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    PlayerPrefs::Open(file_);
    bool ok = PlayerPrefs::GetString("coinCount") == "12345678901234567890" &&
              PlayerPrefs::GetInt("level") == 7;
    // The verdict travels as the exit code, since a failed EXPECT in the child would not reach the
    // parent. _exit also skips the clean-up that belongs to the parent's test run.
    _exit(ok ? 0 : 1);
  }
  int status = 0;
  waitpid(pid, &status, 0);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
}

TEST_F(PlayerPrefsTest, AFileThatIsNotADatabaseIsMovedAsideNotOverwritten) {
  const std::string garbage = "this is a saved game from somewhere else, not SQLite at all\n";
  WriteAll(file_, garbage);

  PlayerPrefs::Open(file_);
  EXPECT_EQ(log().Count(LogLevel::Error), 1);
  EXPECT_EQ(log().Count(LogLevel::Error, file_.string()), 1) << "the line names the file";
  auto aside = Aside();
  ASSERT_EQ(aside.size(), 1u);
  EXPECT_EQ(ReadAll(aside[0]), garbage);
  EXPECT_TRUE(log().Contains(aside[0].string()));

  // The game goes on with a fresh store in the original place.
  PlayerPrefs::SetInt("level", 2);
  // Opened again to show that the fresh store is a file in the old place and not just memory.
  PlayerPrefs::Close();
  PlayerPrefs::Open(file_);
  EXPECT_EQ(PlayerPrefs::GetInt("level"), 2);

  // A second bad file in the same second gets its own name.
  PlayerPrefs::Close();
  WriteAll(file_, garbage + "again");
  PlayerPrefs::Open(file_);
  EXPECT_EQ(Aside().size(), 2u);
}

TEST_F(PlayerPrefsTest, ADamagedDatabaseIsMovedAside) {
  PlayerPrefs::Open(file_);
  // About 400 KB of values, well over the 64 KB asked for below, so there are many pages behind
  // the header to damage.
  for (int i = 0; i < 2000; ++i) PlayerPrefs::SetString("key" + std::to_string(i), std::string(200, 'v'));
  PlayerPrefs::Close();
  // Keep the header (a database, by its first page) and scramble the pages behind it.
  std::string bytes = ReadAll(file_);
  ASSERT_GT(bytes.size(), 64u * 1024);
  // The first 8192 bytes stay whole and every seventh byte after them is overwritten, so Open has
  // to look past the header to find the damage.
  for (size_t i = 8192; i < bytes.size(); i += 7) bytes[i] = static_cast<char>(0xA5 ^ i);
  WriteAll(file_, bytes);

  PlayerPrefs::Open(file_);
  EXPECT_EQ(log().Count(LogLevel::Error, file_.string()), 1);
  // A damage report can run to several lines; each log entry must stay on one.
  for (auto& e : log().entries()) EXPECT_EQ(e.text.find('\n'), std::string::npos) << e.text;
  ASSERT_EQ(Aside().size(), 1u);
  // The moved file equals the scrambled bytes, so looking for damage has not written to it.
  EXPECT_EQ(ReadAll(Aside()[0]), bytes);
  EXPECT_FALSE(PlayerPrefs::HasKey("key0"));
  PlayerPrefs::SetInt("fresh", 1);
  EXPECT_EQ(PlayerPrefs::GetInt("fresh"), 1);
}

TEST_F(PlayerPrefsTest, AnUnopenableFileKeepsTheStoreInMemory) {
  // A folder where the file should be: nothing to move, nothing to lose.
  fs::create_directories(file_);
  PlayerPrefs::Open(file_);
  EXPECT_EQ(log().Count(LogLevel::Error, file_.string()), 1);
  EXPECT_TRUE(fs::is_directory(file_));
  EXPECT_TRUE(Aside().empty());
  // An empty file() tells a caller that the store is in memory and its values will not last.
  EXPECT_TRUE(PlayerPrefs::file().empty());
  PlayerPrefs::SetInt("still", 1);
  EXPECT_EQ(PlayerPrefs::GetInt("still"), 1);
}

}  // namespace
