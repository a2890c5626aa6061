// Serves a mount point by repeating each request from the kernel on the backing folder and handing
// back the result or minus errno. The constructor mounts and starts one thread running the FUSE
// loop; that thread calls the free functions here, which reach the object through the FUSE
// context. Callbacks that would change something ask Refuse() first and answer EROFS while the
// switch is on; reading, listing and closing carry on. What open or opendir returned travels in
// fi->fh until the matching release. The destructor takes things down in order: unmount, join the
// thread, destroy the handle.
#define FUSE_USE_VERSION 31
#include "durability/PassthroughFs.h"

#include <dirent.h>
#include <fcntl.h>
#include <fuse.h>
#include <fuse_lowlevel.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace fs = std::filesystem;

namespace durability {

namespace {

// Works only inside a callback, where the FUSE context is set; private_data is the `this` that the
// constructor gave to fuse_new.
PassthroughFs& Self() { return *static_cast<PassthroughFs*>(fuse_get_context()->private_data); }

// FUSE paths begin with a slash, so they are appended as text: "/tmp/t/disk" and "/prefs.sqlite"
// give "/tmp/t/disk/prefs.sqlite". Joining with the path operator / would drop the backing folder,
// since the right side is absolute.
std::string Real(const char* path) { return (Self().backing().string() + path); }

// A system call's result as FUSE wants it: 0 or more, or minus errno.
int Result(long r) { return r < 0 ? -errno : static_cast<int>(r); }

void* Init(fuse_conn_info* conn, fuse_config* cfg) {
  // Nothing else changes the backing files while mounted, so the kernel may keep file
  // pages across opens; the database's shared-memory index lives in those pages, and
  // dropping them while the disk refuses to take them back would lose it.
  cfg->kernel_cache = 1;
  conn->want &= ~FUSE_CAP_AUTO_INVAL_DATA;
  // Open files are served by descriptor, so a file removed while open needs no path.
  cfg->hard_remove = 1;
  cfg->nullpath_ok = 1;
  // What init returns replaces private_data, so the same pointer goes back; returning null would
  // break Self() in later callbacks.
  return fuse_get_context()->private_data;
}

int GetAttr(const char* path, struct stat* st, fuse_file_info* fi) {
  // With nullpath_ok the path may be null for an open file, so the descriptor is tried first and
  // Real() runs only without one. lstat describes a link itself, not its target.
  return Result(fi ? fstat(static_cast<int>(fi->fh), st) : lstat(Real(path).c_str(), st));
}

int Access(const char* path, int mask) {
  // The mask is tested first, so a question about reading is neither refused nor counted.
  if ((mask & W_OK) && Self().Refuse()) return -EROFS;
  return Result(access(Real(path).c_str(), mask));
}

int OpenDir(const char* path, fuse_file_info* fi) {
  DIR* d = opendir(Real(path).c_str());
  if (!d) return -errno;
  fi->fh = reinterpret_cast<uint64_t>(d);
  return 0;
}

int ReadDir(const char*, void* buf, fuse_fill_dir_t fill, off_t, fuse_file_info* fi, fuse_readdir_flags) {
  DIR* d = reinterpret_cast<DIR*>(fi->fh);
  // The offset is ignored and the whole listing given each time, so a handle that is read again
  // must start from the top.
  rewinddir(d);
  while (dirent* e = readdir(d)) {
    struct stat st {};
    st.st_ino = e->d_ino;
    // DTTOIF shifts the entry type into the file-type bits of a mode: DT_DIR, 4, becomes octal
    // 040000.
    st.st_mode = static_cast<mode_t>(DTTOIF(e->d_type));
    if (fill(buf, e->d_name, &st, 0, static_cast<fuse_fill_dir_flags>(0))) break;
  }
  return 0;
}

int ReleaseDir(const char*, fuse_file_info* fi) { return Result(closedir(reinterpret_cast<DIR*>(fi->fh))); }

int Open(const char* path, fuse_file_info* fi) {
  // O_TRUNC counts as a change even with read-only access, because it empties the file.
  if (((fi->flags & O_ACCMODE) != O_RDONLY || (fi->flags & O_TRUNC)) && Self().Refuse()) return -EROFS;
  const int fd = open(Real(path).c_str(), fi->flags);
  if (fd < 0) return -errno;
  fi->fh = static_cast<uint64_t>(fd);
  return 0;
}

int Create(const char* path, mode_t mode, fuse_file_info* fi) {
  if (Self().Refuse()) return -EROFS;
  const int fd = open(Real(path).c_str(), fi->flags | O_CREAT, mode);
  if (fd < 0) return -errno;
  fi->fh = static_cast<uint64_t>(fd);
  return 0;
}

int Read(const char*, char* buf, size_t size, off_t off, fuse_file_info* fi) {
  return Result(pread(static_cast<int>(fi->fh), buf, size, off));
}

int Write(const char*, const char* buf, size_t size, off_t off, fuse_file_info* fi) {
  // Asked on each write, so a file opened before the switch fails from then on; a write already
  // past this check still completes.
  if (Self().Refuse()) return -EROFS;
  return Result(pwrite(static_cast<int>(fi->fh), buf, size, off));
}

// Never refused: files must still close while the disk is read-only, or their descriptors would
// leak.
int Release(const char*, fuse_file_info* fi) { return Result(close(static_cast<int>(fi->fh))); }

int Fsync(const char*, int dataOnly, fuse_file_info* fi) {
  // Refused even when the earlier writes got through, so a caller cannot take them as durable.
  if (Self().Refuse()) return -EROFS;
  const int fd = static_cast<int>(fi->fh);
  return Result(dataOnly ? fdatasync(fd) : fsync(fd));
}

int FsyncDir(const char*, int, fuse_file_info* fi) {
  if (Self().Refuse()) return -EROFS;
  return Result(fsync(dirfd(reinterpret_cast<DIR*>(fi->fh))));
}

int Truncate(const char* path, off_t size, fuse_file_info* fi) {
  if (Self().Refuse()) return -EROFS;
  return Result(fi ? ftruncate(static_cast<int>(fi->fh), size) : truncate(Real(path).c_str(), size));
}

int Fallocate(const char*, int mode, off_t off, off_t len, fuse_file_info* fi) {
  if (Self().Refuse()) return -EROFS;
  return Result(fallocate(static_cast<int>(fi->fh), mode, off, len));
}

int Mkdir(const char* path, mode_t mode) {
  if (Self().Refuse()) return -EROFS;
  return Result(mkdir(Real(path).c_str(), mode));
}

int Unlink(const char* path) {
  if (Self().Refuse()) return -EROFS;
  return Result(unlink(Real(path).c_str()));
}

int Rmdir(const char* path) {
  if (Self().Refuse()) return -EROFS;
  return Result(rmdir(Real(path).c_str()));
}

int Rename(const char* from, const char* to, unsigned int flags) {
  if (Self().Refuse()) return -EROFS;
  // Plain rename cannot honour flags such as no-replace or exchange, so those requests are turned
  // down.
  if (flags) return -EINVAL;
  return Result(rename(Real(from).c_str(), Real(to).c_str()));
}

int Chmod(const char* path, mode_t mode, fuse_file_info* fi) {
  if (Self().Refuse()) return -EROFS;
  return Result(fi ? fchmod(static_cast<int>(fi->fh), mode) : chmod(Real(path).c_str(), mode));
}

int Chown(const char* path, uid_t uid, gid_t gid, fuse_file_info* fi) {
  if (Self().Refuse()) return -EROFS;
  return Result(fi ? fchown(static_cast<int>(fi->fh), uid, gid) : lchown(Real(path).c_str(), uid, gid));
}

int Utimens(const char* path, const timespec tv[2], fuse_file_info* fi) {
  if (Self().Refuse()) return -EROFS;
  return Result(fi ? futimens(static_cast<int>(fi->fh), tv) : utimensat(AT_FDCWD, Real(path).c_str(), tv, 0));
}

int StatFs(const char* path, struct statvfs* st) { return Result(statvfs(Real(path).c_str(), st)); }

fuse_operations Operations() {
  // Zeroed first, so callbacks not set below are null, which libfuse takes as not provided.
  fuse_operations ops{};
  ops.init = Init;
  ops.getattr = GetAttr;
  ops.access = Access;
  ops.opendir = OpenDir;
  ops.readdir = ReadDir;
  ops.releasedir = ReleaseDir;
  ops.open = Open;
  ops.create = Create;
  ops.read = Read;
  ops.write = Write;
  ops.release = Release;
  ops.fsync = Fsync;
  ops.fsyncdir = FsyncDir;
  ops.truncate = Truncate;
  ops.fallocate = Fallocate;
  ops.mkdir = Mkdir;
  ops.unlink = Unlink;
  ops.rmdir = Rmdir;
  ops.rename = Rename;
  ops.chmod = Chmod;
  ops.chown = Chown;
  ops.utimens = Utimens;
  ops.statfs = StatFs;
  return ops;
}

}  // namespace

// Does not throw when mounting fails: it sets error_ and returns, and fuse_ and mounted_ tell the
// destructor how far it got.
PassthroughFs::PassthroughFs(fs::path backing, fs::path mountPoint)
    : backing_(std::move(backing)), mountPoint_(std::move(mountPoint)) {
  if (access("/dev/fuse", R_OK | W_OK) != 0) {
    error_ = std::string("/dev/fuse cannot be opened (") + std::strerror(errno) + ")";
    return;
  }
  std::error_code ec;
  fs::create_directories(backing_, ec);
  fs::create_directories(mountPoint_, ec);
  char name[] = "runway-test";
  char* argv[] = {name, nullptr};
  fuse_args args = FUSE_ARGS_INIT(1, argv);
  const fuse_operations ops = Operations();
  fuse_ = fuse_new(&args, &ops, sizeof ops, this);
  fuse_opt_free_args(&args);
  if (!fuse_) {
    error_ = "fuse_new failed";
    return;
  }
  if (fuse_mount(fuse_, mountPoint_.c_str()) != 0) {
    error_ = "cannot mount a FUSE file system at " + mountPoint_.string() +
             " (mounting needs root, or fusermount3 from the fuse3 package)";
    return;
  }
  mounted_ = true;
  // The game is started with fork and exec; it must not hold the connection open.
  const int fd = fuse_session_fd(fuse_get_session(fuse_));
  fcntl(fd, F_SETFD, fcntl(fd, F_GETFD) | FD_CLOEXEC);
  // Started last, when the members the loop relies on are set; requests arriving earlier wait in
  // the kernel.
  loop_ = std::thread([this] { fuse_loop(fuse_); });
}

PassthroughFs::~PassthroughFs() {
  // Detaching the mount ends the connection, and with it the loop; libfuse's unmount
  // would close the device under the loop's feet, so it only runs after it (or when
  // only fusermount3 may unmount).
  if (mounted_ && umount2(mountPoint_.c_str(), MNT_DETACH) != 0) {
    fuse_unmount(fuse_);
    // Already unmounted here, so the call after the join must not repeat it.
    mounted_ = false;
  }
  // The loop uses fuse_, so it must end before the handle is destroyed. After a failed constructor
  // there is no thread to join.
  if (loop_.joinable()) loop_.join();
  if (mounted_) fuse_unmount(fuse_);
  if (fuse_) fuse_destroy(fuse_);
}

}  // namespace durability
