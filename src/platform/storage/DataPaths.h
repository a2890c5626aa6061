#pragma once
#include <filesystem>

namespace rw {

// The two data folders: the packaged read-only one (assets) and the writable one (saves).
class DataPaths {
 public:
  // By default the installed folder beside the executable (PREFIX/share/runway/assets for
  // PREFIX/bin/runway), else the build's asset folder; `--assets` sets another.
  static std::filesystem::path PackagedDir();
  static void SetPackagedDir(std::filesystem::path dir);

  // `$XDG_DATA_HOME/runway`, else `~/.local/share/runway`; created on demand.
  static std::filesystem::path WritableDir();
  static void SetWritableDir(std::filesystem::path dir);
};

}  // namespace rw
