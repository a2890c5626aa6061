#pragma once
// What the fuzz targets share: a quiet log, one world for the whole run, and a scratch
// folder that stands in for the writable data folder. Used by every target in fuzz/;
// knows nothing about the formats themselves.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

namespace rw {
class World;
}

namespace fuzz {

// Sets everything up on the first call: console log off, the writable data folder a
// fresh temporary folder, an in-memory key-value store, one world.
rw::World& Start();
// The writable data folder of this run.
const std::filesystem::path& ScratchDir();
// Replaces `file` with the bytes.
void WriteFile(const std::filesystem::path& file, const uint8_t* data, size_t size);
std::string_view Text(const uint8_t* data, size_t size);

}  // namespace fuzz
