#include "platform/storage/Prefs.h"

#include <condition_variable>
#include <ctime>
#include <memory>
#include <mutex>
#include <string>
#include <system_error>
#include <thread>
#include <utility>

#include "platform/log/Log.h"
#include "platform/storage/DataPaths.h"
#include "platform/storage/PrefsDatabase.h"
#include "platform/storage/PrefsTrace.h"

namespace fs = std::filesystem;

namespace rw {

namespace {

// Ads SDK callbacks may arrive on other threads; one lock keeps the state safe. Each
// SQLite connection is used by one thread at a time: the reading one (`g_db`) under the
// lock, the writer's own one only by the writer.
std::mutex g_mutex;
std::unique_ptr<PrefsDatabase> g_db;
fs::path g_file;
// Saving is off for this run: the file only opened for reading.
bool g_readOnly = false;
// This run's changes that are not in the file yet (not written yet, writes failed, or
// saving is off), and whether every key was deleted before them. Reads see these first.
PrefsDatabase::Changes g_pending;
bool g_pendingClearAll = false;
// Writes are failing; said once until they work again.
bool g_failing = false;
// Open batches on this thread: its changes wait for the outermost one to end.
thread_local int t_batchDepth = 0;
// Threads with a batch open; the writer waits for them (a batch is all or nothing).
int g_openBatches = 0;

PrefsDatabase& Db() {
  if (!g_db) g_db = PrefsDatabase::Open({}).db;
  return *g_db;
}

std::string Where() { return g_file.empty() ? std::string("memory") : g_file.string(); }

// Writes `changes` to the write trace (tests that kill the game or fill its disk read
// it), as `what`: "begin", "done" or "kept".
void Trace(std::string_view what, const PrefsDatabase::Changes& changes) {
  if (!PrefsTrace::enabled()) return;
  for (const auto& [key, value] : changes)
    PrefsTrace::Write(what, key,
                      !value ? std::string("-")
                      : std::holds_alternative<int>(*value) ? std::to_string(std::get<int>(*value))
                                                            : std::get<std::string>(*value));
}

// After a write: says once that saving fails, and once that it works again.
void Report(const std::string& error) {
  if (error.empty()) {
    if (g_failing) Log::Info("Prefs: saving to " + Where() + " works again; this run's changes are saved");
    g_failing = false;
    return;
  }
  if (!g_failing)
    Log::Error("Prefs: cannot save to " + Where() + " (" + error +
               "); this run's changes are kept in memory and saved once writing works again");
  g_failing = true;
}

// A file store's writes, on a thread of its own: a commit waits for the disk to sync
// (a few milliseconds here, over a hundred while the disk is busy, more on a phone's
// flash), and no frame should. Changes are written in the order asked, the latest value
// of a key winning; reads see them at once. Made once and never destroyed, so that no
// exit path tears down a lock or a condition the thread is waiting on.
class Writer {
 public:
  static Writer& Get() {
    static Writer* writer = new Writer;
    return *writer;
  }
  bool running() const { return thread_.joinable(); }
  // The write in progress, which reads see behind the pending changes.
  const PrefsDatabase::Changes& writing() const { return writing_; }
  bool writingClearAll() const { return writingClearAll_; }

  // Called with g_mutex held, as are the others.
  void Start(const fs::path& file) {
    file_ = file;
    stop_ = dirty_ = false;
    thread_ = std::thread([this] { Loop(); });
  }
  // The pending changes are to be written.
  void Wake() {
    dirty_ = true;
    wake_.notify_one();
  }
  // Until every change asked for so far has been written or kept after a failed write;
  // while a batch is open, until the write in progress is.
  void Wait(std::unique_lock<std::mutex>& lock) {
    idle_.wait(lock, [this] { return !running() || (!busy_ && (!dirty_ || g_openBatches > 0)); });
  }
  // Writes what is pending, then ends the thread.
  void Stop(std::unique_lock<std::mutex>& lock) {
    if (!running()) return;
    stop_ = true;
    wake_.notify_one();
    std::thread t = std::move(thread_);
    lock.unlock();
    t.join();
    lock.lock();
    idle_.notify_all();
  }

