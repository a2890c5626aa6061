#pragma once
#include <filesystem>
#include <string_view>

namespace rw {

// A record of what the key-value store was asked to write and what it reports as on
// disk, for tests that kill the game or fill its disk. Off unless the environment
// variable RUNWAY_PREFS_TRACE names a file. Lines, each written whole by one write
// call (so a killed process leaves no half line):
//   begin <key> <value>   a write is about to be committed
//   done <key> <value>    the write is committed (durable)
//   kept <key> <value>    the write failed; the value is kept in memory for later
// A deleted key has the value "-". Depends on nothing but the C library.
class PrefsTrace {
 public:
  // Opens the file named by RUNWAY_PREFS_TRACE (appending), if any.
  static void OpenFromEnvironment();
  static bool enabled();
  static void Write(std::string_view what, std::string_view key, std::string_view value);
};

}  // namespace rw
