/*
 * Hands made-up command lines to AppOptions::Parse and checks the code it returns, the fields it
 * fills in and the text it prints. A return of -1 means the options were read and the run may go
 * on, 0 follows --help, and kUsageError follows a bad option. Each parse gets a fresh AppOptions,
 * so a field no option touched still shows its default and not the value of an earlier case.
 */
#include <gtest/gtest.h>

#include "platform/app/AppOptions.h"

namespace rw {
namespace {

// Puts a program name in front, because Parse takes argc and argv as main gets them and the
// options start at index 1. The list is a copy, so the insert leaves the caller's cases alone. No
// null pointer closes the array, so the count is the only end mark.
int ParseArgs(std::vector<const char*> args, AppOptions& out) {
  args.insert(args.begin(), "runway");
  return AppOptions::Parse(static_cast<int>(args.size()), args.data(), out);
}

TEST(AppOptionsTest, ReadsEveryOption) {
  AppOptions o;
  // Values are split as they are read: "300x500" gives width 300 and height 500, and
  // "20:out/b.png" gives frame 20 and its file. A repeated --screenshot adds to the list in the
  // order given, where the others hold one value.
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
  // Stops here when no seed was read, since the next line dereferences it.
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

  // With the program name alone the defaults show. An unset seed differs from seed 0, and frames
  // is -1, which --frames itself refuses, so it can't be mistaken for a limit of 0.
  AppOptions d;
  ASSERT_EQ(ParseArgs({}, d), -1);
  EXPECT_EQ(d.mode, AppOptions::Mode::Window);
  EXPECT_EQ(d.width, 450);
  EXPECT_EQ(d.height, 800);
  EXPECT_FALSE(d.seed);
  EXPECT_EQ(d.frames, -1);
}

// Every usage error stops with the one usage code and a message a player can act on:
// the option, what it takes, and what it got, with no machine limits spelled out.
TEST(AppOptionsTest, EveryUsageErrorStopsWithTheUsageCodeAndAReadableMessage) {
  struct Case {
    std::vector<const char*> args;
    // A piece of the message that must appear on stderr, not the whole text.
    const char* says;
  };
  const Case bad[] = {
      {{"--headless", "--offscreen"}, "--headless"},
      {{"--size", "0x5"}, "--size: expected WxH"},
      {{"--size", "450"}, "got \"450\""},
      {{"--size", "4x5y"}, "--size"},
      {{"--screenshot", "x"}, "--screenshot: expected FRAME:PNG"},
      {{"--screenshot", "-1:a.png"}, "FRAME 0 or more"},
      {{"--screenshot", "10:"}, "--screenshot"},
      {{"--frames", "-3"}, "--frames: expected a whole number of frames, 0 or more; got \"-3\""},
      {{"--frames", "1.5"}, "--frames"},
      {{"--frames"}, "--frames"},
      {{"--fixed-dt", "-1"}, "--fixed-dt: expected seconds per frame above 0 and at most 1"},
      {{"--fixed-dt", "0"}, "--fixed-dt"},
      {{"--fixed-dt", "abc"}, "got \"abc\""},
      {{"--fixed-dt", "nan"}, "--fixed-dt"},
      {{"--seed", "-1"}, "--seed: expected a whole number from 0 to 4294967295"},
      {{"--seed", "4294967296"}, "--seed"},
      {{"--nope"}, "--nope"},
      {{"--level", "0"}, "--level"},
      {{"--level", "x"}, "--level"},
  };
  for (const Case& c : bad) {
    // Both streams are captured for each case, and both must be fetched before the next round,
    // because gtest allows one capture per stream at a time.
    testing::internal::CaptureStderr();
    testing::internal::CaptureStdout();
    AppOptions o;
    const int code = ParseArgs(c.args, o);
    const std::string err = testing::internal::GetCapturedStderr();
    testing::internal::GetCapturedStdout();
    // Labels a failure with the option and its value; some cases, such as a bare --frames, have no
    // second element to read.
    const std::string what = std::string(c.args[0]) + " " + (c.args.size() > 1 ? c.args[1] : "");
    EXPECT_EQ(code, AppOptions::kUsageError) << what;
    EXPECT_NE(err.find(c.says), std::string::npos) << what << ": " << err;
    EXPECT_NE(err.find("--help"), std::string::npos) << what;
    // Ten zeros in a row would mean a number written out at full length; no expected limit has
    // such a run.
    EXPECT_EQ(err.find("0000000000"), std::string::npos) << what << ": " << err;
  }
  // The ends of the ranges are themselves allowed: a step of 1 second, 0 frames, and seed
  // 4294967295, one below the value refused in the table.
  AppOptions edge;
  ASSERT_EQ(ParseArgs({"--fixed-dt", "1", "--frames", "0", "--seed", "4294967295"}, edge), -1);
  EXPECT_EQ(edge.frames, 0);
  EXPECT_EQ(*edge.seed, 4294967295u);

  testing::internal::CaptureStdout();
  AppOptions h;
  // Help returns 0 and prints on stdout, whereas usage errors go to stderr.
  EXPECT_EQ(ParseArgs({"--help"}, h), 0);
  std::string help = testing::internal::GetCapturedStdout();
  for (const char* opt : {"--headless", "--offscreen", "--screenshot", "--report", "--assets", "64 a usage error"})
    EXPECT_NE(help.find(opt), std::string::npos) << opt;
}

TEST(AppOptionsTest, AutoplayNamesItsPlayerAndLevelPicksOneLevel) {
  struct Case {
    std::vector<const char*> args;
    bool autoplay;
    const char* player;
    int level;
  };
  // The text after "--autoplay=" is kept whole as the player, so "random:7" keeps its colon and
  // number. The player is "bot" even with autoplay off, so test the flag and not the name. Level 0
  // means none was picked, which fits --level refusing 0.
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
