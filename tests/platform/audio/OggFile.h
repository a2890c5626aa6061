#pragma once
#include <filesystem>

namespace rw::test {

// Encodes `seconds` of a mono sine tone at `rate` Hz into an Ogg Vorbis file (libvorbisenc).
bool WriteOggTone(const std::filesystem::path& file, int rate, float seconds);

}  // namespace rw::test
