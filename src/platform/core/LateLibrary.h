// LateLibrary: a shared library the game opens itself, by file name, rather than the
// system loader before main. The mixer and the HTTP client each pull in dozens of
// libraries (codecs, MIDI synthesis, TLS, Kerberos, LDAP) whose loading and symbol
// binding took half of the time to the first frame; opened on a thread of their own as
// the app starts, they are ready by the time the first sound or request needs them.
// Depends on: log. The library is never closed, so functions taken from it stay valid to
// the process's end (sounds are freed by static stores at exit).
#pragma once
#include <atomic>
#include <mutex>
#include <string>

namespace rw {

class LateLibrary {
 public:
  explicit LateLibrary(std::string file);
  ~LateLibrary();  // waits for an opening still running
  LateLibrary(const LateLibrary&) = delete;
  LateLibrary& operator=(const LateLibrary&) = delete;

  const std::string& file() const { return file_; }
  // Starts opening the library off the calling thread, after the libraries preloaded
  // before it; later calls do nothing. An opening holds up every thread being made
  // meanwhile, so preload once the threads the start needs are made.
  void Preload();
  // Whether the opening has ended (either way): Handle() then does not wait.
  bool ready() const { return ready_.load(std::memory_order_acquire); }
  // The opened library, waiting for a preload still running; null when it cannot be
  // opened (one error line names the file and the loader's reason).
  void* Handle();
  // The function `name`; null, with one error line naming it, when the library lacks it.
  void* Symbol(const char* name);

  // Opens every late library made so far, waiting for each. Tests count frames, not
  // milliseconds: they open the libraries up front so that no step count depends on
  // how long an opening takes.
  static void OpenAll();

  // Takes every named function into `fns` ({"Mix_Volume", &table.Volume}, ...): true
  // when the library opened and has them all.
  template <class... Fn>
  bool Bind(std::pair<const char*, Fn*>... fns) {
    if (!Handle()) return false;
    return (((*fns.second = reinterpret_cast<Fn>(Symbol(fns.first))) != nullptr) && ...);
  }

 private:
  std::string file_;
  std::once_flag opened_, preloaded_;
  void* handle_ = nullptr;
  std::atomic<bool> ready_{false};
};

}  // namespace rw