 private:
  void Loop() {
    std::unique_ptr<PrefsDatabase> db;  // the writer's own connection, opened on first use
    std::unique_lock lock(g_mutex);
    for (;;) {
      wake_.wait(lock, [this] { return (dirty_ && g_openBatches == 0) || stop_; });
      if (!dirty_) return;
      dirty_ = false;
      if (g_pending.empty() && !g_pendingClearAll) {
        idle_.notify_all();
        continue;
      }
      writing_ = std::move(g_pending);
      g_pending.clear();
      writingClearAll_ = std::exchange(g_pendingClearAll, false);
      busy_ = true;
      Trace("begin", writing_);
      lock.unlock();
      std::string error;
      if (!db) {
        auto opened = PrefsDatabase::Open(file_);
        db = std::move(opened.db);
        if (!db) error = opened.error.empty() ? "cannot open the file" : opened.error;
      }
      if (db) error = db->Write(writingClearAll_, writing_);
      lock.lock();
      Trace(error.empty() ? "done" : "kept", writing_);
      if (!error.empty()) KeepFailed();
      writing_.clear();
      writingClearAll_ = false;
      busy_ = false;
      Report(error);
      idle_.notify_all();
    }
  }
  // A failed write's changes go back under the ones asked for since, which win.
  void KeepFailed() {
    if (g_pendingClearAll) return;  // everything since a later DeleteAll supersedes them
    for (auto& [key, value] : writing_) g_pending.try_emplace(key, std::move(value));
    g_pendingClearAll = writingClearAll_;
  }

  fs::path file_;
  std::thread thread_;
  std::condition_variable wake_, idle_;
  PrefsDatabase::Changes writing_;
  bool writingClearAll_ = false;
  bool dirty_ = false, busy_ = false, stop_ = false;
};

void Reset() {
  g_db.reset();
  g_file.clear();
  g_readOnly = false;
  g_pending.clear();
  g_pendingClearAll = false;
  g_failing = false;
}

// Hands the pending changes to the writer, or writes them here for a store without one
// (in memory: nothing to wait for); they stay pending (and readable) when that fails.
void Flush() {
  if (Writer::Get().running()) return Writer::Get().Wake();
  if (g_readOnly) return Trace("kept", g_pending);
  Trace("begin", g_pending);
  const std::string error = Db().Write(g_pendingClearAll, g_pending);
  Trace(error.empty() ? "done" : "kept", g_pending);
  if (error.empty()) {
    g_pending.clear();
    g_pendingClearAll = false;
  }
  Report(error);
}

void Change(std::string_view key, PrefsDatabase::Value value) {
  auto it = g_pending.find(key);
  if (it == g_pending.end()) it = g_pending.emplace(std::string(key), std::nullopt).first;
  it->second = std::move(value);
  if (t_batchDepth == 0) Flush();
}

// Before the store is closed or switched: what is pending written (one more try for
// changes a failed write kept), and a word about what is lost if the file still
// refuses them.
void LastTry(std::unique_lock<std::mutex>& lock) {
  if (Writer::Get().running()) {
    if (!g_pending.empty() || g_pendingClearAll) Writer::Get().Wake();
    Writer::Get().Stop(lock);
  } else if (g_db && !g_pending.empty() && !g_readOnly) {
    Flush();
  }
  if (!g_pending.empty() && !g_readOnly)
    Log::Error("Prefs: " + std::to_string(g_pending.size()) + " change(s) could not be saved to " + Where() +
               " and are lost");
}

// The pending or in-flight change of `key`, if any; null when the file decides.
const PrefsDatabase::Value* PendingValue(std::string_view key) {
  static const PrefsDatabase::Value kDeleted;
  if (auto it = g_pending.find(key); it != g_pending.end()) return &it->second;
  if (g_pendingClearAll) return &kDeleted;
  const Writer& w = Writer::Get();
  if (auto it = w.writing().find(key); it != w.writing().end()) return &it->second;
  return w.writingClearAll() ? &kDeleted : nullptr;
}

// "prefs.sqlite" -> "prefs.sqlite.broken-20240307-153012" (then "-2", "-3" ... if taken).
fs::path AsideName(const fs::path& file) {
  std::time_t now = std::time(nullptr);
  std::tm tm{};
  localtime_r(&now, &tm);
  char stamp[32];
  std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &tm);
  const std::string base = file.string() + ".broken-" + stamp;
  fs::path p = base;
  std::error_code ec;
  for (int n = 2; fs::exists(p, ec) || fs::exists(p.string() + "-wal", ec); ++n)
    p = base + "-" + std::to_string(n);
  return p;
}

// Moves the file with its WAL and shared-memory companions; false when the main file
// could not be moved.
bool MoveAside(const fs::path& file, const fs::path& aside, std::string& error) {
  std::error_code ec;
  fs::rename(file, aside, ec);
  if (ec) {
    error = ec.message();
    return false;
  }
  for (const char* companion : {"-wal", "-shm"}) {
    fs::path from = file.string() + companion;
    if (fs::exists(from, ec)) fs::rename(from, aside.string() + companion, ec);
  }
  return true;
}

}  // namespace

