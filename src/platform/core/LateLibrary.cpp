#include "platform/core/LateLibrary.h"

#include <dlfcn.h>

#include <condition_variable>
#include <deque>
#include <thread>
#include <vector>

#include "platform/log/Log.h"

namespace rw {

namespace {

std::vector<LateLibrary*>& All() {
  static std::vector<LateLibrary*> all;
  return all;
}

// Preloads open one at a time, in the order asked, on one thread. An opening holds the
// loader's lock, which every thread being made waits for (glibc): with one opener, a
// preload asked for while another library opens makes no thread, and does not wait.
struct Opener {
  std::mutex mutex;
  std::condition_variable opened;
  std::deque<LateLibrary*> queue;
  LateLibrary* opening = nullptr;
  bool running = false;  // its thread is up, taking the queue in turn
};

// Never destroyed: its thread, detached, may still be ending when the statics go.
Opener& TheOpener() {
  static Opener* opener = new Opener;
  return *opener;
}

void RunOpener(Opener& o) {
  std::unique_lock lock(o.mutex);
  while (!o.queue.empty()) {
    o.opening = o.queue.front();
    o.queue.pop_front();
    lock.unlock();
    o.opening->Handle();
    lock.lock();
    o.opening = nullptr;
    o.opened.notify_all();
  }
  o.running = false;
}

}  // namespace

LateLibrary::LateLibrary(std::string file) : file_(std::move(file)) { All().push_back(this); }

void LateLibrary::OpenAll() {
  for (LateLibrary* lib : All()) lib->Handle();
}

LateLibrary::~LateLibrary() {
  std::erase(All(), this);
  Opener& o = TheOpener();
  std::unique_lock lock(o.mutex);
  std::erase(o.queue, this);
  o.opened.wait(lock, [&] { return o.opening != this; });
}

void LateLibrary::Preload() {
  std::call_once(preloaded_, [this] {
    Opener& o = TheOpener();
    std::lock_guard lock(o.mutex);
    o.queue.push_back(this);
    if (o.running) return;
    o.running = true;
    std::thread([&o] { RunOpener(o); }).detach();
  });
}

void* LateLibrary::Handle() {
  std::call_once(opened_, [this] {
    handle_ = dlopen(file_.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle_) {
      const char* why = dlerror();
      Log::Error("library " + file_ + " cannot be opened: " + (why ? why : "unknown reason"));
    }
    ready_.store(true, std::memory_order_release);
  });
  return handle_;
}

void* LateLibrary::Symbol(const char* name) {
  void* h = Handle();
  void* fn = h ? dlsym(h, name) : nullptr;
  if (h && !fn) Log::Error("library " + file_ + " has no function " + name);
  return fn;
}

}  // namespace rw
