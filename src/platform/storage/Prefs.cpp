#include "platform/storage/Prefs.h"

#include <ctime>
#include <memory>
#include <mutex>
#include <string>
#include <system_error>

#include "platform/log/Log.h"
#include "platform/storage/DataPaths.h"
#include "platform/storage/PrefsDatabase.h"
#include "platform/storage/PrefsTrace.h"

namespace fs = std::filesystem;

namespace rw {

namespace {

// Ads SDK callbacks may arrive on other threads; one lock keeps the statements safe.
std::mutex g_mutex;
std::unique_ptr<PrefsDatabase> g_db;
fs::path g_file;
// Saving is off for this run: the file only opened for reading.
bool g_readOnly = false;
// This run's changes that are not in the file yet (writes failed, or saving is off),
// and whether every key was deleted before them. Reads see these first.
PrefsDatabase::Changes g_pending;
bool g_pendingClearAll = false;
// Writes are failing; said once until they work again.
bool g_failing = false;
// Open batches on this thread: its changes wait for the outermost one to end.
thread_local int t_batchDepth = 0;

PrefsDatabase& Db() {
  if (!g_db) g_db = PrefsDatabase::Open({}).db;
  return *g_db;
}

void Reset() {
  g_db.reset();
  g_file.clear();
  g_readOnly = false;
  g_pending.clear();
  g_pendingClearAll = false;
  g_failing = false;
}

std::string Where() { return g_file.empty() ? std::string("memory") : g_file.string(); }

// Writes the pending changes to the write trace (tests that kill the game or fill its
// disk read it), as `what`: "begin", "done" or "kept".
void Trace(std::string_view what) {
  if (!PrefsTrace::enabled()) return;
  for (const auto& [key, value] : g_pending)
    PrefsTrace::Write(what, key,
                      !value ? std::string("-")
                      : std::holds_alternative<int>(*value) ? std::to_string(std::get<int>(*value))
                                                            : std::get<std::string>(*value));
}

// Tries to write the pending changes; they stay pending (and readable) when it fails.
void Flush() {
  if (g_readOnly) {
    Trace("kept");
    return;
  }
  Trace("begin");
  const std::string error = Db().Write(g_pendingClearAll, g_pending);
  Trace(error.empty() ? "done" : "kept");
  if (error.empty()) {
    g_pending.clear();
    g_pendingClearAll = false;
    if (g_failing) Log::Info("Prefs: saving to " + Where() + " works again; this run's changes are saved");
    g_failing = false;
    return;
  }
  if (!g_failing)
    Log::Error("Prefs: cannot save to " + Where() + " (" + error +
               "); this run's changes are kept in memory and saved once writing works again");
  g_failing = true;
}

void Change(std::string_view key, PrefsDatabase::Value value) {
  auto it = g_pending.find(key);
  if (it == g_pending.end()) it = g_pending.emplace(std::string(key), std::nullopt).first;
  it->second = std::move(value);
  if (t_batchDepth == 0) Flush();
}

// Before the store is closed or switched: one more try for changes still unsaved, and a
// word about what is lost if the file still refuses them.
void LastTry() {
  if (!g_db || g_pending.empty() || g_readOnly) return;
  Flush();
  if (!g_pending.empty())
    Log::Error("Prefs: " + std::to_string(g_pending.size()) + " change(s) could not be saved to " + Where() +
               " and are lost");
}

// The pending change of `key`, if any; null when the file decides.
const PrefsDatabase::Value* PendingValue(std::string_view key) {
  static const PrefsDatabase::Value kDeleted;
  if (auto it = g_pending.find(key); it != g_pending.end()) return &it->second;
  return g_pendingClearAll ? &kDeleted : nullptr;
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
  std::lock_guard lock(g_mutex);
  LastTry();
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
}

void Prefs::Close() {
  std::lock_guard lock(g_mutex);
  LastTry();
  Reset();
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

Prefs::Batch::Batch() { ++t_batchDepth; }

Prefs::Batch::~Batch() {
  std::lock_guard lock(g_mutex);
  if (--t_batchDepth == 0 && (!g_pending.empty() || g_pendingClearAll)) Flush();
}

}  // namespace rw
