// The data folder stops taking writes in the middle of a run and takes them again
// later. A file-size limit of 0 set on the running game (prlimit, no root needed) makes
// every write to a file fail as on a full disk or a read-only folder, while reads go on.
// The game logs it once, plays on from memory, keeps what is on disk intact, and saves
// everything once writes work again.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <fstream>
#include <thread>

#include "durability/GameProcess.h"
#include "support/TestWorld.h"

namespace fs = std::filesystem;
using namespace durability;

namespace {

void SetFileSizeLimit(pid_t pid, rlim_t limit) {
  rlimit r{limit, RLIM_INFINITY};
  ASSERT_EQ(prlimit(pid, RLIMIT_FSIZE, &r, nullptr), 0) << "prlimit: " << std::strerror(errno);
}

// The limit stops the game's writes to every regular file, its write trace included;
// so the game writes the trace into a pipe, and this copies it into `file`.
class TraceRelay {
 public:
  TraceRelay(fs::path fifo, fs::path file) : fifo_(std::move(fifo)), file_(std::move(file)) {
    if (mkfifo(fifo_.c_str(), 0600) != 0) return;
    thread_ = std::thread([this] {
      int fd = open(fifo_.c_str(), O_RDONLY);  // waits for the game to open it
      std::ofstream out(file_, std::ios::binary | std::ios::app);
      char buf[4096];
      for (ssize_t n; fd >= 0 && (n = read(fd, buf, sizeof buf)) > 0;) out.write(buf, n).flush();
      if (fd >= 0) close(fd);
    });
  }
  ~TraceRelay() {
    if (thread_.joinable()) thread_.join();  // ends when the game has closed its end
  }
  const fs::path& fifo() const { return fifo_; }

 private:
  fs::path fifo_, file_;
  std::thread thread_;
};

TEST(FullDiskTest, PlayGoesOnFromMemoryAndSavesWhenWritesReturn) {
  const fs::path root = rw::test::MakeTempDir("runway-full");
  const fs::path data = root / "data", trace = root / "trace.txt", store = data / "prefs.sqlite";
  TraceRelay relay(root / "trace.fifo", trace);
  GameProcess game(data, relay.fifo());

  // The first level is won and paid, on disk.
  ASSERT_TRUE(WaitFor(game, [&] { return Trace::Count(trace, "done", "coinCount") > 0; })) << game.output();
  SetFileSizeLimit(game.pid(), 0);
  const Trace before = Trace::Read(trace);
  const StoreFile saved = StoreFile::Read(store);
  ASSERT_EQ(saved.integrity, "ok");

  // Two more levels are paid while nothing can be written.
  ASSERT_TRUE(WaitFor(game, [&] { return Trace::Values(trace, "kept", "coinCount").size() >= 2; }))
      << game.output();
  ASSERT_TRUE(game.running()) << game.output();
  const Trace during = Trace::Read(trace);
  const StoreFile meanwhile = StoreFile::Read(store);
  EXPECT_EQ(meanwhile.integrity, "ok");
  EXPECT_EQ(meanwhile.values, saved.values) << "what was on disk changed while writes failed";
  // Play went on from memory: the balance kept growing past the saved one.
  EXPECT_GT(std::stoll(during.kept.at("coinCount")), std::stoll(before.done.at("coinCount")));

  SetFileSizeLimit(game.pid(), RLIM_INFINITY);
  int status = 0;
  ASSERT_TRUE(SaveThenStop(game, trace, status)) << game.output();
  EXPECT_TRUE(WIFEXITED(status) || (WIFSIGNALED(status) && WTERMSIG(status) == SIGTERM)) << status;

  const Trace after = Trace::Read(trace);
  EXPECT_TRUE(after.kept.empty()) << "changes still unsaved: " << after.kept.size();
  const StoreFile end = StoreFile::Read(store);
  EXPECT_EQ(end.integrity, "ok");
  for (const auto& [key, value] : after.done) EXPECT_EQ(end.Get(key), value) << key;
  EXPECT_GE(std::stoll(*end.Get("coinCount")), std::stoll(during.kept.at("coinCount")));

  const std::string out = game.output();
  EXPECT_EQ(Occurrences(out, "Prefs: cannot save"), 1u) << out;
  EXPECT_EQ(Occurrences(out, "works again; this run's changes are saved"), 1u) << out;
  std::error_code ec;
  fs::remove_all(root, ec);
}

}  // namespace
