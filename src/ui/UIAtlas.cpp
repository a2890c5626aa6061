/*
 * Pairs each sprite with the first layout line that starts with its name and keeps both as a
 * SpriteInfo, in the order of the sprites. A sprite without a line is still listed, just without
 * layout values.
 */
#include "ui/UIAtlas.h"

#include "shell/Logger.h"
#include "toolkit/StringHelper.h"

UIAtlas::UIAtlas(std::string name, const std::vector<std::shared_ptr<rw::Sprite>>& sprites,
                 const std::vector<std::shared_ptr<rw::TextAsset>>& textAsset)
    : AtlasName(std::move(name)) {
  std::vector<std::string> lines;
  for (auto& t : textAsset)
    if (t)
      for (auto& l : StringHelper::Split(t->text, '\n')) lines.push_back(l);
  for (auto& sp : sprites) {
    if (!sp) continue;
    // Matched by prefix: a line of a longer name that starts with this one also fits.
    std::optional<std::string> line;
    for (auto& l : lines)
      if (l.starts_with(sp->name)) {
        line = l;
        break;
      }
    SpriteInfos.emplace_back(sp->name, sp, line);
  }
}

// The result points into SpriteInfos, so the atlas has to outlive it.
const SpriteInfo* UIAtlas::GetSprite(const std::string& spriteName) const {
  for (auto& s : SpriteInfos)
    if (s.SpName == spriteName) return &s;
  Logger::LogError("can not get Sprite = " + spriteName + " in atlas = " + AtlasName);
  return nullptr;
}
