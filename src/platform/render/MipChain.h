// MipChain: the smaller levels of an RGBA8 image, each texel the level above sampled
// bilinearly at its centre (a 2x2 mean for even sizes), as a GL driver's own mipmap blit
// samples. Made on the CPU, by the image decoder's thread or at upload, rather than by
// glGenerateMipmap, which a software driver carries out by drawing and so first waits
// for every draw queued in the frame.
// Depends on: nothing. Does not: upload.
#pragma once
#include <cstdint>
#include <vector>

namespace rw {

class MipChain {
 public:
  // The next level of `src` (`w` x `h`) into `dst`, at half the size (at least 1).
  static void Halve(const std::vector<uint8_t>& src, int w, int h, std::vector<uint8_t>& dst);
  // Every level below `level0`, from half its size down to 1 x 1.
  static std::vector<std::vector<uint8_t>> Below(const std::vector<uint8_t>& level0, int w, int h);
};

}  // namespace rw
