// AtomicFile: replacing a whole file in one step. The bytes go to a temporary file
// beside it, which is synced to the disk and renamed over the file; then the folder is
// synced, so that the rename itself survives a power cut. A crash leaves the old
// contents or the new, never half of them, and a failure removes the temporary.
// Depends on: POSIX file calls. Does not: log (the caller names the file in its line).
#pragma once
#include <filesystem>
#include <string>
#include <string_view>

namespace rw {

class AtomicFile {
 public:
  /// Replaces `file` with `bytes`; false with `error` ("sync: No space left on device")
  /// when it could not, the old file then untouched.
  static bool Write(const std::filesystem::path& file, std::string_view bytes, std::string& error);
};

}  // namespace rw
