#pragma once
#include <cstdint>
#include <filesystem>
#include <vector>

namespace soundsynth {

// Writes 16-bit PCM RIFF/WAVE files.
class WavWriter {
 public:
  // False when the file cannot be written.
  static bool Write(const std::filesystem::path& file, const std::vector<int16_t>& interleaved,
                    int channels, int rate);
};

}  // namespace soundsynth
