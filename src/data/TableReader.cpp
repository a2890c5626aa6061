/*
 * Decodes table bytes through one cursor, pos_, that moves forward only. Each read checks what is
 * left before it touches the data, and reports trouble through Fail, whose false result it passes
 * on. After a failure the cursor is no longer used.
 */
#include "data/TableReader.h"

bool TableReader::Fail(size_t at, std::string reason) {
  // Only the first failure is stored, so the reported offset and reason name the cause.
  if (!failed_) {
    failed_ = true;
    failOffset_ = at;
    failReason_ = std::move(reason);
  }
  return false;
}

bool TableReader::ReadInt32(int32_t& out) {
  if (failed_) return false;
  if (remaining() < 4) return Fail(pos_, "int32 needs 4 bytes, " + std::to_string(remaining()) + " left");
  const uint8_t* p = bytes_.data() + pos_;
  out = static_cast<int32_t>(static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 |
                             static_cast<uint32_t>(p[2]) << 16 | static_cast<uint32_t>(p[3]) << 24);
  pos_ += 4;
  return true;
}

bool TableReader::ReadString(std::string& out) {
  if (failed_) return false;
  const size_t start = pos_;
  uint32_t length = 0;
  // Low 7 bits come first, and a set top bit means another byte follows: 0xAC 0x02 gives 44 + (2
  // << 7) = 300.
  for (int i = 0;; ++i) {
    if (pos_ >= bytes_.size()) return Fail(start, "string length cut off by the end of the file");
    uint8_t b = bytes_[pos_++];
    // At most 5 bytes, the fifth carrying only the top 4 bits of a 32-bit length.
    if (i == 4 && (b & 0xF0)) return Fail(start, "string length runs over 5 bytes or 32 bits");
    length |= static_cast<uint32_t>(b & 0x7F) << (7 * i);
    if (!(b & 0x80)) break;
  }
  if (length > 0x7FFFFFFFu) return Fail(start, "string length is negative");
  // Checked before assign, so a corrupt length can neither read past the end nor allocate a huge
  // string.
  if (length > remaining()) {
    return Fail(start, "string of " + std::to_string(length) + " bytes runs past the end (" +
                           std::to_string(remaining()) + " left)");
  }
  out.assign(reinterpret_cast<const char*>(bytes_.data() + pos_), length);
  pos_ += length;
  return true;
}
