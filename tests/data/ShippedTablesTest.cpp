#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cctype>
#include <filesystem>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "TableFixture.h"
#include "data/LanguageMgr.h"
#include "data/MusicDataMgr.h"
#include "platform/log/Log.h"
#include "toolkit/FileHelper.h"

using namespace rw;
namespace fs = std::filesystem;

namespace {

// The tables as the build compiled them from assets/Config.
class ShippedTables : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    Log::SetConsoleEnabled(false);
    LogCapture capture;
    for (auto [name, init] : {std::pair{"Language", &LanguageMgr::InitData}, std::pair{"MusicData", &MusicDataMgr::InitData}}) {
      auto bytes = FileHelper::ReadAll(fs::path(RW_BUILD_DIR) / "assets/Config" / (std::string(name) + ".bytes"));
      ASSERT_TRUE(bytes.has_value()) << name;
      init(TableFixture::Span(*bytes));
    }
    EXPECT_EQ(capture.Count(LogLevel::Error), 0);
    Log::SetConsoleEnabled(true);
  }

  // Every text any language column holds.
  static std::set<std::string> AllTexts() {
    std::set<std::string> texts;
    for (const auto& [id, row] : LanguageMgr::data->GetDataDic())
      texts.insert({row->ChineseSimplified, row->English, row->Japanese});
    return texts;
  }
};

// The words of a shown text: digits are filled in at run time ("LEVEL 12", "x5"), and a
// text of only numbers and signs ("0.0%", "+1") needs no translation.
std::string Words(const std::string& shown) {
  std::string out;
  bool letters = false;
  for (unsigned char c : shown) {
    if (c >= '0' && c <= '9') continue;
    letters |= std::isalpha(c) || c >= 0x80;
    out += static_cast<char>(c);
  }
  while (!out.empty() && out.back() == ' ') out.pop_back();
  while (!out.empty() && out.front() == ' ') out.erase(0, 1);
  return letters ? out : "";
}

void CollectTexts(const nlohmann::json& j, const std::string& file, std::vector<std::pair<std::string, std::string>>& out) {
  if (j.is_object()) {
    for (const auto& [key, value] : j.items()) {
      if (key == "text" && value.is_string())
        out.emplace_back(file, value.get<std::string>());
      else
        CollectTexts(value, file, out);
    }
  } else if (j.is_array()) {
    for (const auto& v : j) CollectTexts(v, file, out);
  }
}

TEST_F(ShippedTables, EveryTextTheInterfaceShowsHasALanguageRowInAllThreeLanguages) {
  ASSERT_NE(LanguageMgr::data, nullptr);
  // The texts of the scenes the player sees, of every template and of the drawn sprites
  // (an "_cn" sprite is the Chinese drawing of another), plus the words the panels put
  // together in code ("LEVEL " + n, "Day " + n, "关卡" + n, n + "x").
  std::vector<std::pair<std::string, std::string>> shown = {
      {"UIStartPanel", "LEVEL"}, {"UIMainPanel", "Day"}, {"UIMainPanel", "关卡"}, {"UISlider", "x"}};
  const fs::path assets = fs::path(RW_SOURCE_DIR) / "assets";
  for (const auto& entry : fs::recursive_directory_iterator(assets)) {
    const std::string path = entry.path().string();
    const std::string name = fs::relative(entry.path(), assets).string();
    const bool scene = path.ends_with(".scene.json") && entry.path().parent_path() == assets / "Scenes";
    const bool drawing = path.ends_with(".svg") && !path.ends_with("_cn.svg");
    if (!scene && !drawing && !path.ends_with(".prefab.json")) continue;
    auto text = FileHelper::ReadAll(entry.path());
    ASSERT_TRUE(text.has_value()) << path;
    if (drawing) {
      static const std::regex kText("<text[^>]*>([^<]*)<");
      for (std::sregex_iterator m(text->begin(), text->end(), kText), end; m != end; ++m)
        shown.emplace_back(name, (*m)[1].str());
    } else {
      CollectTexts(nlohmann::json::parse(*text), name, shown);
    }
  }
  ASSERT_GT(shown.size(), 20u);

  const std::set<std::string> texts = AllTexts();
  for (const auto& [file, text] : shown) {
    std::string words = Words(text);
    if (!words.empty()) EXPECT_TRUE(texts.contains(words)) << file << ": \"" << text << "\" has no Language row";
  }
}

