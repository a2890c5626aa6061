#pragma once
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

struct sqlite3;
struct sqlite3_stmt;

namespace rw {

// One SQLite connection holding the key-value table, with its statements prepared once.
// Every set is its own transaction, so it is on disk when the call returns.
class PrefsDatabase {
 public:
  enum class OpenStatus { Ok, Damaged, Failed };
  struct OpenResult {
    std::unique_ptr<PrefsDatabase> db;
    OpenStatus status = OpenStatus::Failed;
    std::string error;
  };
  // An empty path opens an in-memory store. Damaged: the file exists but is not a
  // database of ours (or fails its integrity check); the caller decides what to do.
  static OpenResult Open(const std::filesystem::path& file);

  ~PrefsDatabase();
  PrefsDatabase(const PrefsDatabase&) = delete;
  PrefsDatabase& operator=(const PrefsDatabase&) = delete;

  // Writes return the SQLite error text, empty on success.
  std::string SetInt(std::string_view key, int value);
  std::string SetString(std::string_view key, std::string_view value);
  std::string DeleteKey(std::string_view key);
  std::string DeleteAll();

  // Empty when the key is absent or holds the other type.
  std::optional<int> GetInt(std::string_view key);
  std::optional<std::string> GetString(std::string_view key);
  bool HasKey(std::string_view key);

 private:
  PrefsDatabase() = default;
  std::string Error() const;
  sqlite3_stmt* Find(std::string_view key);

  sqlite3* db_ = nullptr;
  sqlite3_stmt* set_ = nullptr;
  sqlite3_stmt* get_ = nullptr;
  sqlite3_stmt* delete_ = nullptr;
  sqlite3_stmt* deleteAll_ = nullptr;
};

}  // namespace rw
