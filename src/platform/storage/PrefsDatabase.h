#pragma once
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

struct sqlite3;
struct sqlite3_stmt;

namespace rw {

// One SQLite connection holding the key-value table, with its statements prepared once.
// Every set is its own transaction, so it is on disk when the call returns.
class PrefsDatabase {
 public:
  enum class OpenStatus { Ok, Damaged, Failed };
  enum class Access { ReadWrite, ReadOnly };
  struct OpenResult {
    std::unique_ptr<PrefsDatabase> db;
    OpenStatus status = OpenStatus::Failed;
    std::string error;
  };
  // An empty path opens an in-memory store. Damaged: the file exists but is not a
  // database of ours (or fails its integrity check); the caller decides what to do.
  // ReadWrite fails on a file that only opens for reading. ReadOnly opens an existing
  // store as it is (also in a folder where SQLite cannot keep its side files), never
  // creates one, and never reports damage: a file that cannot be written is not moved.
  static OpenResult Open(const std::filesystem::path& file, Access access = Access::ReadWrite);

  // A value to write (an integer or a text), or none to delete the key.
  using Value = std::optional<std::variant<int, std::string>>;
  using Changes = std::map<std::string, Value, std::less<>>;
  // Writes `changes`, after deleting every key when `clearAll`, in one transaction: all
  // of them or none. The SQLite error text, empty on success.
  std::string Write(bool clearAll, const Changes& changes);

  ~PrefsDatabase();
  PrefsDatabase(const PrefsDatabase&) = delete;
  PrefsDatabase& operator=(const PrefsDatabase&) = delete;

  // Empty when the key is absent or holds the other type.
  std::optional<int> GetInt(std::string_view key);
  std::optional<std::string> GetString(std::string_view key);
  bool HasKey(std::string_view key);

 private:
  PrefsDatabase() = default;
  // The SQLite error text, with the system's reason after a failed disk operation
  // (`sysErrno`, else what SQLite kept of it).
  std::string Error(int sysErrno = 0) const;
  sqlite3_stmt* Find(std::string_view key);
  // One statement; false when it failed.
  bool Run(sqlite3_stmt* s);
  bool Exec(const char* sql);

  sqlite3* db_ = nullptr;
  sqlite3_stmt* set_ = nullptr;
  sqlite3_stmt* get_ = nullptr;
  sqlite3_stmt* delete_ = nullptr;
  sqlite3_stmt* deleteAll_ = nullptr;
};

}  // namespace rw
