#pragma once
#include <filesystem>

namespace rw {

// The two data folders: the packaged read-only one (assets) and the writable one (saves).
class DataPaths {
 public:
  // The build's asset folder by default; `--assets` sets another.
  static std::filesystem::path PackagedDir();
  static void SetPackagedDir(std::filesystem::path dir);

  // `$XDG_DATA_HOME/runway`, else `~/.local/share/runway`; created on demand.
  static std::filesystem::path WritableDir();
  static void SetWritableDir(std::filesystem::path dir);
};

}  // namespace rw
