/*
 * Keeps the display factory in a function-local static, so a static initialiser can register it in
 * whatever order modules initialise.
 */
#include "platform/app/AppDisplay.h"

namespace rw {

namespace {
AppDisplay::Factory& TheFactory() {
  static AppDisplay::Factory f;
  return f;
}
}  // namespace

bool AppDisplay::SetFactory(Factory factory) {
  TheFactory() = std::move(factory);
  return true;
}

const AppDisplay::Factory& AppDisplay::factory() { return TheFactory(); }

}  // namespace rw
