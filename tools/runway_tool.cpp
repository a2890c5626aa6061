// runway-tool: developer commands.
//   runway-tool table build SRC.tsv OUT.bytes
//   runway-tool table dump FILE.bytes --table BasicConfig|Language|MusicData
//   runway-tool level build FILE.level.json OUT.scene.json
//   runway-tool level check FILE.level.json...
//   runway-tool level preview FILE.level.json --png OUT.png
#include <CLI/CLI.hpp>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <functional>
#include <iostream>
#include <map>
#include <optional>

#include "TableSource.h"
#include "level/LevelFile.h"
#include "level/LevelLint.h"
#include "level/LevelPreview.h"
#include "level/LevelScene.h"
#include "data/BasicConfig.h"
#include "data/Language.h"
#include "data/MusicData.h"
#include "platform/log/Log.h"
#include "toolkit/FileHelper.h"
#include "toolkit/StringHelper.h"

using nlohmann::ordered_json;

namespace {

// Each known table: its row layout (name and type per field) and a dump of its rows.
struct TableKind {
  // The order matters: `CheckLayout` compares it column by column with the source's first two
  // lines.
  std::vector<std::pair<std::string, std::string>> layout;
  std::function<ordered_json(std::span<const uint8_t>)> dump;
};

// Serves any table class with `Create`, `GetKeyList` and `GetDataDic`; `toJson` turns one row into
// an object. A key listed twice shows twice under "keys" but once under "rows", so duplicates
// remain visible in the dump.
template <class Table, class ToJson>
ordered_json DumpTable(std::span<const uint8_t> bytes, ToJson toJson) {
  auto table = Table::Create(bytes, true);
  ordered_json out;
  // Both are created up front, so a table without rows prints [] and {} instead of null.
  out["keys"] = ordered_json::array();
  out["rows"] = ordered_json::object();
  for (const auto& key : table->GetKeyList()) {
    out["keys"].push_back(key);
    if (!out["rows"].contains(key)) out["rows"][key] = toJson(*table->GetDataDic().at(key));
  }
  return out;
}

// Built on the first call and shared afterwards. A table added here also needs a pair in
// `KeyField` and its name in the `--table` check in `main`, since those lists are kept separately.
const std::map<std::string, TableKind>& Kinds() {
  static const std::map<std::string, TableKind> kinds = {
      {"BasicConfig",
       {{{"Id", "string"}, {"data", "string"}},
        [](std::span<const uint8_t> b) {
          return DumpTable<BasicConfig>(b, [](const BasicConfigItem& i) {
            return ordered_json{{"Id", i.Id}, {"data", i.data}};
          });
        }}},
      {"Language",
       {{{"Id", "string"}, {"ChineseSimplified", "string"}, {"English", "string"}, {"Japanese", "string"}},
        [](std::span<const uint8_t> b) {
          return DumpTable<Language>(b, [](const LanguageItem& i) {
            return ordered_json{{"Id", i.Id},
                                {"ChineseSimplified", i.ChineseSimplified},
                                {"English", i.English},
                                {"Japanese", i.Japanese}};
          });
        }}},
      {"MusicData",
       {{{"ID", "string"}, {"Name", "string"}, {"Type", "int"}, {"Default", "int"}, {"Size", "int"}},
        [](std::span<const uint8_t> b) {
          return DumpTable<MusicData>(b, [](const MusicDataItem& i) {
            return ordered_json{{"ID", i.ID}, {"Name", i.Name}, {"Type", i.Type}, {"Default", i.Default},
                                {"Size", i.Size}};
          });
        }}},
  };
  return kinds;
}

// A source named after a known table must list that table's fields in its layout order,
// because the game reads rows by layout, not by header.
bool CheckLayout(const std::string& table, const std::string& text, const std::string& src) {
  auto it = Kinds().find(table);
  // A source with any other name passes with whatever columns it has.
  if (it == Kinds().end()) return true;
  // Skips the three bytes of a UTF-8 byte order mark, which would otherwise stick to the first
  // column name and make it differ from the layout.
  auto lines = StringHelper::Split(text.substr(text.starts_with("\xEF\xBB\xBF") ? 3 : 0), '\n');
  // A line beyond the end of the file reads as empty, so a source lacking its type line fails the
  // comparison instead of being read out of range. The carriage return of Windows line ends is
  // removed, or the last column would never match.
  auto cells = [&](size_t i) {
    std::string l = i < lines.size() ? lines[i] : "";
    if (!l.empty() && l.back() == '\r') l.pop_back();
    return StringHelper::Split(l, '\t');
  };
  auto names = cells(0), types = cells(1);
  const auto& layout = it->second.layout;
  // The sizes are compared first because the loop indexes all three lists by the layout's length.
  // An extra column is therefore refused as well as a missing one.
  bool ok = names.size() == layout.size() && types.size() == layout.size();
  for (size_t i = 0; ok && i < layout.size(); ++i) ok = names[i] == layout[i].first && types[i] == layout[i].second;
  if (!ok) {
    std::string want;
    for (const auto& [n, t] : layout) want += (want.empty() ? "" : ", ") + n + ":" + t;
    std::cerr << src << ": the " << table << " table's columns must be, in order: " << want << "\n";
  }
  return ok;
}

// The key field of a known table; empty for another source.
std::string KeyField(const std::string& table) {
  for (auto [name, key] : {std::pair{BasicConfigItem::kTableName, BasicConfigItem::kKeyField},
                           std::pair{LanguageItem::kTableName, LanguageItem::kKeyField},
                           std::pair{MusicDataItem::kTableName, MusicDataItem::kKeyField}})
    if (table == name) return key;
  return "";
}

// Checks and compiles the whole source before touching the disk, so a faulty source leaves an
// existing output file as it was.
int Build(const std::string& src, const std::string& out) {
  auto text = FileHelper::ReadAll(src);
  if (!text) {
    std::cerr << src << ": cannot be read\n";
    return 1;
  }
  // The file name alone selects the table: Language.tsv is held to the Language layout and key.
  // Renaming a source can thus switch those checks off.
  std::string table = std::filesystem::path(src).stem().string();
  if (!CheckLayout(table, *text, src)) return 1;
  std::string error;
  auto bytes = TableSource::Compile(*text, src, table, KeyField(table), error);
  if (!bytes) {
    std::cerr << error << "\n";
    return 1;
  }
  std::error_code ec;
  // A bare file name has an empty parent path and needs no folder. The error code is not read,
  // since a folder that could not be made shows up as a failed write just below.
  if (auto dir = std::filesystem::path(out).parent_path(); !dir.empty()) std::filesystem::create_directories(dir, ec);
  if (!FileHelper::WriteAll(out, *bytes, error)) {
    std::cerr << out << ": cannot be written (" << error << ")\n";
    return 1;
  }
  return 0;
}

// Problems inside the table are reported in the "errors" list of the JSON, and the exit code stays
// 0. Only an unreadable file gives 1.
int Dump(const std::string& file, const std::string& table) {
  auto bytes = FileHelper::ReadAll(file);
  if (!bytes) {
    std::cerr << file << ": cannot be read\n";
    return 1;
  }
  // Stays off for the rest of the run; messages logged while the table is parsed are picked up by
  // the capture instead.
  rw::Log::SetConsoleEnabled(false);
  ordered_json out;
  ordered_json errors = ordered_json::array();
  {
    rw::LogCapture capture;
    // The span only points into `bytes`, which must outlive the call. `at` throws for an unknown
    // name, but the option check in `main` admits only the three names in `Kinds`.
    out = Kinds().at(table).dump(
        std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(bytes->data()), bytes->size()));
    // Entries of other levels are dropped. They must be read inside this block, while the capture
    // still exists.
    for (const auto& e : capture.entries())
      if (e.level == rw::LogLevel::Error || e.level == rw::LogLevel::Exception) errors.push_back(e.text);
  }
  out["errors"] = errors;
  // A damaged file may cut a UTF-8 sequence: print a replacement character, not fail.
  std::cout << out.dump(2, ' ', false, ordered_json::error_handler_t::replace) << "\n";
  return 0;
}

