#pragma once
#include <string>
#include <vector>

#include "Buffer.h"

namespace soundsynth {

// Every sound the game ships, by file name (the MusicData `Name`, without extension).
class SoundBook {
 public:
  struct Entry {
    std::string name;
    Buffer (*render)();
  };
  static const std::vector<Entry>& All();
};

}  // namespace soundsynth
