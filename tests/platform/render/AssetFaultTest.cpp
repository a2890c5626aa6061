/*
 * Feeds broken images, materials, sprite settings and font aliases to the resource loader and
 * checks that a usable object still comes back while the log names the culprit a fixed number of
 * times. The fixture points the packaged folder at the test's own data folder, fills it with
 * faulty files, and drops loaded assets before and after. A test may write more files, then loads
 * by resource name and reads the result. Log counts add up across loads, so tests clear the log
 * wherever a fresh count is needed.
 */
#include <fstream>
#include <tuple>

#include "platform/render/Font.h"
#include "platform/render/ImageFile.h"
#include "platform/render/Material.h"
#include "platform/render/Sprite.h"
#include "platform/render/TextCache.h"
#include "platform/render/Texture2D.h"
#include "platform/resources/AssetFile.h"
#include "platform/resources/Resources.h"
#include "platform/storage/DataPaths.h"
#include "support/TestWorld.h"

namespace rw::test {

namespace {

// A packaged folder of its own with a few broken assets.
class AssetFaults : public TestWorld {
 protected:
  // The old packaged folder is read before it is replaced, because TearDown has to put it back.
  // Assets already loaded are dropped too, or a name used under another folder could be answered
  // from memory.
  void SetUp() override {
    TestWorld::SetUp();
    previous_ = DataPaths::PackagedDir();
    DataPaths::SetPackagedDir(dataDir());
    Resources::UnloadAll();
    std::filesystem::create_directories(dataDir() / "Resources/UI");
    std::filesystem::create_directories(dataDir() / "Resources/Fonts");
    std::filesystem::create_directories(dataDir() / "Fonts");
    Write("Resources/UI/broken.png", "this is not a png");
    Write("Resources/Fonts/Bad.font.json", R"({"faces": ["NoSuchFace.ttf"]})");
    Write("Resources/Fonts/Garbled.font.json", "{ nope");
    // 1e999 is beyond the range of a double (about 1.8e308), while the face named here is a real
    // one, so the size is the only fault.
    Write("Resources/Fonts/Overflowing.font.json", R"({"faces": ["LiberationSans-Regular.ttf"], "size": 1e999})");
    Write("Resources/Skin.mat.json", R"({"shader": "Lit", "textures": {"_MainTex": "UI/missing"},
                                         "floats": {"_Glossiness": "shiny"}})");
    // Fonts come from the build's assets, not from the test's folder, so
    // LiberationSans-Regular.ttf can be found there.
    Font::SetFontsDir(std::filesystem::path(RW_BUILD_DIR) / "assets/Fonts");
  }
  void TearDown() override {
    Resources::UnloadAll();
    DataPaths::SetPackagedDir(previous_);
    Font::SetFontsDir({});
    TestWorld::TearDown();
  }
  // The temporary stream closes at the end of the statement, so the text is on disk before the
  // next line loads it. A stream makes no folders: the parent of `rel` has to exist already.
  void Write(const std::string& rel, const std::string& text) { std::ofstream(dataDir() / rel) << text; }
  std::filesystem::path previous_;
};

}  // namespace

TEST_F(AssetFaults, CorruptPngShowsTheMagentaPlaceholderWithOneLineNamingIt) {
  auto tex = Resources::Load<Texture2D>("UI/broken");
  ASSERT_TRUE(tex);
  EXPECT_TRUE(tex->isPlaceholder());
  for (int y = 0; y < tex->height(); ++y)
    for (int x = 0; x < tex->width(); ++x) {
      Color c = tex->GetPixel(x, y);
      // Accepts a bright and a darker magenta alike: red and blue equal and above half, no green.
      EXPECT_TRUE(c.r > 0.5f && c.b == c.r && c.g == 0) << "magenta checks at " << x << "," << y;
    }
  // The total and the named count are both 1, so the only error is the one that names the file.
  EXPECT_EQ(log().Count(LogLevel::Error), 1);
  EXPECT_EQ(log().Count(LogLevel::Error, "UI/broken"), 1);

  // Cleared so that the sprite's load is counted apart from the texture's; it reports the file
  // again, once.
  log().Clear();
  auto sprite = Resources::Load<Sprite>("UI/broken");
  ASSERT_TRUE(sprite);
  EXPECT_TRUE(sprite->texture->isPlaceholder());
  EXPECT_EQ(log().Count(LogLevel::Error, "UI/broken"), 1);
}

