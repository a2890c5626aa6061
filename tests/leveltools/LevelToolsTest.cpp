// Level files: the shipped campaign checks clean and makes scenes with what the star
// needs; broken levels fail with one line naming the object and field; the preview draws.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>

#include "level/LevelFile.h"
#include "level/LevelLint.h"
#include "level/LevelPreview.h"
#include "level/LevelScene.h"

namespace {

const std::filesystem::path kSource = RW_SOURCE_DIR;
const std::filesystem::path kAssets = kSource / "assets";

// Looks directly inside the Levels folder, not in subfolders. A missing folder makes the iterator
// throw, which fails the calling test.
std::vector<std::filesystem::path> ShippedLevels() {
  std::vector<std::filesystem::path> files;
  for (const auto& e : std::filesystem::directory_iterator(kAssets / "Levels"))
    if (e.path().string().ends_with(".level.json")) files.push_back(e.path());
  // Directory order is unspecified; sorting keeps failures in the same order from run to run.
  std::sort(files.begin(), files.end());
  return files;
}

// Every problem line of a level given as text: reading faults, then the checks.
std::vector<std::string> Problems(const std::string& text) {
  std::vector<std::string> lines;
  auto level = ParseLevel(text, "t.level.json", lines);
  // The checks run only on a level that was read without a fault, so their lines never mix with
  // reading faults and one bad field does not set off follow-on complaints.
  if (level && lines.empty()) lines = CheckLevel(*level, kAssets);
  return lines;
}

TEST(LevelFiles, EveryShippedLevelIsPlayableAndMakesAScene) {
  const auto files = ShippedLevels();
  // Adding or removing a level means changing this number. It also keeps the test from passing
  // with nothing checked when the list is empty.
  ASSERT_EQ(files.size(), 12u);
  for (const auto& file : files) {
    std::vector<std::string> errors;
    auto level = LoadLevel(file, errors);
    ASSERT_TRUE(level) << file;
    // The streamed part is evaluated only on failure, so front() is never called on an empty list.
    EXPECT_TRUE(errors.empty()) << errors.front();
    for (const auto& p : CheckLevel(*level, kAssets)) ADD_FAILURE() << p;
    auto scene = BuildLevelScene(*level);
    std::set<std::string> names;
    for (const auto& o : scene["objects"]) names.insert(o["name"].get<std::string>());
    for (const char* need : {"Player", "PathPoints", "Cameras", "Stage", "Crowd", "PickUps", "Press"})
      EXPECT_TRUE(names.contains(need)) << file << " lacks " << need;
    // The file is short; the scene refers to prefabs instead of repeating them.
    std::ifstream in(file);
    // istreambuf_iterator hands over raw characters; istream_iterator would skip the newlines
    // being counted.
    EXPECT_LT(std::count(std::istreambuf_iterator<char>(in), {}, '\n'), 80) << file;
  }
}

TEST(LevelFiles, SpotsAlongTheRunwayTurnWithItsLegs) {
  std::vector<std::string> errors;
  // The first leg runs 20 along +z, so 25 along leaves 5 for the second: x is -5, and 2 to the
  // right takes z from 20 to 22. Yaw is measured from +z, which makes a heading to -x -90.
  auto level = ParseLevel(R"({"runway": [[0, 0], [0, 20], [-10, 20]]})", "t", errors);
  ASSERT_TRUE(level && errors.empty());
  // 25 along is 5 into the second leg, which heads to -x; its right is +z.
  rw::Vector3 p = level->At({25, 2});
  EXPECT_NEAR(p.x, -5, 1e-4);
  EXPECT_NEAR(p.z, 22, 1e-4);
  EXPECT_NEAR(level->LegYaw(1), -90, 1e-3);
}

TEST(LevelFiles, BrokenLevelsFailWithALineNamingObjectAndField) {
  // Has no outer braces, so a case can append its own field behind a valid runway of 60.
  const std::string straight = R"("runway": [[0, 0], [0, 60]])";
  struct Case {
    // line is a fragment to search for, not the whole message. In the gate case, gap 3 puts the
    // left pickup 3 from the centre, and the message has to name that side.
    std::string text, line;
  } cases[] = {
      {R"({"runway": [[0, 0]]})", "runway: -: needs two points or more"},
      {R"({"runway": [[0, 0], [0, 20], [10, 30]]})", "runway[1]: -: the corner turns 45 degrees"},
      {R"({"runway": [[0, 0], [0, 20], [4, 20], [4, 40]]})", "runway[2]: -: leg 2 is 4 long"},
      {"{" + straight + R"(, "fans": [{"at": [10, 8]}]})", "fans[0] (Fan00): at: no line of the star comes within"},
      {"{" + straight + R"(, "fans": [{"at": [10, 4]}]})", "fans[0] (Fan00): at: every line of the star meets it only in its front quadrant"},
      {"{" + straight + R"(, "fans": [{"at": [500, 3]}]})", "fans[0]: at: is 500 along a runway of 60"},
      {"{" + straight + R"(, "fans": [{"at": [10, 3], "friend": true, "count": 6, "step": [5, 0]}]})",
       "fans: friend: 6 friendly fans but her formations hold 5"},
      {"{" + straight + R"(, "pickups": [{"at": [10, 2.6]}]})", "pickups[0] (PickUp00): at: lies 2.6 from the centre line, off the carpet"},
      {"{" + straight + R"(, "pickups": [{"gate": 10, "gap": 3}]})", "pickups[0] left (PickUp00): at: lies 3 from the centre line"},
      {"{" + straight + R"(, "stage": {"steps": [5, 4, 3, 2, 1]}})", "stage: steps: expected five multipliers"},
      {"{" + straight + R"(, "star": {"showCharm": 0}})", "star: showCharm: must be 1 or more"},
      {"{" + straight + R"(, "fans": [{"at": [10, 3], "colour": "red"}]})", "fans[0]: colour: unknown field"},
      {"{" + straight + R"(, "fans": [{"at": [10, 3], "charm": "lots"}]})", "fans[0]: charm: expected a whole number"},
      {"{" + straight + ", ", "t.level.json: [json.exception.parse_error"},
  };
  for (const Case& c : cases) {
    auto lines = Problems(c.text);
    ASSERT_FALSE(lines.empty()) << c.text;
    bool found = false;
    // One broken level may yield several lines; a match in any of them is enough.
    for (const auto& l : lines) found = found || l.find(c.line) != std::string::npos;
    EXPECT_TRUE(found) << c.text << "\n  first line: " << lines.front();
  }
}

TEST(LevelFiles, ThePreviewDrawsAPng) {
  std::vector<std::string> errors;
  auto level = LoadLevel(kAssets / "Levels/Level04.level.json", errors);
  ASSERT_TRUE(level);
  auto png = std::filesystem::temp_directory_path() / "level-preview-test.png";
  std::string error;
  ASSERT_TRUE(WriteLevelPreview(*level, png, RW_LABEL_FONT, 4, error)) << error;
  std::ifstream in(png, std::ios::binary);
  char sig[8] = {};
  in.read(sig, 8);
  // A PNG file starts with one non-text byte and then the letters PNG, hence the offset of 1. If
  // nothing could be read, sig stays zeroed and this fails.
  EXPECT_EQ(std::string(sig + 1, 3), "PNG");
  EXPECT_GT(std::filesystem::file_size(png), 1000u);
  std::filesystem::remove(png);
  // Level and path worked a moment ago, so the font is what makes this call fail.
  EXPECT_FALSE(WriteLevelPreview(*level, png, "/no/such/font.ttf", 4, error));
  EXPECT_NE(error.find("/no/such/font.ttf"), std::string::npos);
}

}  // namespace
