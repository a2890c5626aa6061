/*
 * Reads a touch script from JSON into a list of entries sorted by frame. Load only fetches the
 * text and hands it to Parse, which does the checking. A fault in the document as a whole gives no
 * script, while a fault in one entry costs only that entry.
 */
#include "platform/input/InputScript.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <fstream>
#include <sstream>

#include "platform/log/Log.h"
#include "platform/serialize/JsonText.h"

namespace rw {

namespace {

// Names must match exactly, so "Down" is refused like any unknown word.
std::optional<TouchPhase> PhaseFromName(const std::string& s) {
  if (s == "down") return TouchPhase::Began;
  if (s == "move") return TouchPhase::Moved;
  if (s == "up") return TouchPhase::Ended;
  if (s == "cancel") return TouchPhase::Canceled;
  return std::nullopt;
}

}  // namespace

std::optional<InputScript> InputScript::Load(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    Log::Error("input script " + file.string() + ": cannot open the file");
    return std::nullopt;
  }
  std::stringstream ss;
  ss << in.rdbuf();
  return Parse(ss.str(), file.string());
}

std::optional<InputScript> InputScript::Parse(const std::string& text, const std::string& fileName) {
  auto parsed = JsonText::Parse(text, "input script " + fileName);
  if (!parsed) return std::nullopt;
  nlohmann::json doc = *std::move(parsed);
  // An empty list passes and gives a script without entries.
  if (!doc.is_object() || !doc.contains("touches") || !doc["touches"].is_array()) {
    Log::Error("input script " + fileName + ": expected an object with a \"touches\" list");
    return std::nullopt;
  }
  InputScript script;
  const auto& list = doc["touches"];
  for (size_t i = 0; i < list.size(); ++i) {
    const auto& t = list[i];
    std::string where = "input script " + fileName + ": touches[" + std::to_string(i) + "]";
    if (!t.is_object()) {
      Log::Error(where + ": expected an object; entry skipped");
      continue;
    }
    auto bad = [&](const char* field, const char* want) {
      Log::Error(where + "." + field + ": expected " + want + "; entry skipped");
    };
    // The entry is filled field by field and added only after the last check, so a skipped one
    // leaves nothing behind.
    Entry e;
    // The test for presence must come first, because reading a missing key of a const JSON object
    // is undefined. The number is read as long long so that 3000000000 is refused instead of being
    // cut down to an int. A value written as 10.0 is not an integer here.
    if (!t.contains("frame") || !t["frame"].is_number_integer() || t["frame"].get<long long>() < 0 ||
        t["frame"].get<long long>() > INT32_MAX) {
      bad("frame", "a frame number of 0 or more");
      continue;
    }
    e.frame = t["frame"].get<int>();
    if (!t.contains("finger") || !t["finger"].is_number_integer() || t["finger"].get<long long>() < 0 ||
        t["finger"].get<long long>() > 31) {
      bad("finger", "a finger number from 0 to 31");
      continue;
    }
    e.finger = t["finger"].get<int>();
    std::optional<TouchPhase> phase;
    if (t.contains("phase") && t["phase"].is_string()) phase = PhaseFromName(t["phase"].get<std::string>());
    if (!phase) {
      bad("phase", "\"down\", \"move\", \"up\" or \"cancel\"");
      continue;
    }
    e.phase = *phase;
    if (!t.contains("x") || !t["x"].is_number()) {
      bad("x", "a number");
      continue;
    }
    if (!t.contains("y") || !t["y"].is_number()) {
      bad("y", "a number");
      continue;
    }
    // Whole and fractional numbers are both accepted, and no range is checked, so a position may
    // lie outside the window.
    e.position = {t["x"].get<float>(), t["y"].get<float>()};
    script.entries.push_back(e);
  }
  // The sort must be stable: frames 10, 5, 10 become 5, 10, 10 with the two tens in file order, so
  // a "down" stays ahead of an "up" in the same frame.
  std::stable_sort(script.entries.begin(), script.entries.end(),
                   [](const Entry& a, const Entry& b) { return a.frame < b.frame; });
  return script;
}

}  // namespace rw
