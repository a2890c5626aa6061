#include <gtest/gtest.h>

#include "platform/app/AppOptions.h"

namespace rw {
namespace {

int ParseArgs(std::vector<const char*> args, AppOptions& out) {
  args.insert(args.begin(), "runway");
  return AppOptions::Parse(static_cast<int>(args.size()), args.data(), out);
}

TEST(AppOptionsTest, ReadsEveryOption) {
  AppOptions o;
  ASSERT_EQ(ParseArgs({"--offscreen", "--size", "300x500", "--fixed-dt", "0.01", "--frames", "200", "--seed", "7",
                       "--scene", "Scenes/dev/Gallery.scene.json", "--autoplay", "--input", "touches.json",
                       "--screenshot", "10:a.png", "--screenshot", "20:out/b.png", "--report", "r.json",
                       "--data-dir", "d", "--assets", "a"},
                      o),
            -1);
  EXPECT_EQ(o.mode, AppOptions::Mode::Offscreen);
  EXPECT_EQ(o.width, 300);
  EXPECT_EQ(o.height, 500);
  EXPECT_FLOAT_EQ(o.fixedDt, 0.01f);
  EXPECT_EQ(o.frames, 200);
  ASSERT_TRUE(o.seed);
  EXPECT_EQ(*o.seed, 7u);
  EXPECT_EQ(o.scene, "Scenes/dev/Gallery.scene.json");
  EXPECT_TRUE(o.autoplay);
  EXPECT_EQ(o.inputFile, "touches.json");
  ASSERT_EQ(o.screenshots.size(), 2u);
  EXPECT_EQ(o.screenshots[1].frame, 20);
  EXPECT_EQ(o.screenshots[1].file, "out/b.png");
  EXPECT_EQ(o.reportFile, "r.json");
  EXPECT_EQ(o.dataDir, "d");
  EXPECT_EQ(o.assetsDir, "a");

  AppOptions d;
  ASSERT_EQ(ParseArgs({}, d), -1);
  EXPECT_EQ(d.mode, AppOptions::Mode::Window);
  EXPECT_EQ(d.width, 450);
  EXPECT_EQ(d.height, 800);
  EXPECT_FALSE(d.seed);
  EXPECT_EQ(d.frames, -1);
}

TEST(AppOptionsTest, BadOptionsStopWithANonZeroCodeAndHelpWithZero) {
  const std::vector<std::vector<const char*>> bad = {
      {"--headless", "--offscreen"}, {"--size", "0x5"},       {"--size", "450"},        {"--size", "4x5y"},
      {"--screenshot", "x"},         {"--screenshot", "-1:a.png"}, {"--screenshot", "10:"}, {"--frames", "-3"},
      {"--fixed-dt", "0"},           {"--fixed-dt", "abc"},    {"--nope"},
      {"--level", "0"},              {"--level", "x"},
  };
  testing::internal::CaptureStderr();
  testing::internal::CaptureStdout();
  for (const auto& args : bad) {
    AppOptions o;
    EXPECT_GT(ParseArgs(args, o), 0) << args[0] << " " << (args.size() > 1 ? args[1] : "");
  }
  AppOptions h;
  EXPECT_EQ(ParseArgs({"--help"}, h), 0);
  std::string help = testing::internal::GetCapturedStdout();
  testing::internal::GetCapturedStderr();
  for (const char* opt : {"--headless", "--offscreen", "--screenshot", "--report", "--assets"})
    EXPECT_NE(help.find(opt), std::string::npos) << opt;
}

TEST(AppOptionsTest, AutoplayNamesItsPlayerAndLevelPicksOneLevel) {
  struct Case {
    std::vector<const char*> args;
    bool autoplay;
    const char* player;
    int level;
  };
  for (const Case& c : std::vector<Case>{{{}, false, "bot", 0},
                                         {{"--autoplay"}, true, "bot", 0},
                                         {{"--autoplay=hold", "--level", "3"}, true, "hold", 3},
                                         {{"--autoplay=random:7"}, true, "random:7", 0}}) {
    AppOptions o;
    ASSERT_EQ(ParseArgs(c.args, o), -1);
    EXPECT_EQ(o.autoplay, c.autoplay) << c.player;
    EXPECT_EQ(o.player, c.player);
    EXPECT_EQ(o.level, c.level);
  }
}

}  // namespace
}  // namespace rw
