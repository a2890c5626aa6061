#include "platform/core/LateLibrary.h"

#include <dlfcn.h>

#include <vector>

#include "platform/log/Log.h"

namespace rw {

namespace {

std::vector<LateLibrary*>& All() {
  static std::vector<LateLibrary*> all;
  return all;
}

}  // namespace

LateLibrary::LateLibrary(std::string file) : file_(std::move(file)) { All().push_back(this); }

void LateLibrary::OpenAll() {
  for (LateLibrary* lib : All()) lib->Handle();
}

LateLibrary::~LateLibrary() {
  std::erase(All(), this);
  if (loader_.joinable()) loader_.join();
}

void LateLibrary::Preload() {
  std::call_once(preloaded_, [this] { loader_ = std::thread([this] { Handle(); }); });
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
