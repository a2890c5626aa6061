/*
 * Turns a sprite's layout line into its rectangle and pivot; without a line both stay at their
 * defaults, and a missing field or unreadable number counts as 0.
 */
#include "ui/SpriteInfo.h"

#include "toolkit/NumberParse.h"
#include "toolkit/StringHelper.h"

SpriteInfo::SpriteInfo(std::string name, std::shared_ptr<rw::Sprite> sp, const std::optional<std::string>& str)
    : SpName(std::move(name)), CurSprite(std::move(sp)) {
  if (!str) return;
  auto fields = StringHelper::Split(*str, ';');
  auto num = [&](size_t i) {
    if (i >= fields.size()) return 0.0f;
    return NumberParse::Float(StringHelper::Trim(fields[i])).value_or(0.0f);
  };
  CurRect = rw::Rect{num(5), num(6), num(7), num(8)};
  PivotVec = rw::Vector2{num(9), num(10)};
}