// The size comes from the header at load; the body is decoded when the pixels are first
// wanted (a headless run never wants them).
TEST_F(AssetFaults, APngIsDecodedOnFirstUseAndABodyThatDoesNotDecodeShowsTheChecksThen) {
  ImagePixels img{3, 2, std::vector<uint8_t>(3 * 2 * 4, 0)};
  img.rgba[0] = 255;  // top left red, opaque
  img.rgba[3] = 255;
  ASSERT_TRUE(ImageFile::SavePng(dataDir() / "Resources/UI/good.png", img));
  std::vector<uint8_t> bytes = AssetFile::ReadBytes(dataDir() / "Resources/UI/good.png");
  // The file has to reach past the 33 bytes kept below, or the cut would remove nothing.
  ASSERT_GT(bytes.size(), 41u);
  std::string cut(bytes.begin(), bytes.begin() + 33);  // signature and header, then no image data
  Write("Resources/UI/headonly.png", cut + "garbage where the image data should be");

  auto good = Resources::Load<Texture2D>("UI/good");
  ASSERT_TRUE(good);
  EXPECT_EQ(good->width(), 3);
  EXPECT_EQ(good->height(), 2);
  EXPECT_FALSE(good->isPlaceholder());
  // Row 0 of `img` is the top one, while GetPixel counts y from the bottom, so in an image 2 high
  // the top left pixel is (0, 1).
  EXPECT_EQ(good->GetPixel(0, 1), Color(1, 0, 0, 1)) << "rows bottom first";
  EXPECT_EQ(good->pixels().size(), 3u * 2 * 4);

  auto head = Resources::Load<Texture2D>("UI/headonly");
  ASSERT_TRUE(head);
  EXPECT_EQ(head->width(), 3);
  EXPECT_EQ(log().Count(LogLevel::Error), 0) << "nothing decoded yet";
  // This call triggers the decoding, which fails. The checks still fill 3 * 2 * 4 = 24 bytes, so
  // code that indexes by the width and height read earlier stays in bounds.
  EXPECT_EQ(head->pixels().size(), 3u * 2 * 4) << "the size the header promised";
  EXPECT_TRUE(head->isPlaceholder());
  Color c = head->GetPixel(0, 0);
  EXPECT_TRUE(c.r > 0.5f && c.b == c.r && c.g == 0) << "magenta checks";
  // Asking again after the failure must not log again: the count below covers both pixels() calls
  // and the GetPixel between them.
  head->pixels();
  EXPECT_EQ(log().Count(LogLevel::Error), 1);
  EXPECT_EQ(log().Count(LogLevel::Error, "UI/headonly"), 1);
}

TEST_F(AssetFaults, MaterialWithAMissingTextureAndAWrongFieldKeepsWhatItCan) {
  auto mat = Resources::Load<Material>("Skin");
  ASSERT_TRUE(mat);
  EXPECT_EQ(mat->shader()->name, "Lit");
  ASSERT_TRUE(mat->mainTexture());
  EXPECT_TRUE(mat->mainTexture()->isPlaceholder());
  // "shiny" is text where a number belongs, so that one field is dropped and the material is kept.
  EXPECT_FLOAT_EQ(mat->GetFloat("_Glossiness"), 0.35f) << "the shader default stays";
  EXPECT_EQ(log().Count(LogLevel::Error), 2);
  EXPECT_EQ(log().Count(LogLevel::Error, "textures._MainTex"), 1);
  EXPECT_EQ(log().Count(LogLevel::Error, "floats._Glossiness"), 1);
}

