/*
 * Keeps the binding in one mutex-guarded shared pointer, so a caller of Get still owns its binding
 * after Install replaces it.
 */
#include "ads/ios/QXiOSNative.h"

#include <mutex>

namespace {
std::mutex gMutex;
std::shared_ptr<QXiOSNative> gNative;
}  // namespace

void QXiOSNative::Install(std::shared_ptr<QXiOSNative> native) {
  std::lock_guard lock(gMutex);
  gNative = std::move(native);
}

std::shared_ptr<QXiOSNative> QXiOSNative::Get() {
  std::lock_guard lock(gMutex);
  return gNative;
}
