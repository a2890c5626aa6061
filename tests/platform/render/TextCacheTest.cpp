/*
 * Checks that text images are cached by their text and settings, that layout measurements match
 * the images, and that idle entries can be trimmed. The fixture points the font directory at the
 * build's own assets and empties the cache before each test, because fonts folder and cache are
 * shared static state that would carry over from the test before.
 */
#include "platform/render/Font.h"
#include "platform/render/TextCache.h"
#include "support/TestWorld.h"

namespace rw::test {

namespace {

class TextCacheTest : public TestWorld {
 protected:
  void SetUp() override {
    TestWorld::SetUp();
    Font::SetFontsDir(std::filesystem::path(RW_BUILD_DIR) / "assets/Fonts");
    TextCache::Clear();
  }
  void TearDown() override {
    Font::SetFontsDir({});
    TestWorld::TearDown();
  }
  TextSettings Settings(int px, float wrap = 0) {
    TextSettings s;
    s.font = Font::Default();
    s.pixelSize = px;
    s.wrapWidth = wrap;
    return s;
  }
};

}  // namespace

TEST_F(TextCacheTest, UnchangedTextIsNotRasterisedAgainButAnyChangeIs) {
  int before = TextCache::rasterizations();
  auto a = TextCache::Get("LEVEL 12", Settings(32));
  for (int i = 0; i < 100; ++i) EXPECT_EQ(TextCache::Get("LEVEL 12", Settings(32)), a);
  // The counter is read as a difference, so the result does not depend on what ran before. 101
  // requests give one rasterisation.
  EXPECT_EQ(TextCache::rasterizations() - before, 1);
  TextCache::Get("LEVEL 13", Settings(32));
  TextCache::Get("LEVEL 12", Settings(40));
  TextCache::Get("LEVEL 12", Settings(32, 60));
  // Three more on top of the first: another text, another pixel size and another wrap width each
  // miss the cache.
  EXPECT_EQ(TextCache::rasterizations() - before, 4);
}

TEST_F(TextCacheTest, WrappingMeasuresAndDropsIdleEntries) {
  TextSize one = TextCache::Measure("coins coins", Settings(32));
  // At 0.7 of the one-line width a single "coins" fits but both do not, so the line breaks at the
  // space and the height nearly doubles.
  TextSize wrapped = TextCache::Measure("coins coins", Settings(32, one.width * 0.7f));
  EXPECT_LT(wrapped.width, one.width);
  EXPECT_GT(wrapped.height, one.height * 1.5f);
  auto cjk = TextCache::Measure("关卡关卡关卡", Settings(32, 70));
  EXPECT_LE(cjk.width, 70) << "CJK text breaks between characters";
  EXPECT_EQ(TextCache::Measure("", Settings(32)).width, 0);

  { auto idle = TextCache::Get("gone soon", Settings(20)); }
  // The image above lost its last outside owner when its block closed, while this one stays owned,
  // so trimming drops exactly one entry.
  auto held = TextCache::Get("kept", Settings(20));
  int entries = TextCache::entries();
  for (int i = 0; i < 6; ++i) TextCache::Trim(4);
  EXPECT_EQ(TextCache::entries(), entries - 1);
  EXPECT_EQ(TextCache::Get("kept", Settings(20)), held);
}

TEST_F(TextCacheTest, AnImageHasItsLayoutSizeAndDrawsItsGlyphsWhenFirstRead) {
  for (const char* text : {"LEVEL 12", "coins coins coins", "关卡 12\nline two"}) {
    const TextSettings s = Settings(28, 120);
    const TextSize size = TextCache::Measure(text, s);
    auto img = TextCache::Get(text, s);
    ASSERT_TRUE(img->texture) << text;
    EXPECT_EQ(img->width, static_cast<int>(size.width)) << text;
    EXPECT_EQ(img->height, static_cast<int>(size.height)) << text;
    EXPECT_EQ(img->texture->width(), img->width) << text;
    EXPECT_EQ(img->texture->height(), img->height) << text;
    const std::vector<uint8_t>& px = img->texture->pixels();
    ASSERT_EQ(px.size(), static_cast<size_t>(img->width) * img->height * 4) << text;
    int covered = 0;
    // Four bytes a pixel, starting at byte 3, reads the alpha channel.
    for (size_t i = 3; i < px.size(); i += 4) covered += px[i] > 128;
    EXPECT_GT(covered, img->width) << text << ": glyphs drawn";
    // Drawn once: a fresh image of the same text draws the same pixels.
    TextCache::Clear();
    // img still owns the texture that px refers to, so px stays valid after the cache is cleared.
    EXPECT_EQ(TextCache::Get(text, s)->texture->pixels(), px) << text;
  }
  EXPECT_FALSE(TextCache::Get("", Settings(28))->texture);
}

}  // namespace rw::test
