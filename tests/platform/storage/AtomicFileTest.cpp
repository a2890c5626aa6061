#include <gtest/gtest.h>

#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <sstream>

#include "platform/storage/AtomicFile.h"
#include "support/TestWorld.h"

namespace fs = std::filesystem;
using namespace rw;

namespace {

using AtomicFileTest = test::TestWorld;

std::string ReadAll(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

TEST_F(AtomicFileTest, ReplacesTheFileAndLeavesNoTemporary) {
  const fs::path file = dataDir() / "localData.bin";
  std::string error;
  ASSERT_TRUE(AtomicFile::Write(file, std::string("first\0bytes", 11), error)) << error;
  ASSERT_TRUE(AtomicFile::Write(file, "second", error)) << error;
  EXPECT_EQ(ReadAll(file), "second");
  ASSERT_TRUE(AtomicFile::Write(file, "", error)) << error;
  EXPECT_EQ(ReadAll(file), "");
  EXPECT_FALSE(fs::exists(dataDir() / "localData.bin.tmp"));
}

// Each way a write can fail keeps the old file, removes the temporary and says why.
TEST_F(AtomicFileTest, AFailedWriteKeepsTheOldFileAndRemovesTheTemporary) {
  const fs::path file = dataDir() / "localData.bin";
  std::string error;
  ASSERT_TRUE(AtomicFile::Write(file, "old", error));

  // The disk fills while writing (the file-size limit stands in for it), in a child
  // process so the limit binds nothing else.
  pid_t pid = fork();
  if (pid == 0) {
    signal(SIGXFSZ, SIG_IGN);
    rlimit limit{};
    getrlimit(RLIMIT_FSIZE, &limit);
    limit.rlim_cur = 2;
    setrlimit(RLIMIT_FSIZE, &limit);
    std::string e;
    const bool ok = AtomicFile::Write(file, "new contents", e);
    _exit(!ok && e.rfind("write: ", 0) == 0 ? 0 : 1);
  }
  int status = 0;
  waitpid(pid, &status, 0);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
  EXPECT_EQ(ReadAll(file), "old");
  EXPECT_FALSE(fs::exists(dataDir() / "localData.bin.tmp"));

  // The rename cannot replace what stands there (a folder).
  const fs::path taken = dataDir() / "taken";
  fs::create_directories(taken / "inside");
  EXPECT_FALSE(AtomicFile::Write(taken, "x", error));
  EXPECT_EQ(error.rfind("rename: ", 0), 0u) << error;
  EXPECT_TRUE(fs::is_directory(taken / "inside"));
  EXPECT_FALSE(fs::exists(dataDir() / "taken.tmp"));

  // No folder to write in.
  EXPECT_FALSE(AtomicFile::Write(dataDir() / "missing" / "f", "x", error));
  EXPECT_NE(error.find("missing/f.tmp"), std::string::npos) << error;
}

}  // namespace
