#pragma once
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

// Reads the primitives of a table file: int32 little-endian, and strings as a 7-bit
// varint byte length followed by UTF-8. Never reads past the end: the first read that
// does not fit fails, records why and where, and every later read fails too.
class TableReader {
 public:
  explicit TableReader(std::span<const uint8_t> bytes) : bytes_(bytes) {}

  bool ReadInt32(int32_t& out);
  bool ReadString(std::string& out);

  size_t offset() const { return pos_; }
  size_t remaining() const { return bytes_.size() - pos_; }
  bool failed() const { return failed_; }
  // Where and why reading stopped, for the loader's error line.
  size_t failOffset() const { return failOffset_; }
  const std::string& failReason() const { return failReason_; }

 private:
  bool Fail(size_t at, std::string reason);

  std::span<const uint8_t> bytes_;
  size_t pos_ = 0;
  bool failed_ = false;
  size_t failOffset_ = 0;
  std::string failReason_;
};