void Prefs::Open(const fs::path& file) {
  std::unique_lock lock(g_mutex);
  LastTry(lock);
  Reset();
  PrefsTrace::OpenFromEnvironment();
  std::error_code ec;
  if (file.has_parent_path()) fs::create_directories(file.parent_path(), ec);

  auto r = PrefsDatabase::Open(file);
  if (r.status == PrefsDatabase::OpenStatus::Damaged) {
    const fs::path aside = AsideName(file);
    std::string moveError;
    if (!MoveAside(file, aside, moveError)) {
      Log::Error("Prefs: " + file.string() + " is not a usable database (" + r.error +
                 ") and could not be moved aside (" + moveError + "); keeping settings in memory");
      g_db = PrefsDatabase::Open({}).db;
      return;
    }
    Log::Error("Prefs: " + file.string() + " is not a usable database (" + r.error +
               "); moved it to " + aside.string() + " and started a fresh store");
    r = PrefsDatabase::Open(file);
  }
  if (r.status != PrefsDatabase::OpenStatus::Ok) {
    // Saved progress that cannot be written is still played from.
    auto ro = PrefsDatabase::Open(file, PrefsDatabase::Access::ReadOnly);
    if (ro.status == PrefsDatabase::OpenStatus::Ok) {
      Log::Error("Prefs: cannot open " + file.string() + " for writing (" + r.error +
                 "); playing from what it holds, saving is off for this run");
      g_db = std::move(ro.db);
      g_file = file;
      g_readOnly = true;
      return;
    }
    Log::Error("Prefs: cannot open " + file.string() + " (" + r.error + "); keeping settings in memory");
    g_db = PrefsDatabase::Open({}).db;
    return;
  }
  g_db = std::move(r.db);
  g_file = file;
  Writer::Get().Start(file);
}

void Prefs::Close() {
  std::unique_lock lock(g_mutex);
  LastTry(lock);
  Reset();
}

void Prefs::WaitForWrites() {
  std::unique_lock lock(g_mutex);
  Writer::Get().Wait(lock);
}

fs::path Prefs::file() {
  std::lock_guard lock(g_mutex);
  return g_file;
}

fs::path Prefs::DefaultFile() { return DataPaths::WritableDir() / "prefs.sqlite"; }

void Prefs::SetInt(std::string_view key, int value) {
  std::lock_guard lock(g_mutex);
  Change(key, value);
}

int Prefs::GetInt(std::string_view key, int def) {
  std::lock_guard lock(g_mutex);
  if (const auto* p = PendingValue(key))
    return *p && std::holds_alternative<int>(**p) ? std::get<int>(**p) : def;
  return Db().GetInt(key).value_or(def);
}

void Prefs::SetString(std::string_view key, std::string_view value) {
  std::lock_guard lock(g_mutex);
  Change(key, std::string(value));
}

std::string Prefs::GetString(std::string_view key, std::string_view def) {
  std::lock_guard lock(g_mutex);
  if (const auto* p = PendingValue(key))
    return *p && std::holds_alternative<std::string>(**p) ? std::get<std::string>(**p) : std::string(def);
  if (auto v = Db().GetString(key)) return std::move(*v);
  return std::string(def);
}

bool Prefs::HasKey(std::string_view key) {
  std::lock_guard lock(g_mutex);
  if (const auto* p = PendingValue(key)) return p->has_value();
  return Db().HasKey(key);
}

void Prefs::DeleteKey(std::string_view key) {
  std::lock_guard lock(g_mutex);
  Change(key, std::nullopt);
}

void Prefs::DeleteAll() {
  std::lock_guard lock(g_mutex);
  g_pending.clear();
  g_pendingClearAll = true;
  if (t_batchDepth == 0) Flush();
}

Prefs::Batch::Batch() {
  std::lock_guard lock(g_mutex);
  if (t_batchDepth++ == 0) ++g_openBatches;
}

Prefs::Batch::~Batch() {
  std::lock_guard lock(g_mutex);
  if (--t_batchDepth > 0) return;
  --g_openBatches;
  if (!g_pending.empty() || g_pendingClearAll) Flush();
}

}  // namespace rw
