#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "platform/render/ImageFile.h"
#include "platform/render/MipChain.h"
#include "platform/render/RenderBackend.h"
#include "platform/render/Texture2D.h"
#include "platform/render/TextureDecoder.h"
#include "platform/resources/AssetFile.h"
#include "support/TestWorld.h"

namespace rw::test {

namespace {

// A backend that draws, as far as the textures can tell: their pixels are decoded ahead.
class DrawingBackend : public NullBackend {
 public:
  bool isNull() const override { return false; }
};

// A PNG of `size` x `size` noisy pixels, slow enough to decode that the worker is still
// busy with the first ones when the last are asked for.
std::vector<uint8_t> NoisyPng(const std::filesystem::path& dir, int size, int seed) {
  ImagePixels img{size, size, std::vector<uint8_t>(static_cast<size_t>(size) * size * 4)};
  uint32_t x = 2463534242u + static_cast<uint32_t>(seed);
  for (uint8_t& b : img.rgba) {
    x ^= x << 13;
    x ^= x >> 17;
    x ^= x << 5;
    b = static_cast<uint8_t>(x);
  }
  const auto file = dir / ("noise" + std::to_string(seed) + ".png");
  EXPECT_TRUE(ImageFile::SavePng(file, img));
  return AssetFile::ReadBytes(file);
}

using TextureDecoderTest = TestWorld;

}  // namespace

// Queued together and taken in the reverse order (the last before the worker reaches
// them, the first after), every image is what decoding it in place gives, rows bottom
// first, with the levels MipChain makes of it; bytes that are no PNG give no pixels and
// say why.
TEST_F(TextureDecoderTest, ImagesDecodedAheadAreThoseDecodedInPlace) {
  std::vector<std::vector<uint8_t>> files;
  for (int i = 0; i < 12; ++i) files.push_back(NoisyPng(dataDir(), 64 + 32 * i, i));
  files.insert(files.begin() + 6, std::vector<uint8_t>{'n', 'o', 't', ' ', 'a', ' ', 'p', 'n', 'g'});
  std::vector<std::shared_ptr<TextureDecoder::Job>> jobs;
  for (const auto& f : files) jobs.push_back(TextureDecoder::Queue(f));
  for (size_t i = files.size(); i-- > 0;) {
    SCOPED_TRACE("image " + std::to_string(i));
    std::string error, inPlaceError;
    const TextureDecoder::Decoded ahead = jobs[i]->Take(&error);
    const ImagePixels top = ImageFile::Decode(files[i].data(), files[i].size(), &inPlaceError);
    EXPECT_EQ(ahead.image.width, top.width);
    EXPECT_EQ(ahead.image.height, top.height);
    EXPECT_EQ(error, inPlaceError);
    ASSERT_EQ(ahead.image.rgba.size(), top.rgba.size());
    EXPECT_EQ(ahead.image.rgba.empty(), i == 6);
    const size_t row = static_cast<size_t>(top.width) * 4;
    for (int y = 0; y < top.height; ++y)
      ASSERT_TRUE(std::equal(top.rgba.begin() + static_cast<std::ptrdiff_t>(y * row),
                             top.rgba.begin() + static_cast<std::ptrdiff_t>((y + 1) * row),
                             ahead.image.rgba.begin() + static_cast<std::ptrdiff_t>((top.height - 1 - y) * row)))
          << "row " << y;
    EXPECT_TRUE(ahead.mips == MipChain::Below(ahead.image.rgba, top.width, top.height));
    if (!top.rgba.empty()) EXPECT_EQ(ahead.mips.back().size(), 4u) << "down to 1 x 1";
  }
}

// Where a backend draws, a PNG texture decodes ahead and behaves as one decoded on first
// use: its size from the header at once, not opaque before its pixels are made, rows
// bottom first, and a body that does not decode shows the checks with one line. Textures
// dropped while still queued take nothing down with them.
TEST_F(TextureDecoderTest, ATextureDecodedAheadIsOneDecodedOnFirstUse) {
  DrawingBackend backend;
  RenderBackend::SetCurrent(&backend);
  ImagePixels img{3, 2, std::vector<uint8_t>(3 * 2 * 4, 255)};
  img.rgba[1] = img.rgba[2] = 0;  // top left red
  ASSERT_TRUE(ImageFile::SavePng(dataDir() / "good.png", img));
  const std::vector<uint8_t> bytes = AssetFile::ReadBytes(dataDir() / "good.png");
  std::ofstream(dataDir() / "headonly.png") << std::string(bytes.begin(), bytes.begin() + 33) << "garbage";

  for (int i = 0; i < 8; ++i) NoisyPng(dataDir(), 256, 100 + i);
  for (int i = 0; i < 8; ++i)  // made and dropped at once
    Texture2D::LoadPng(dataDir() / ("noise" + std::to_string(100 + i) + ".png"), "noise");

  auto good = Texture2D::LoadPng(dataDir() / "good.png", "UI/good");
  auto head = Texture2D::LoadPng(dataDir() / "headonly.png", "UI/headonly");
  EXPECT_EQ(good->width(), 3);
  EXPECT_EQ(good->height(), 2);
  EXPECT_FALSE(good->opaque()) << "asking does not wait for the pixels";
  EXPECT_EQ(good->GetPixel(0, 1), Color(1, 0, 0, 1));
  EXPECT_TRUE(good->opaque());
  EXPECT_FALSE(good->isPlaceholder());
  EXPECT_EQ(good->TakeMips().size(), 1u) << "below 3x2 only 1x1";
  EXPECT_TRUE(good->TakeMips().empty()) << "taken once";
  EXPECT_EQ(head->width(), 3);
  EXPECT_EQ(head->pixels().size(), 3u * 2 * 4);
  EXPECT_TRUE(head->isPlaceholder());
  EXPECT_TRUE(head->TakeMips().empty());
  EXPECT_EQ(log().Count(LogLevel::Error), 1);
  EXPECT_EQ(log().Count(LogLevel::Error, "UI/headonly"), 1);
  RenderBackend::SetCurrent(nullptr);
}

}  // namespace rw::test
