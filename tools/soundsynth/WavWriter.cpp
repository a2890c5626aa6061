/*
 * Assembles the complete WAV image in memory, header first and then samples, and writes it in one
 * go, replacing an existing file.
 */
#include "WavWriter.h"

#include <fstream>
#include <string>

namespace soundsynth {

namespace {
// Emits the lowest byte first, as RIFF requires on any host: 0x1234 in two bytes becomes 34 12.
void Put(std::string& out, uint32_t v, int bytes) {
  for (int i = 0; i < bytes; ++i) out.push_back(static_cast<char>((v >> (8 * i)) & 0xff));
}
}  // namespace

bool WavWriter::Write(const std::filesystem::path& file, const std::vector<int16_t>& interleaved,
                      int channels, int rate) {
  const uint32_t dataBytes = static_cast<uint32_t>(interleaved.size() * 2);
  std::string out = "RIFF";
  // The size excludes the first eight bytes: 4 for WAVE, 24 for the format chunk, 8 for the data
  // header.
  Put(out, 36 + dataBytes, 4);
  out += "WAVEfmt ";
  Put(out, 16, 4);
  Put(out, 1, 2);  // PCM
  Put(out, channels, 2);
  Put(out, rate, 4);
  Put(out, rate * channels * 2, 4);
  Put(out, channels * 2, 2);
  Put(out, 16, 2);
  out += "data";
  Put(out, dataBytes, 4);
  for (int16_t s : interleaved) Put(out, static_cast<uint16_t>(s), 2);
  std::ofstream f(file, std::ios::binary | std::ios::trunc);
  f.write(out.data(), static_cast<std::streamsize>(out.size()));
  return static_cast<bool>(f);
}

}  // namespace soundsynth
