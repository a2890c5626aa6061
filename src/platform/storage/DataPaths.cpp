/*
 * Picks each data folder on first use and keeps it in a namespace-level path, where empty means
 * not chosen yet, so a setter called earlier bypasses the default search.
 */
#include "platform/storage/DataPaths.h"

#include <cstdlib>
#include <system_error>

#include "platform/log/Log.h"

namespace fs = std::filesystem;

namespace rw {

namespace {
fs::path g_packaged;
fs::path g_writable;

fs::path DefaultPackaged() {
  std::error_code ec;
  const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
  if (!ec) {
    // Folds any ".." by text alone, without reading the disk.
    fs::path installed = (exe.parent_path() / RW_INSTALLED_ASSETS_FROM_BIN).lexically_normal();
    if (fs::is_directory(installed, ec)) return installed;
  }
  if (fs::is_directory(RW_BUILD_ASSETS_DIR, ec)) return RW_BUILD_ASSETS_DIR;
  // The last resort is returned without checking that it exists.
  return RW_SOURCE_ASSETS_DIR;
}

fs::path DefaultWritable() {
  // An empty variable counts as unset; otherwise the result would be the relative path "runway".
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return fs::path(xdg) / "runway";
  if (const char* home = std::getenv("HOME"); home && *home)
    return fs::path(home) / ".local" / "share" / "runway";
  return fs::temp_directory_path() / "runway";
}
}  // namespace

fs::path DataPaths::PackagedDir() {
  if (g_packaged.empty()) g_packaged = DefaultPackaged();
  return g_packaged;
}

void DataPaths::SetPackagedDir(fs::path dir) { g_packaged = std::move(dir); }

fs::path DataPaths::WritableDir() {
  if (g_writable.empty()) g_writable = DefaultWritable();
  std::error_code ec;
  // Checked on every call, so a folder removed during the run is created again.
  if (!fs::is_directory(g_writable, ec)) {
    fs::create_directories(g_writable, ec);
    if (ec) Log::Error("cannot create the data folder " + g_writable.string() + ": " + ec.message());
  }
  return g_writable;
}

void DataPaths::SetWritableDir(fs::path dir) { g_writable = std::move(dir); }

}  // namespace rw
