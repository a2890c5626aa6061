/*
 * Turns Language rows into text on screen. ShowLanguageText, LevelLabel and NumberedText get their
 * words from LanguageText, which picks the column by ConfigClass::CurLanguageType. What is to be
 * shown goes through SetNumText(const std::string&), which decodes line breaks and calls SetText
 * when the result differs from the present text.
 */
#include "ui/UIText.h"

#include "data/ConfigClass.h"
#include "data/LanguageMgr.h"
#include "platform/serialize/TypeRegistry.h"
#include "ui/AtlasManager.h"

RW_COMPONENT(UIText, rw::Text, f) { f.Field("curStrId", &UIText::curStrId); }

void UIText::OnEnable() { ShowLanguageText(); }

void UIText::ShowLanguageText() {
  if (curStrId.empty() || !LanguageMgr::data) return;
  std::string shown = LanguageText(curStrId);
  // A missing row leaves the text that is already there.
  if (!shown.empty()) SetNumText(shown);
}

std::string UIText::LanguageText(const std::string& id) {
  if (!LanguageMgr::data) return {};
  auto row = LanguageMgr::data->GetColume(id);  // logs a miss
  if (!row) return {};
  // Points into row, so the text has to be copied out before row goes, as the return by value
  // does.
  const std::string* text = &row->English;
  switch (ConfigClass::CurLanguageType) {
    case LanguageType::Chinese:
    case LanguageType::SimpleChinese:
    case LanguageType::ChineseTraditional: text = &row->ChineseSimplified; break;
    case LanguageType::Japanese: text = &row->Japanese; break;
    default: break;
  }
  return text->empty() ? row->English : *text;
}

std::string UIText::LevelLabel(int level) {
  std::string word = LanguageText(kLevelWordId);
  return (word.empty() ? "LEVEL" : word) + " " + std::to_string(level);
}

std::string UIText::NumberedText(const std::string& id, int n, const std::string& fallback) {
  std::string text = LanguageText(id);
  if (text.empty()) text = fallback;
  // "Day {0}" with 3: the mark is found at 4 and its three characters give way to "3", making "Day
  // 3".
  if (auto at = text.find("{0}"); at != std::string::npos) return text.replace(at, 3, std::to_string(n));
  return text + " " + std::to_string(n);
}

void UIText::SetNumText(const std::string& data) {
  std::string out;
  out.reserve(data.size());
  for (size_t i = 0; i < data.size(); ++i) {
    // The bounds test comes before data[i + 1] is read, so a backslash at the very end is copied
    // as it is.
    if (data[i] == '\\' && i + 1 < data.size() && data[i + 1] == 'n') {
      out += '\n';
      ++i;
    } else {
      out += data[i];
    }
  }
  // Unchanged text keeps its raster; only a new string is laid out again.
  if (out != text()) SetText(std::move(out));
}

void UIText::SetNumText(int data) { SetNumText(std::to_string(data)); }

void UIText::SetNumText(int data, bool isChange) {
  if (auto f = AtlasManager::GetFont(isChange ? "Avenir" : "number_02")) SetFont(f);
  SetNumText(data);
}

void UIText::SetEmpty() {
  if (!text().empty()) SetText("");
}
