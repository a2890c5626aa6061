/*
 * Appends one text line per storage event to a file whose descriptor is opened once and shared by
 * the whole process; while it is negative, Write does nothing.
 */
#include "platform/storage/PrefsTrace.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

namespace rw {

namespace {
int g_fd = -1;
}

void PrefsTrace::OpenFromEnvironment() {
  if (g_fd >= 0) return;
  const char* file = std::getenv("RUNWAY_PREFS_TRACE");
  if (!file || !*file) return;
  g_fd = ::open(file, O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
}

bool PrefsTrace::enabled() { return g_fd >= 0; }

void PrefsTrace::Write(std::string_view what, std::string_view key, std::string_view value) {
  if (g_fd < 0) return;
  std::string line;
  line.reserve(what.size() + key.size() + value.size() + 3);
  line.append(what).append(" ").append(key).append(" ");
  // A line break inside a value would split the record in two.
  for (char c : value) line += c == '\n' ? ' ' : c;
  line += '\n';
  // Not flushed to the device: the record only has to outlive the process.
  (void)!::write(g_fd, line.data(), line.size());
}

}  // namespace rw
