#include <gtest/gtest.h>
#include <sqlite3.h>

#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <climits>
#include <fstream>
#include <sstream>

#include "platform/storage/Prefs.h"
#include "platform/storage/PrefsDatabase.h"
#include "support/TestWorld.h"

namespace fs = std::filesystem;
using namespace rw;

namespace {

class PrefsTest : public test::TestWorld {
 protected:
  void SetUp() override {
    TestWorld::SetUp();
    file_ = dataDir() / "prefs.sqlite";
  }
  void TearDown() override {
    Prefs::Close();
    TestWorld::TearDown();
  }
  std::vector<fs::path> Aside() const {
    std::vector<fs::path> r;
    for (auto& e : fs::directory_iterator(dataDir()))
      if (const std::string n = e.path().filename().string();
          n.starts_with("prefs.sqlite.broken-") && !n.ends_with("-wal") && !n.ends_with("-shm"))
        r.push_back(e.path());
    return r;
  }
  // What another connection reads from the file.
  std::optional<int> OnDisk(std::string_view key) const {
    return PrefsDatabase::Open(file_, PrefsDatabase::Access::ReadOnly).db->GetInt(key);
  }
  fs::path file_;
};

// Runs `body` in a child process and returns its exit code; the child's checks report
// through it (0: all held). Kept out of the test process: it changes the user or limits.
template <class Body>
int InChild(Body body) {
  pid_t pid = fork();
  if (pid == 0) _exit(body());
  int status = 0;
  waitpid(pid, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : 100;
}

std::string ReadAll(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

void WriteAll(const fs::path& p, const std::string& bytes) {
  std::ofstream(p, std::ios::binary) << bytes;
}

TEST_F(PrefsTest, ValuesRoundTripThroughTheFile) {
  const std::pair<std::string, int> ints[] = {
      {"zero", 0}, {"neg", -17}, {"min", INT_MIN}, {"max", INT_MAX}, {"", 5},
      // Keys are bound as parameters, never spliced into SQL.
      {"x'); DROP TABLE prefs; --", 9}};
  const std::pair<std::string, std::string> texts[] = {
      {"empty", ""},
      {"cjk", "金币 #1-2"},
      {"nul", std::string("a\0b", 3)},
      {"quote", "it's \"quoted\""},
      {"long", std::string(100000, 'x')}};

  Prefs::Open(file_);
  for (auto& [k, v] : ints) Prefs::SetInt(k, v);
  for (auto& [k, v] : texts) Prefs::SetString(k, v);
  Prefs::Close();
  EXPECT_FALSE(Prefs::HasKey("zero")) << "a closed store falls back to a fresh memory one";

  Prefs::Open(file_);
  EXPECT_EQ(Prefs::file(), file_);
  for (auto& [k, v] : ints) EXPECT_EQ(Prefs::GetInt(k, 42), v) << k;
  for (auto& [k, v] : texts) EXPECT_EQ(Prefs::GetString(k, "def"), v) << k;
  EXPECT_EQ(log().Count(LogLevel::Error), 0);
}

TEST_F(PrefsTest, DefaultsForAbsentKeysAndTheOtherType) {
  Prefs::Open(file_);
  Prefs::SetInt("n", 3);
  Prefs::SetString("s", "7");
  EXPECT_EQ(Prefs::GetInt("absent"), 0);
  EXPECT_EQ(Prefs::GetInt("absent", 1), 1);
  EXPECT_EQ(Prefs::GetString("absent"), "");
  EXPECT_EQ(Prefs::GetString("absent", "0"), "0");
  EXPECT_EQ(Prefs::GetInt("s", -1), -1);
  EXPECT_EQ(Prefs::GetString("n", "def"), "def");
  EXPECT_TRUE(Prefs::HasKey("n"));
  EXPECT_TRUE(Prefs::HasKey("s"));

  // A set of the other type replaces the value.
  Prefs::SetString("n", "three");
  EXPECT_EQ(Prefs::GetString("n"), "three");
  EXPECT_EQ(Prefs::GetInt("n", -1), -1);
}

TEST_F(PrefsTest, DeletesAreWrittenThrough) {
  Prefs::Open(file_);
  Prefs::SetInt("a", 1);
  Prefs::SetInt("b", 2);
  Prefs::SetString("c", "3");
  Prefs::DeleteKey("a");
  Prefs::DeleteKey("never-there");
  Prefs::Close();
  Prefs::Open(file_);
  EXPECT_FALSE(Prefs::HasKey("a"));
  EXPECT_EQ(Prefs::GetInt("b"), 2);
  Prefs::DeleteAll();
  Prefs::Close();
  Prefs::Open(file_);
  EXPECT_FALSE(Prefs::HasKey("b"));
  EXPECT_FALSE(Prefs::HasKey("c"));
  EXPECT_EQ(log().Count(LogLevel::Error), 0);
}

TEST_F(PrefsTest, ABatchIsWrittenInOneGoWhenTheOutermostOneEnds) {
  Prefs::Open(file_);
  Prefs::SetInt("gone", 9);
  Prefs::WaitForWrites();
  {
    Prefs::Batch batch;
    Prefs::SetInt("a", 1);
    {
      Prefs::Batch inner;
      Prefs::SetInt("b", 2);
      Prefs::DeleteKey("gone");
    }
    EXPECT_EQ(Prefs::GetInt("a"), 1);
    EXPECT_EQ(Prefs::GetInt("b"), 2);
    EXPECT_FALSE(Prefs::HasKey("gone"));
    Prefs::WaitForWrites();
    EXPECT_FALSE(OnDisk("b")) << "an inner batch's end writes nothing";
    EXPECT_EQ(OnDisk("gone"), 9);
  }
  Prefs::WaitForWrites();
  EXPECT_EQ(OnDisk("a"), 1);
  EXPECT_EQ(OnDisk("b"), 2);
  EXPECT_FALSE(OnDisk("gone"));
  Prefs::SetInt("c", 3);
  Prefs::WaitForWrites();
  EXPECT_EQ(OnDisk("c"), 3) << "written through again after the batch";
  EXPECT_EQ(log().Count(LogLevel::Error), 0);
}

// A set does not wait for the disk: while another connection holds the file's write
// lock, sets return and reads see them; they reach the file, the last value of each key,
// once the lock is let go.
TEST_F(PrefsTest, ASetDoesNotWaitForTheFile) {
  Prefs::Open(file_);
  Prefs::SetInt("level", 1);
  Prefs::WaitForWrites();
  sqlite3* other = nullptr;
  ASSERT_EQ(sqlite3_open(file_.c_str(), &other), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
  for (int level = 2; level <= 5; ++level) Prefs::SetInt("level", level);
  Prefs::SetInt("coins", 900);
  Prefs::DeleteKey("coins");
  EXPECT_EQ(Prefs::GetInt("level"), 5);
  EXPECT_FALSE(Prefs::HasKey("coins"));
  EXPECT_EQ(OnDisk("level"), 1) << "the write waits behind the lock, not the caller";
  EXPECT_EQ(sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr), SQLITE_OK);
  sqlite3_close(other);
  Prefs::WaitForWrites();
  EXPECT_EQ(OnDisk("level"), 5);
  EXPECT_FALSE(OnDisk("coins"));
  EXPECT_EQ(log().Count(LogLevel::Error), 0);
}

TEST_F(PrefsTest, WorksInMemoryBeforeOpen) {
  Prefs::SetInt("early", 4);
  EXPECT_EQ(Prefs::GetInt("early"), 4);
  EXPECT_TRUE(Prefs::file().empty());
  Prefs::Open(file_);
  EXPECT_FALSE(Prefs::HasKey("early"));
}

// A child process writes a counter as fast as it can and reports each value once the
// store says it is on disk; it is then killed without warning. Every reported value must
// be in the file, and the file must be a sound database.
TEST_F(PrefsTest, ASetSurvivesTheProcessBeingKilled) {
  int fds[2];
  ASSERT_EQ(pipe(fds), 0);
  pid_t pid = fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    close(fds[0]);
    Prefs::Open(file_);
    for (int i = 1;; ++i) {
      Prefs::SetInt("counter", i);
      Prefs::SetString("record", std::to_string(i) + "#" + std::to_string(i));
      if (i % 3 != 0) continue;  // these steps are written along with the next
      Prefs::WaitForWrites();
      if (write(fds[1], &i, sizeof i) != sizeof i) _exit(1);
    }
  }
  close(fds[1]);
  int last = 0, v = 0;
  while (last < 50 && read(fds[0], &v, sizeof v) == sizeof v) last = v;
  kill(pid, SIGKILL);
  int status = 0;
  waitpid(pid, &status, 0);
  close(fds[0]);
  ASSERT_TRUE(WIFSIGNALED(status));

  Prefs::Open(file_);
  EXPECT_EQ(Prefs::file(), file_);
  const int stored = Prefs::GetInt("counter");
  EXPECT_GE(stored, last);
  // The text written after the counter is either the same step or the one before.
  const std::string record = Prefs::GetString("record");
  EXPECT_TRUE(record == std::to_string(stored) + "#" + std::to_string(stored) ||
              record == std::to_string(stored - 1) + "#" + std::to_string(stored - 1))
      << record << " vs " << stored;
  EXPECT_EQ(log().Count(LogLevel::Error), 0);
}

TEST_F(PrefsTest, AnotherProcessSeesTheSavedValues) {
  Prefs::Open(file_);
  Prefs::SetString("coinCount", "12345678901234567890");
  Prefs::SetInt("level", 7);
  // An open SQLite connection must not cross a fork.
  Prefs::Close();
  pid_t pid = fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    Prefs::Open(file_);
    bool ok = Prefs::GetString("coinCount") == "12345678901234567890" &&
              Prefs::GetInt("level") == 7;
    _exit(ok ? 0 : 1);
  }
  int status = 0;
  waitpid(pid, &status, 0);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
}

TEST_F(PrefsTest, AFileThatIsNotADatabaseIsMovedAsideNotOverwritten) {
  const std::string garbage = "this is a saved game from somewhere else, not SQLite at all\n";
  WriteAll(file_, garbage);

  Prefs::Open(file_);
  EXPECT_EQ(log().Count(LogLevel::Error), 1);
  EXPECT_EQ(log().Count(LogLevel::Error, file_.string()), 1) << "the line names the file";
  auto aside = Aside();
  ASSERT_EQ(aside.size(), 1u);
  EXPECT_EQ(ReadAll(aside[0]), garbage);
  EXPECT_TRUE(log().Contains(aside[0].string()));

  // The game goes on with a fresh store in the original place.
  Prefs::SetInt("level", 2);
  Prefs::Close();
  Prefs::Open(file_);
  EXPECT_EQ(Prefs::GetInt("level"), 2);

  // A second bad file in the same second gets its own name.
  Prefs::Close();
  WriteAll(file_, garbage + "again");
  Prefs::Open(file_);
  EXPECT_EQ(Aside().size(), 2u);
}

TEST_F(PrefsTest, ADamagedDatabaseIsMovedAside) {
  Prefs::Open(file_);
  for (int i = 0; i < 2000; ++i) Prefs::SetString("key" + std::to_string(i), std::string(200, 'v'));
  Prefs::Close();
  // Keep the header (a database, by its first page) and scramble the pages behind it.
  std::string bytes = ReadAll(file_);
  ASSERT_GT(bytes.size(), 64u * 1024);
  for (size_t i = 8192; i < bytes.size(); i += 7) bytes[i] = static_cast<char>(0xA5 ^ i);
  WriteAll(file_, bytes);

  Prefs::Open(file_);
  EXPECT_EQ(log().Count(LogLevel::Error, file_.string()), 1);
  for (auto& e : log().entries()) EXPECT_EQ(e.text.find('\n'), std::string::npos) << e.text;
  ASSERT_EQ(Aside().size(), 1u);
  EXPECT_EQ(ReadAll(Aside()[0]), bytes);
  EXPECT_FALSE(Prefs::HasKey("key0"));
  Prefs::SetInt("fresh", 1);
  EXPECT_EQ(Prefs::GetInt("fresh"), 1);
}

TEST_F(PrefsTest, AnUnopenableFileKeepsTheStoreInMemory) {
  // A folder where the file should be: nothing to move, nothing to lose.
  fs::create_directories(file_);
  Prefs::Open(file_);
  EXPECT_EQ(log().Count(LogLevel::Error, file_.string()), 1);
  EXPECT_TRUE(fs::is_directory(file_));
  EXPECT_TRUE(Aside().empty());
  EXPECT_TRUE(Prefs::file().empty());
  Prefs::SetInt("still", 1);
  EXPECT_EQ(Prefs::GetInt("still"), 1);
}

// A store the player may read but not write (a read-only folder, a file of another
// user): the game plays from what it holds, keeps this run's changes in memory, and
// says once that saving is off. The file is left as it was.
TEST_F(PrefsTest, AStoreThatOnlyOpensForReadingIsPlayedFromWithSavingOff) {
  Prefs::Open(file_);
  Prefs::SetInt("level", 5);
  Prefs::SetString("coinCount", "1234");
  Prefs::Close();
  const std::string before = ReadAll(file_);
  ASSERT_EQ(chmod(file_.c_str(), 0444), 0);
  ASSERT_EQ(chmod(dataDir().c_str(), 0555), 0);

  const int code = InChild([&] {
    // Permissions do not bind root: play as an ordinary user.
    if (geteuid() == 0 && setuid(65534) != 0) return 10;
    log().Clear();
    Prefs::Open(file_);
    if (Prefs::GetInt("level") != 5 || Prefs::GetString("coinCount") != "1234") return 1;
    Prefs::SetString("coinCount", "2000");
    Prefs::SetInt("level", 6);
    Prefs::DeleteKey("level");
    if (Prefs::GetString("coinCount") != "2000" || Prefs::HasKey("level")) return 2;
    Prefs::DeleteAll();
    Prefs::SetInt("fresh", 1);
    if (Prefs::HasKey("coinCount") || Prefs::GetInt("fresh") != 1) return 3;
    if (log().Count(LogLevel::Error) != 1 || log().Count(LogLevel::Error, "saving is off") != 1 ||
        !log().Contains(file_.string()))
      return 4;
    return 0;
  });
  chmod(dataDir().c_str(), 0755);
  chmod(file_.c_str(), 0644);
  EXPECT_EQ(code, 0);
  EXPECT_EQ(ReadAll(file_), before) << "nothing saved is lost";
  Prefs::Open(file_);
  EXPECT_EQ(Prefs::GetString("coinCount"), "1234");
}

// Writes that start failing mid-run (here the file-size limit stands in for a full
// disk): reads return what was set, the failure is said once, and everything is written
// with the first write that succeeds again.
TEST_F(PrefsTest, WhenWritesFailTheValuesAreKeptAndSavedOnceWritingWorksAgain) {
  const int code = InChild([&] {
    signal(SIGXFSZ, SIG_IGN);
    Prefs::Open(file_);
    Prefs::SetString("coinCount", "100");
    Prefs::SetInt("level", 2);
    Prefs::SetInt("gone", 1);
    log().Clear();
    rlimit saved{};
    getrlimit(RLIMIT_FSIZE, &saved);
    rlimit none = saved;
    none.rlim_cur = 0;
    setrlimit(RLIMIT_FSIZE, &none);
    Prefs::SetString("coinCount", "350");  // the coins just won
    Prefs::SetInt("level", 3);
    Prefs::DeleteKey("gone");
    Prefs::WaitForWrites();
    if (Prefs::GetString("coinCount") != "350" || Prefs::GetInt("level") != 3 || Prefs::HasKey("gone")) return 1;
    if (log().Count(LogLevel::Error) != 1 || log().Count(LogLevel::Error, "kept in memory") != 1) return 2;
    setrlimit(RLIMIT_FSIZE, &saved);
    Prefs::SetInt("after", 1);
    Prefs::WaitForWrites();
    if (log().Count(LogLevel::Info, "works again") != 1 || log().Count(LogLevel::Error) != 1) return 3;
    return 0;
  });
  ASSERT_EQ(code, 0);
  Prefs::Open(file_);
  EXPECT_EQ(Prefs::GetString("coinCount"), "350");
  EXPECT_EQ(Prefs::GetInt("level"), 3);
  EXPECT_FALSE(Prefs::HasKey("gone"));
  EXPECT_EQ(Prefs::GetInt("after"), 1);
}

}  // namespace
