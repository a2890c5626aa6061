#pragma once
// A FUSE file system that mirrors a backing folder at a mount point, served by a thread
// of the test process, which can turn it read-only and back at any moment: while
// read-only every open for writing, create, write, rename, unlink, truncate and sync is
// answered EROFS, as a disk that has remounted itself read-only after an error does,
// while reads go on. Files already open stay open; their writes fail.
// Depends on libfuse 3 and on root (or fusermount3) with /dev/fuse. Does not: locks
// (the kernel keeps them for the mount), extended attributes, links.
#include <atomic>
#include <filesystem>
#include <string>
#include <thread>

struct fuse;

namespace durability {

class PassthroughFs {
 public:
  PassthroughFs(std::filesystem::path backing, std::filesystem::path mountPoint);
  // Unmounts; whatever still has files open there must have ended first.
  ~PassthroughFs();
  PassthroughFs(const PassthroughFs&) = delete;
  PassthroughFs& operator=(const PassthroughFs&) = delete;

  // Empty once mounted; else why it could not be (no /dev/fuse, no right to mount).
  const std::string& error() const { return error_; }
  void SetReadOnly(bool on) { readOnly_ = on; }
  bool readOnly() const { return readOnly_; }
  // Requests refused with EROFS so far.
  long refused() const { return refused_; }

  // Used by the file system's callbacks.
  const std::filesystem::path& backing() const { return backing_; }
  // True (and counted) when a change must be refused now.
  bool Refuse() {
    if (!readOnly_) return false;
    ++refused_;
    return true;
  }

 private:
  std::filesystem::path backing_, mountPoint_;
  std::string error_;
  std::atomic<bool> readOnly_{false};
  std::atomic<long> refused_{0};
  struct fuse* fuse_ = nullptr;
  bool mounted_ = false;
  std::thread loop_;
};

}  // namespace durability
