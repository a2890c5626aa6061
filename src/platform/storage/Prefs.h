// Storage: the persistent key-value store (Prefs over one SQLite file, written through
// on every set, a damaged file moved aside and never overwritten) and the two data
// folders, packaged (read-only) and writable.
// Depends on: log, SQLite 3.
// Does not: encrypt values or sync between devices.
#pragma once
#include <filesystem>
#include <string>
#include <string_view>

namespace rw {

// The persistent key-value store: integers and texts under text keys, one SQLite file,
// written through on every set: a set returns at once and reads see it; a thread of the
// store's own commits it, in the order asked, so no caller waits for the disk to sync.
// Until Open it works on an in-memory store.
// When a write fails (a full disk, a folder turned read-only) the change is kept in
// memory, so reads return what was set; it is said once, and the kept changes are
// written with the next write that succeeds.
class Prefs {
 public:
  // Switches to the store in `file` (created if missing), after writing what the store
  // before it still held. A file that is not a usable database is logged and moved aside
  // with a time-stamped name, never overwritten, and a fresh store takes its place. A
  // store that only opens for reading is played from, with saving off for this run (said
  // once; changes are kept in memory). When the file cannot be opened at all the store
  // stays in memory for this run.
  static void Open(const std::filesystem::path& file);
  // Writes what is still to be written, then back to a fresh in-memory store.
  static void Close();
  // Until every change made so far is on disk, or kept in memory after a failed write
  // (for a paused app, which the system may end without a word).
  static void WaitForWrites();
  // The open file; empty while in memory.
  static std::filesystem::path file();
  // Where the game keeps its store: `prefs.sqlite` in the writable data folder.
  static std::filesystem::path DefaultFile();

  /// Thread-safe, like every call here. A failed write logs an error and the game goes on.
  static void SetInt(std::string_view key, int value);
  // `def` when the key is absent or holds a text.
  static int GetInt(std::string_view key, int def = 0);
  static void SetString(std::string_view key, std::string_view value);
  // `def` when the key is absent or holds an integer.
  static std::string GetString(std::string_view key, std::string_view def = "");
  static bool HasKey(std::string_view key);
  static void DeleteKey(std::string_view key);
  /// Clears every key of the open store (the file stays).
  static void DeleteAll();

  // While one lives, this thread's changes are not written through but together, in one
  // transaction (one sync), after the outermost batch ends; reads see them at once. For a
  // group of writes that belong together (the defaults of a first start). Nothing set in
  // a batch is on disk before it ends.
  class Batch {
   public:
    Batch();
    ~Batch();
    Batch(const Batch&) = delete;
    Batch& operator=(const Batch&) = delete;
  };
};

}  // namespace rw
