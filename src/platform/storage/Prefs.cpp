#include "platform/storage/Prefs.h"

#include <ctime>
#include <memory>
#include <mutex>
#include <system_error>

#include "platform/log/Log.h"
#include "platform/storage/DataPaths.h"
#include "platform/storage/PrefsDatabase.h"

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

// One log line per failed write; the text is only built when there is an error.
void WriteFailed(const std::string& error, const char* what, std::string_view key = {}) {
  if (error.empty()) return;
  std::string target = key.data() ? std::string(what) + " key \"" + std::string(key) + "\"" : what;
  Log::Error("Prefs: cannot " + target + " in " +
             (g_file.empty() ? std::string("memory") : g_file.string()) + ": " + error);
}

}  // namespace

void Prefs::Open(const fs::path& file) {
  std::lock_guard lock(g_mutex);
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
  WriteFailed(Db().SetInt(key, value), "save", key);
}

int Prefs::GetInt(std::string_view key, int def) {
  std::lock_guard lock(g_mutex);
  return Db().GetInt(key).value_or(def);
}

void Prefs::SetString(std::string_view key, std::string_view value) {
  std::lock_guard lock(g_mutex);
  WriteFailed(Db().SetString(key, value), "save", key);
}

std::string Prefs::GetString(std::string_view key, std::string_view def) {
  std::lock_guard lock(g_mutex);
  if (auto v = Db().GetString(key)) return std::move(*v);
  return std::string(def);
}

bool Prefs::HasKey(std::string_view key) {
  std::lock_guard lock(g_mutex);
  return Db().HasKey(key);
}

void Prefs::DeleteKey(std::string_view key) {
  std::lock_guard lock(g_mutex);
  WriteFailed(Db().DeleteKey(key), "delete", key);
}

void Prefs::DeleteAll() {
  std::lock_guard lock(g_mutex);
  WriteFailed(Db().DeleteAll(), "delete all keys");
}

}  // namespace rw