TEST_F(AssetFaults, BrokenMaterialFilesAreNamedOnceAndStayVisible) {
  // 1e999 makes the whole file fail to parse, but 3000000000 and -1e300 are valid doubles that are
  // too big for an int and a float, so those fail field by field and the rest of the file
  // survives.
  struct Case {
    const char* name;
    const char* text;
    // Text that exactly one of the logged errors has to contain.
    const char* field;
    // Whether the main texture must be the placeholder, as when nothing in the file could be used.
    bool magenta;
  } cases[] = {
      {"Garbled", R"({"shader": "Lit", "floats": )", "not valid JSON", true},
      {"Overflowing", R"({"shader": "Lit", "floats": {"_Glossiness": 1e999}})", "not valid JSON", true},
      {"NotAnObject", R"(["Lit"])", "field '(file)'", true},
      {"OutOfRange", R"({"renderQueue": 3000000000, "floats": {"_Glossiness": -1e300}})", "field 'renderQueue'", false},
      {"NoSuchShader", R"({"shader": "Toon/Outline", "colors": {"_Color": [0, 0, 1, 1]}})", "shader", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Write(std::string("Resources/") + c.name + ".mat.json", c.text);
    log().Clear();
    auto mat = Resources::Load<Material>(c.name);
    ASSERT_TRUE(mat);
    EXPECT_EQ(mat->shader()->name, "Lit");
    // OutOfRange has two bad fields, renderQueue and _Glossiness, and each gets its own line.
    const int lines = std::string(c.name) == "OutOfRange" ? 2 : 1;  // one per field out of range
    EXPECT_EQ(log().Count(LogLevel::Error), lines);
    EXPECT_EQ(log().Count(LogLevel::Error, std::string("Material '") + c.name + "'"), lines);
    EXPECT_EQ(log().Count(LogLevel::Error, c.field), 1);
    // With no main texture the left side is already false, so a null one passes where `magenta` is
    // false and is never dereferenced.
    EXPECT_EQ(mat->mainTexture() && mat->mainTexture()->isPlaceholder(), c.magenta);
  }
  EXPECT_EQ(Resources::Load<Material>("NoSuchShader")->GetColor("_Color"), Color(0, 0, 1, 1))
      << "the rest of the file still applies";
  EXPECT_FLOAT_EQ(Resources::Load<Material>("OutOfRange")->GetFloat("_Glossiness"), 0.35f) << "the default stays";
}

TEST_F(AssetFaults, SpriteFilesWithNumbersOutOfRangeKeepTheirDefaults) {
  // A real texture beside each sprite file.
  const std::filesystem::path png = std::filesystem::path(RW_BUILD_DIR) / "assets/Resources/UI/Dev/ring.png";
  // The first number cannot be parsed at all. The second parses as a double but exceeds a float's
  // limit of about 3.4e38, so its error names the field instead.
  for (auto [name, meta, fragment] : {std::tuple{"Huge", R"({"pixelsPerUnit": 1e999})", "not valid JSON"},
                                      std::tuple{"Big", R"({"pixelsPerUnit": 1e300})", "pixelsPerUnit"}}) {
    SCOPED_TRACE(name);
    std::filesystem::copy_file(png, dataDir() / "Resources/UI" / (std::string(name) + ".png"));
    Write(std::string("Resources/UI/") + name + ".sprite.json", meta);
    log().Clear();
    auto sprite = Resources::Load<Sprite>(std::string("UI/") + name);
    ASSERT_TRUE(sprite);
    EXPECT_FLOAT_EQ(sprite->pixelsPerUnit, 100);
    // One error in total, and one match for each fragment, means that a single line carries both
    // the file name and the reason.
    EXPECT_EQ(log().Count(LogLevel::Error), 1);
    EXPECT_EQ(log().Count(LogLevel::Error, std::string(name) + ".sprite.json"), 1);
    EXPECT_EQ(log().Count(LogLevel::Error, fragment), 1);
  }
}

TEST_F(AssetFaults, BadFontAliasesFallBackToTheDefaultFontThatStillDrawsCjk) {
  for (const char* name : {"Fonts/Bad", "Fonts/Garbled", "Fonts/Overflowing"}) {
    log().Clear();
    auto font = Resources::Load<Font>(name);
    ASSERT_TRUE(font) << name;
    EXPECT_TRUE(font->isFallback());
    EXPECT_EQ(log().Count(LogLevel::Error), 1) << name;
    EXPECT_EQ(log().Count(LogLevel::Error, name), 1) << name;
  }
  TextSettings s;
  s.font = Resources::Load<Font>("Fonts/Bad");
  s.pixelSize = 32;
  auto img = TextCache::Get("关卡12", s);
  ASSERT_TRUE(img->texture);
  int inked = 0;
  // Starts at byte 3 and moves by 4, so it reads only alpha, counting pixels that are more than
  // half opaque.
  for (size_t i = 3; i < img->texture->pixels().size(); i += 4) inked += img->texture->pixels()[i] > 128;
  EXPECT_GT(inked, 100) << "the CJK glyphs were drawn, not boxes of nothing";
}

}  // namespace rw::test

namespace rw::test {

TEST_F(AssetFaults, AFaceFileThatIsNotAFontIsNamedOnceAndTheNextFaceDrawsTheText) {
  Write("Fonts/NotAFont.ttf", "these bytes are no TrueType face");
  // Full paths, because the two faces lie in different folders and the fonts folder is set to the
  // build's.
  const auto bad = (dataDir() / "Fonts/NotAFont.ttf").string();
  const auto good = (std::filesystem::path(RW_BUILD_DIR) / "assets/Fonts/LiberationSans-Regular.ttf").string();
  Write("Resources/Fonts/HalfBad.font.json", R"({"faces": [")" + bad + R"(", ")" + good + R"("]})");
  auto font = Resources::Load<Font>("Fonts/HalfBad");
  ASSERT_TRUE(font);
  EXPECT_FALSE(font->isFallback());
  // Cleared after the load, so the one error counted at the end has to come from drawing the text.
  log().Clear();
  TextSettings s;
  s.font = font;
  // A second size asks for the faces again, yet the bad file must not be reported a second time.
  for (int size : {20, 32}) {
    s.pixelSize = size;
    auto img = TextCache::Get("Day 1", s);
    ASSERT_TRUE(img->texture);
    int inked = 0;
    for (size_t i = 3; i < img->texture->pixels().size(); i += 4) inked += img->texture->pixels()[i] > 128;
    EXPECT_GT(inked, 20) << "size " << size << ": the second face drew the text";
  }
  EXPECT_EQ(log().Count(LogLevel::Error), 1);
  EXPECT_EQ(log().Count(LogLevel::Error, "NotAFont.ttf"), 1);
  // Face indices follow the order of the "faces" list. Size 24 was not drawn above, so the bad
  // face stays null at a new size too.
  EXPECT_EQ(font->Face(0, 24), nullptr);
  EXPECT_NE(font->Face(1, 24), nullptr);
}

}  // namespace rw::test
