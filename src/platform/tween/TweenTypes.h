#pragma once

namespace rw {

// Restart jumps back to the start each loop; Yoyo plays every other loop backwards.
enum class LoopType { Restart, Yoyo };

// Fast turns each Euler axis the short way; FastBeyond360 uses the angles as given.
enum class RotateMode { Fast, FastBeyond360 };

}  // namespace rw
