// soundsynth: writes the game's sounds as WAV files.
//   soundsynth OUT_DIR    one <name>.wav per sound (16-bit stereo, 44.1 kHz)
// Everything is synthesised from fixed recipes, so the output is the same on every run.
#include <filesystem>
#include <iostream>

#include "SoundBook.h"
#include "WavWriter.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::cerr << "usage: soundsynth OUT_DIR\n";
    return 2;
  }
  const std::filesystem::path dir = argv[1];
  std::error_code ec;
  std::filesystem::create_directories(dir, ec);
  for (const auto& entry : soundsynth::SoundBook::All()) {
    const auto file = dir / (entry.name + ".wav");
    if (!soundsynth::WavWriter::Write(file, entry.render().Pcm(), 2, soundsynth::kRate)) {
      std::cerr << "soundsynth: cannot write " << file.string() << "\n";
      return 1;
    }
  }
  return 0;
}
