/*
 * Runs the replacement as a fixed sequence of POSIX calls in which a failure up to the rename
 * leaves the target as it was, while a failure after it returns false with the new contents
 * already in place.
 */
#include "platform/storage/AtomicFile.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace rw {

bool AtomicFile::Write(const std::filesystem::path& file, std::string_view bytes, std::string& error) {
  std::filesystem::path tmp = file;
  tmp += ".tmp";
  int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
  if (fd < 0) {
    error = std::string("create ") + tmp.string() + ": " + std::strerror(errno);
    return false;
  }
  // Formats errno first, since close and unlink may change it.
  auto fail = [&](const char* step) {
    error = std::string(step) + ": " + std::strerror(errno);
    if (fd >= 0) ::close(fd);
    ::unlink(tmp.c_str());
    return false;
  };
  // A write may take fewer bytes than offered: of 10 bytes, a first return of 4 leaves 6 for the
  // next pass.
  for (size_t done = 0; done < bytes.size();) {
    ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n <= 0) {
      if (n < 0 && errno == EINTR) continue;
      if (n == 0) errno = EIO;
      return fail("write");
    }
    done += static_cast<size_t>(n);
  }
  if (::fsync(fd) != 0) return fail("sync");
  const int closed = ::close(fd);
  // Marks the descriptor as gone, so fail does not close it twice.
  fd = -1;
  if (closed != 0) return fail("close");
  if (::rename(tmp.c_str(), file.c_str()) != 0) return fail("rename");

  // A bare name like "a.txt" has no parent, so the current folder is synced.
  const std::filesystem::path folder = file.has_parent_path() ? file.parent_path() : ".";
  int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  // Some file systems cannot sync a folder (EINVAL); their renames are as durable as they get.
  if (dir < 0 || (::fsync(dir) != 0 && errno != EINVAL)) {
    error = std::string("sync the folder ") + folder.string() + ": " + std::strerror(errno) +
            " (the new contents are in place but may not survive a power cut)";
    if (dir >= 0) ::close(dir);
    return false;
  }
  ::close(dir);
  return true;
}

}  // namespace rw
