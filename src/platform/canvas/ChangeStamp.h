#pragma once
#include <cstdint>

namespace rw {

// A number that moves on whenever a canvas element changes what it draws. Stamps come
// from one counter, so an element made where a freed one lived never repeats its stamp,
// and a canvas compares the stamps it built from to know whether to build again.
inline uint64_t NextChangeStamp() {
  static uint64_t counter = 0;  // canvases are built on the main thread only
  return ++counter;
}

}  // namespace rw
