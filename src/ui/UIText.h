#pragma once
#include <string>

#include "platform/canvas/Text.h"

// The game's text element: the canvas text plus number formatting and the two number
// fonts.
class UIText : public rw::Text {
 public:
  std::string curStrId;

  // Shows the text with every backslash + n turned into a line break.
  void SetNumText(const std::string& data);
  void SetNumText(int data);
  // Picks the font first: "Avenir" when isChange, else "number_02".
  void SetNumText(int data, bool isChange);
  void SetEmpty();
};
