#include "platform/storage/Prefs.h"

#include <ctime>
#include <map>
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

PrefsDatabase& Db() {
  if (!g_db) g_db = PrefsDatabase::Open({}).db;
  return *g_db;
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

std::string StoreName() { return g_file.empty() ? std::string("memory") : g_file.string(); }

// One log line per failed write; the text is only built when there is an error.
void WriteFailed(const std::string& error, const char* what) {
  if (error.empty()) return;
  Log::Error("Prefs: cannot " + std::string(what) + " in " + StoreName() + ": " + error);
}

// A change the file refused (full disk, read-only folder). It is read back in place of
// the file's value and written again before the next change, so play goes on from
// memory and nothing is lost once the file can be written again.
struct Change {
  enum class Kind { Int, Text, Deleted } kind;
  int number = 0;
  std::string text;

  std::string WriteTo(PrefsDatabase& db, std::string_view key) const {
    switch (kind) {
      case Kind::Int: return db.SetInt(key, number);
      case Kind::Text: return db.SetString(key, text);
      case Kind::Deleted: return db.DeleteKey(key);
    }
    return {};
  }
  std::string TraceValue() const {
    return kind == Kind::Int ? std::to_string(number) : kind == Kind::Text ? text : "-";
  }
};
std::map<std::string, Change, std::less<>> g_pending;
bool g_failing = false;  // said once per spell of failed writes

// Writes one change, traced; the SQLite error text, empty on success.
std::string Commit(std::string_view key, const Change& c) {
  if (PrefsTrace::enabled()) PrefsTrace::Write("begin", key, c.TraceValue());
  std::string error = c.WriteTo(Db(), key);
  if (PrefsTrace::enabled()) PrefsTrace::Write(error.empty() ? "done" : "kept", key, c.TraceValue());
  return error;
}

// Writes the kept changes; false when the file still refuses them.
bool FlushPending() {
  for (auto it = g_pending.begin(); it != g_pending.end();) {
    if (!Commit(it->first, it->second).empty()) return false;
    it = g_pending.erase(it);
  }
  return true;
}

void Save(std::string_view key, Change c) {
  const bool flushed = g_pending.empty() || FlushPending();
  std::string error = flushed ? Commit(key, c) : std::string("earlier changes are still unsaved");
  if (error.empty()) {
    if (g_failing) {
      g_failing = false;
      Log::Info("Prefs: " + StoreName() + " can be written again; every kept change is saved");
    }
    return;
  }
  if (!flushed && PrefsTrace::enabled()) PrefsTrace::Write("kept", key, c.TraceValue());
  g_pending.insert_or_assign(std::string(key), std::move(c));
  if (!g_failing) {
    g_failing = true;
    Log::Error("Prefs: cannot save key \"" + std::string(key) + "\" in " + StoreName() + ": " + error +
               "; changes are kept in memory and saved when the file can be written again");
  }
}

// Before the store is switched or closed: one more try, and a word about what is lost.
void DropPending() {
  if (!g_pending.empty() && !FlushPending())
    Log::Error("Prefs: " + std::to_string(g_pending.size()) + " kept change(s) could not be saved in " +
               StoreName() + " and are lost");
  g_pending.clear();
  g_failing = false;
}

}  // namespace

void Prefs::Open(const fs::path& file) {
  std::lock_guard lock(g_mutex);
  if (g_db) DropPending();
  PrefsTrace::OpenFromEnvironment();
  g_db.reset();
  g_file.clear();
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
    Log::Error("Prefs: cannot open " + file.string() + " (" + r.error +
               "); keeping settings in memory");
    g_db = PrefsDatabase::Open({}).db;
    return;
  }
  g_db = std::move(r.db);
  g_file = file;
}

void Prefs::Close() {
  std::lock_guard lock(g_mutex);
  if (g_db) DropPending();
  g_db.reset();
  g_file.clear();
}

fs::path Prefs::file() {
  std::lock_guard lock(g_mutex);
  return g_file;
}

fs::path Prefs::DefaultFile() { return DataPaths::WritableDir() / "prefs.sqlite"; }

void Prefs::SetInt(std::string_view key, int value) {
  std::lock_guard lock(g_mutex);
  Save(key, {Change::Kind::Int, value, {}});
}

int Prefs::GetInt(std::string_view key, int def) {
  std::lock_guard lock(g_mutex);
  if (auto it = g_pending.find(key); it != g_pending.end())
    return it->second.kind == Change::Kind::Int ? it->second.number : def;
  return Db().GetInt(key).value_or(def);
}

void Prefs::SetString(std::string_view key, std::string_view value) {
  std::lock_guard lock(g_mutex);
  Save(key, {Change::Kind::Text, 0, std::string(value)});
}

std::string Prefs::GetString(std::string_view key, std::string_view def) {
  std::lock_guard lock(g_mutex);
  if (auto it = g_pending.find(key); it != g_pending.end())
    return it->second.kind == Change::Kind::Text ? it->second.text : std::string(def);
  if (auto v = Db().GetString(key)) return std::move(*v);
  return std::string(def);
}

bool Prefs::HasKey(std::string_view key) {
  std::lock_guard lock(g_mutex);
  if (auto it = g_pending.find(key); it != g_pending.end()) return it->second.kind != Change::Kind::Deleted;
  return Db().HasKey(key);
}

void Prefs::DeleteKey(std::string_view key) {
  std::lock_guard lock(g_mutex);
  Save(key, {Change::Kind::Deleted, 0, {}});
}

void Prefs::DeleteAll() {
  std::lock_guard lock(g_mutex);
  g_pending.clear();
  WriteFailed(Db().DeleteAll(), "delete all keys");
}

}  // namespace rw
