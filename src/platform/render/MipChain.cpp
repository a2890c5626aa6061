/*
 * Shrinks an RGBA8 image by repeated bilinear halving. Below feeds each finished level back into
 * Halve until both sides are 1, so a 4 x 1 image gives 2 x 1 and 1 x 1, and a 1 x 1 image gives no
 * levels. In Halve, dst must not be src, because it is resized before src is read.
 */
#include "platform/render/MipChain.h"

#include <algorithm>

namespace rw {

void MipChain::Halve(const std::vector<uint8_t>& src, int w, int h, std::vector<uint8_t>& dst) {
  const int nw = std::max(1, w / 2), nh = std::max(1, h / 2);
  dst.resize(static_cast<size_t>(nw) * nh * 4);
  auto tap = [](float at, int size, int& i0, int& i1) {
    const float f = std::clamp(at, 0.0f, static_cast<float>(size - 1));
    i0 = static_cast<int>(f);
    i1 = std::min(i0 + 1, size - 1);
    return f - static_cast<float>(i0);
  };
  for (int y = 0; y < nh; ++y) {
    int y0, y1;
    // Maps the texel centre back to source rows: with h = 4 and nh = 2, y = 0 gives 0.5, an equal
    // blend of rows 0 and 1.
    const float fy = tap((static_cast<float>(y) + 0.5f) * static_cast<float>(h) / static_cast<float>(nh) - 0.5f, h, y0, y1);
    for (int x = 0; x < nw; ++x) {
      int x0, x1;
      const float fx = tap((static_cast<float>(x) + 0.5f) * static_cast<float>(w) / static_cast<float>(nw) - 0.5f, w, x0, x1);
      auto at = [&](int px, int py, int c) { return static_cast<float>(src[(static_cast<size_t>(py) * w + px) * 4 + c]); };
      for (int c = 0; c < 4; ++c) {
        const float top = at(x0, y0, c) + (at(x1, y0, c) - at(x0, y0, c)) * fx;
        const float bottom = at(x0, y1, c) + (at(x1, y1, c) - at(x0, y1, c)) * fx;
        // Adding 0.5 makes the cast round to nearest instead of truncating.
        dst[(static_cast<size_t>(y) * nw + x) * 4 + c] = static_cast<uint8_t>(top + (bottom - top) * fy + 0.5f);
      }
    }
  }
}

std::vector<std::vector<uint8_t>> MipChain::Below(const std::vector<uint8_t>& level0, int w, int h) {
  std::vector<std::vector<uint8_t>> levels;
  while (w > 1 || h > 1) {
    std::vector<uint8_t> next;
    Halve(levels.empty() ? level0 : levels.back(), w, h, next);
    levels.push_back(std::move(next));
    w = std::max(1, w / 2);
    h = std::max(1, h / 2);
  }
  return levels;
}

}  // namespace rw