// Prints every fault of reading the file; the level, or none when it cannot be used.
std::optional<Level> ReadLevel(const std::string& file) {
  std::vector<std::string> errors;
  auto level = LoadLevel(file, errors);
  for (const auto& e : errors) std::cerr << e << "\n";
  // One fault is enough to refuse the level, even if `LoadLevel` returned one, so callers need to
  // test only the optional.
  if (!errors.empty()) return std::nullopt;
  return level;
}

// Does not run `CheckLevel`; of the level commands, only `check` does.
int BuildLevel(const std::string& file, const std::string& out) {
  auto level = ReadLevel(file);
  if (!level) return 1;
  std::error_code ec;
  if (auto dir = std::filesystem::path(out).parent_path(); !dir.empty()) std::filesystem::create_directories(dir, ec);
  std::string error;
  if (!FileHelper::WriteAll(out, LevelSceneText(BuildLevelScene(*level)), error)) {
    std::cerr << out << ": cannot be written: " << error << "\n";
    return 1;
  }
  return 0;
}

// Goes on after a bad file so that one run covers them all. Read faults go to the error stream,
// problems to standard output. With three files, one unreadable and one with two problems,
// `failed` ends at 2 and the exit code is 1.
int CheckLevels(const std::vector<std::string>& files, const std::string& assets) {
  int failed = 0;
  for (const auto& file : files) {
    auto level = ReadLevel(file);
    std::vector<std::string> problems = level ? CheckLevel(*level, assets) : std::vector<std::string>{};
    for (const auto& p : problems) std::cout << p << "\n";
    // An unreadable level has an empty problem list, so it has to be counted by the first test.
    if (!level || !problems.empty()) ++failed;
  }
  return failed == 0 ? 0 : 1;
}

