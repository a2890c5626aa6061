/*
 * Runs the real game as a child process and reads what it leaves behind. The constructor forks and
 * starts the game, and a reader thread gathers its console output under a mutex. Tests then poll
 * the trace file through WaitFor until something has happened, and stop the game with a signal or
 * SaveThenStop. Wait and running() share reaped_ and status_, so that the child is collected
 * exactly once. Trace and StoreFile keep nothing open: each Read takes a new snapshot of the file.
 */
#include "durability/GameProcess.h"

#include <fcntl.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string_view>

namespace fs = std::filesystem;

namespace durability {

fs::path GameExecutable() { return fs::path(RW_BUILD_DIR) / "src" / "runway"; }

GameProcess::GameProcess(const fs::path& dataDir, const fs::path& trace, const std::vector<std::string>& args) {
  std::vector<std::string> argv = {GameExecutable().string(), "--headless", "--autoplay", "--fixed-dt", "0.01",
                                   "--data-dir", dataDir.string()};
  argv.insert(argv.end(), args.begin(), args.end());
  // Everything the child needs is built before fork: only async-signal-safe calls after.
  std::vector<std::string> env = {"RUNWAY_PREFS_TRACE=" + trace.string()};
  // An inherited trace variable is dropped, so the child sees just the one set above.
  for (char** e = environ; *e; ++e)
    if (!std::string_view(*e).starts_with("RUNWAY_PREFS_TRACE=")) env.emplace_back(*e);
  // These pointers lead into the strings of argv and env, so neither vector may change from here
  // until execve.
  std::vector<char*> cargv, cenv;
  for (auto& a : argv) cargv.push_back(a.data());
  for (auto& e : env) cenv.push_back(e.data());
  cargv.push_back(nullptr);
  cenv.push_back(nullptr);
  int fds[2];
  // Close-on-exec closes both original pipe ends in the game. The copies dup2 makes as standard
  // output and error don't inherit the flag and stay open.
  if (pipe2(fds, O_CLOEXEC) != 0) return;
  pid_ = fork();
  if (pid_ == 0) {
    dup2(fds[1], STDOUT_FILENO);
    dup2(fds[1], STDERR_FILENO);
    // A write past a file-size limit then fails with EFBIG, as on a full disk, instead
    // of killing the game (the full-disk test sets such a limit).
    signal(SIGXFSZ, SIG_IGN);
    execve(cargv[0], cargv.data(), cenv.data());
    // Reached only when execve failed. _exit skips the exit handlers and stream buffers copied
    // from the test process.
    _exit(127);
  }
  // The parent must give up its write end, or the reader would never see the end of the pipe and
  // joining it would hang.
  close(fds[1]);
  out_ = fds[0];
  // Reading goes on all the time, since a full pipe would block the game in the middle of a print.
  reader_ = std::thread([this] {
    char buf[4096];
    for (ssize_t n; (n = read(out_, buf, sizeof buf)) > 0;) {
      // The lock covers the append but not the blocking read, so output() never waits for the game
      // to print.
      std::lock_guard lock(mutex_);
      output_.append(buf, static_cast<size_t>(n));
    }
  });
}

GameProcess::~GameProcess() {
  if (pid_ > 0 && !reaped_) {
    kill(pid_, SIGKILL);
    Wait();
  }
  // Wait has normally joined the reader already; this covers a failed fork. The descriptor is
  // closed only after the reader has stopped using it.
  if (reader_.joinable()) reader_.join();
  if (out_ >= 0) close(out_);
}

void GameProcess::Signal(int sig) {
  // Once the child is collected, its id may belong to another process, so no signal is sent.
  if (pid_ > 0 && !reaped_) kill(pid_, sig);
}

// Returns the raw wait status, to be read with WIFEXITED and the like. Later calls return the
// stored one.
int GameProcess::Wait() {
  if (pid_ > 0 && !reaped_) {
    waitpid(pid_, &status_, 0);
    reaped_ = true;
    // Joining here means output() is complete once Wait returns.
    if (reader_.joinable()) reader_.join();
  }
  return status_;
}

bool GameProcess::running() {
  if (pid_ <= 0 || reaped_) return false;
  // WNOHANG gives 0 while the game is alive. When it has ended, this call collects it, so the
  // status is kept for a later Wait.
  if (waitpid(pid_, &status_, WNOHANG) == pid_) {
    reaped_ = true;
    if (reader_.joinable()) reader_.join();
    return false;
  }
  return true;
}

std::string GameProcess::output() {
  std::lock_guard lock(mutex_);
  return output_;
}

bool WaitFor(GameProcess& game, const std::function<bool()>& pred, std::chrono::seconds limit) {
  const auto end = std::chrono::steady_clock::now() + limit;
  while (std::chrono::steady_clock::now() < end) {
    if (pred()) return true;
    // The game may have met the condition between the check above and its exit, so it is checked
    // once more.
    if (!game.running()) return pred();
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return pred();
}

bool SaveThenStop(GameProcess& game, const std::filesystem::path& trace, int& status) {
  const size_t doneBefore = Trace::Count(trace, "done", "coinCount");
  // Waits for a save finished after this call, not an earlier one. The game is stopped even if
  // none comes, and the result tells which it was.
  const bool saved = WaitFor(game, [&] { return Trace::Count(trace, "done", "coinCount") > doneBefore; });
  game.Signal(SIGTERM);
  status = game.Wait();
  return saved;
}

size_t Occurrences(const std::string& text, const std::string& fragment) {
  size_t n = 0;
  // Moving on by one character counts overlapping matches too: "aa" occurs twice in "aaa".
  for (size_t p = text.find(fragment); p != std::string::npos; p = text.find(fragment, p + 1)) ++n;
  return n;
}

namespace {
// Whole lines only: a line the process was killed in the middle of is not a record.
std::vector<std::string> Lines(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  const std::string text = ss.str();
  std::vector<std::string> lines;
  size_t start = 0;
  for (size_t nl; (nl = text.find('\n', start)) != std::string::npos; start = nl + 1)
    lines.push_back(text.substr(start, nl - start));
  return lines;
}

struct Record {
  std::string what, key, value;
};
// "done coinCount 120" gives what, key and value. Only the first two spaces split, so a value may
// hold spaces. A line with fewer gives an empty record, which matches no kind.
Record Split(const std::string& line) {
  Record r;
  size_t a = line.find(' '), b = line.find(' ', a + 1);
  if (a == std::string::npos || b == std::string::npos) return r;
  r.what = line.substr(0, a);
  r.key = line.substr(a + 1, b - a - 1);
  r.value = line.substr(b + 1);
  return r;
}
}  // namespace

Trace Trace::Read(const fs::path& file) {
  Trace t;
  for (const auto& line : Lines(file)) {
    Record r = Split(line);
    ++t.lines;
    if (r.what == "begin") {
      t.inFlight[r.key] = r.value;
    } else if (r.what == "done") {
      // A finished save settles the key: it is neither under way nor waiting in memory any more.
      t.done[r.key] = r.value;
      t.inFlight.erase(r.key);
      t.kept.erase(r.key);
    } else if (r.what == "kept") {
      // The value in `done` stays, so a key can have its last saved value there and a newer
      // unsaved one in `kept`.
      t.kept[r.key] = r.value;
      t.inFlight.erase(r.key);
    }
  }
  return t;
}

size_t Trace::Count(const fs::path& file, const std::string& what, const std::string& key) {
  size_t n = 0;
  for (const auto& line : Lines(file)) {
    Record r = Split(line);
    if (r.what == what && r.key == key) ++n;
  }
  return n;
}

std::vector<std::string> Trace::Values(const fs::path& file, const std::string& what, const std::string& key) {
  std::vector<std::string> values;
  for (const auto& line : Lines(file)) {
    Record r = Split(line);
    // Repeats in a row count once, so 5, 5, 7, 5 gives 5, 7, 5. Count, by contrast, counts every
    // matching line.
    if (r.what == what && r.key == key && (values.empty() || values.back() != r.value)) values.push_back(r.value);
  }
  return values;
}

StoreFile StoreFile::Read(const fs::path& file) {
  StoreFile s;
  sqlite3* db = nullptr;
  // Without the create flag a missing store is an error, not a new empty file. Write access lets
  // SQLite recover a journal left by a killed game.
  if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
    s.integrity = std::string("cannot open: ") + (db ? sqlite3_errmsg(db) : "?");
    // SQLite can hand back a handle even when opening fails, and it still has to be closed.
    sqlite3_close(db);
    return s;
  }
  auto each = [&](const char* sql, auto&& row) {
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db, sql, -1, &st, nullptr) != SQLITE_OK) {
      // A query that fails replaces the integrity text, so a check for "ok" catches it too.
      s.integrity = sqlite3_errmsg(db);
      return;
    }
    while (sqlite3_step(st) == SQLITE_ROW) row(st);
    sqlite3_finalize(st);
  };
  auto text = [](sqlite3_stmt* st, int i) {
    const unsigned char* t = sqlite3_column_text(st, i);
    return t ? std::string(reinterpret_cast<const char*>(t)) : std::string();
  };
  // A sound store gives the single row "ok"; several problems are joined into one string.
  each("PRAGMA integrity_check", [&](sqlite3_stmt* st) { s.integrity += text(st, 0); });
  // A game killed while it made the store leaves a file without the table: no values.
  bool hasTable = false;
  // Asking first matters: selecting from a missing table would fail and overwrite the integrity
  // result.
  each("SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = 'prefs'", [&](sqlite3_stmt*) { hasTable = true; });
  if (hasTable)
    each("SELECT key, value FROM prefs", [&](sqlite3_stmt* st) { s.values[text(st, 0)] = text(st, 1); });
  sqlite3_close(db);
  return s;
}

// A missing key gives nullopt, which differs from a key stored with empty text.
std::optional<std::string> StoreFile::Get(const std::string& key) const {
  auto it = values.find(key);
  if (it == values.end()) return std::nullopt;
  return it->second;
}

}  // namespace durability
