#pragma once
#include "Buffer.h"

namespace soundsynth {

// The runway music: eight bars at 120 beats a minute (16 s) of four-on-the-floor drums,
// an off-beat bass, chord stabs over a soft pad, a bell arpeggio in the first half and a
// lead melody in the second. Rendered into a looping buffer, so it loops seamlessly.
class MusicTrack {
 public:
  static Buffer Render();
};

}  // namespace soundsynth
