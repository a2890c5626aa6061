#pragma once
#include <string>

#include "platform/canvas/Text.h"

// The game's text element: the canvas text plus number formatting, the two number
// fonts, and the Language row it shows in the player's language.
// Depends on: the Language table and the current language (data).
class UIText : public rw::Text {
 public:
  // Language row id; a text with one shows that row whenever it is enabled and once the
  // tables have loaded. Empty: the text shows what it is given.
  std::string curStrId;
  // The row of the word "level" that the level counters put before the number.
  static constexpr const char* kLevelWordId = "2";
  // The row of the in-game day counter, with "{0}" where the number goes.
  static constexpr const char* kDayCounterId = "23";

  void OnEnable() override;
  // Shows row `curStrId` in the current language; nothing without an id or a table.
  void ShowLanguageText();
  // Row `id` in the current language (English where the row leaves that language empty);
  // empty before the table has loaded or when the row is missing (the miss is logged).
  static std::string LanguageText(const std::string& id);
  // "LEVEL 12" in the player's language, the same on every panel ("LEVEL" before the
  // table has loaded).
  static std::string LevelLabel(int level);
  // Row `id` with its "{0}" replaced by `n` (the number after the text when the row has
  // no "{0}" or is missing; `fallback` is the text then).
  static std::string NumberedText(const std::string& id, int n, const std::string& fallback);

  // Shows the text with every backslash + n turned into a line break.
  void SetNumText(const std::string& data);
  void SetNumText(int data);
  // Picks the font first: "Avenir" when isChange, else "number_02".
  void SetNumText(int data, bool isChange);
  void SetEmpty();
};