// Every worded text of the interface's templates and the boot scene names the Language
// row it shows (and holds that row's English as its own), so it follows the player's
// language; only the level counters, which the panels write, go without.
void CheckTextRows(const nlohmann::json& j, const std::string& file, const std::string& object) {
  if (j.is_array()) {
    for (const auto& v : j) CheckTextRows(v, file, object);
    return;
  }
  if (!j.is_object()) return;
  const std::string name = j.contains("name") && j["name"].is_string() ? j["name"].get<std::string>() : object;
  if (j.value("type", "") == "UIText" && j.contains("text") && !Words(j["text"].get<std::string>()).empty() &&
      name != "UIText_Level") {
    const std::string text = j["text"].get<std::string>();
    const std::string id = j.value("curStrId", "");
    auto row = id.empty() ? nullptr : LanguageMgr::GetDataItemById(id);
    if (!row)
      ADD_FAILURE() << file << ", object " << name << ": \"" << text << "\" names no Language row";
    else
      EXPECT_EQ(row->English, text) << file << ", object " << name << ": row " << id;
  }
  for (const auto& [key, value] : j.items()) CheckTextRows(value, file, name);
}

TEST_F(ShippedTables, EveryWordedInterfaceTextNamesItsLanguageRow) {
  ASSERT_NE(LanguageMgr::data, nullptr);
  const fs::path assets = fs::path(RW_SOURCE_DIR) / "assets";
  int files = 0;
  for (const auto& entry : fs::recursive_directory_iterator(assets / "Resources/UI")) {
    if (!entry.path().string().ends_with(".prefab.json")) continue;
    ++files;
    CheckTextRows(nlohmann::json::parse(*FileHelper::ReadAll(entry.path())), entry.path().filename().string(), "");
  }
  CheckTextRows(nlohmann::json::parse(*FileHelper::ReadAll(assets / "Scenes/Boot.scene.json"), nullptr, true, true),
                "Boot.scene.json", "");
  EXPECT_GT(files, 5);
}

TEST_F(ShippedTables, EverySoundHasItsMusicDataRowAndEveryRowItsClip) {
  ASSERT_NE(MusicDataMgr::data, nullptr);
  // The only id the game itself requests is the music track "1" (after an advert).
  auto music = MusicDataMgr::GetDataItemById("1");
  ASSERT_NE(music, nullptr);
  EXPECT_EQ(music->Type, 2);

  const fs::path sounds = fs::path(RW_BUILD_DIR) / "assets/Resources/Sounds";
  std::set<std::string> clips;
  for (const auto& entry : fs::directory_iterator(sounds))
    if (entry.path().extension() == ".wav" || entry.path().extension() == ".ogg")
      clips.insert(entry.path().stem().string());
  ASSERT_FALSE(clips.empty()) << sounds;

  std::set<std::string> named;
  for (const auto& [id, row] : MusicDataMgr::data->GetDataDic()) {
    named.insert(row->Name);
    EXPECT_TRUE(clips.contains(row->Name)) << "row " << id << ": no clip Sounds/" << row->Name;
    EXPECT_EQ(row->Type, id == "1" ? 2 : 1) << "row " << id;
    EXPECT_GT(row->Size, 0) << "row " << id;
    EXPECT_LE(row->Size, 100) << "row " << id;
  }
  for (const auto& clip : clips) EXPECT_TRUE(named.contains(clip)) << "Sounds/" << clip << " has no MusicData row";
}

}  // namespace