int PreviewLevel(const std::string& file, const std::string& png, const std::string& font, float scale) {
  auto level = ReadLevel(file);
  if (!level) return 1;
  std::string error;
  if (!WriteLevelPreview(*level, png, font, scale, error)) {
    std::cerr << error << "\n";
    return 1;
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  CLI::App app{"runway developer tool"};
  app.require_subcommand(1);
  auto* tableCmd = app.add_subcommand("table", "compile and inspect table files")->require_subcommand(1);

  // The parser writes straight into these variables, so they must live until it has run.
  // Subcommands can share them because exactly one is accepted at each level of the command line.
  std::string src, out, file, table;
  auto* build = tableCmd->add_subcommand("build", "compile a TSV table source into a table file");
  build->add_option("SRC", src, "the .tsv source")->required();
  build->add_option("OUT", out, "the .bytes file to write")->required();

  auto* dump = tableCmd->add_subcommand("dump", "print a table file as JSON: keys, rows, errors");
  dump->add_option("FILE", file, "the .bytes file")->required();
  dump->add_option("--table", table, "the table type")
      ->required()
      ->check(CLI::IsMember({"BasicConfig", "Language", "MusicData"}));

  auto* levelCmd = app.add_subcommand("level", "make, check and draw levels from level files")->require_subcommand(1);
  std::vector<std::string> levels;
  // These values stand when the matching option is left out. `png` starts empty, but its option is
  // required.
  std::string assets = RW_SOURCE_ASSETS, png, font = RW_LABEL_FONT;
  float scale = 6;
  auto* levelBuild = levelCmd->add_subcommand("build", "make a level's scene file");
  levelBuild->add_option("FILE", file, "the .level.json file")->required();
  levelBuild->add_option("OUT", out, "the .scene.json file to write")->required();
  auto* levelCheck = levelCmd->add_subcommand("check", "print one line per problem; non-zero exit on any");
  levelCheck->add_option("FILE", levels, "the .level.json files")->required();
  levelCheck->add_option("--assets", assets, "the data folder holding Resources/ (the prefabs)");
  auto* levelPreview = levelCmd->add_subcommand("preview", "draw a top-down map of a level");
  levelPreview->add_option("FILE", file, "the .level.json file")->required();
  levelPreview->add_option("--png", png, "the PNG to write")->required();
  levelPreview->add_option("--font", font, "the TrueType font of the labels");
  levelPreview->add_option("--scale", scale, "pixels per world unit")->check(CLI::Range(1.0f, 40.0f));

  // On a bad command line or a request for help this macro returns from `main`, so the code below
  // sees only complete, accepted options.
  CLI11_PARSE(app, argc, argv);
  if (build->parsed()) return Build(src, out);
  if (dump->parsed()) return Dump(file, table);
  if (levelBuild->parsed()) return BuildLevel(file, out);
  if (levelCheck->parsed()) return CheckLevels(levels, assets);
  // Preview is what remains once the other four are ruled out. A new subcommand needs its own test
  // above this line, or it would end up here.
  return PreviewLevel(file, png, font, scale);
}
