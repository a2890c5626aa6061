#pragma once
#include <memory>
#include <string>
#include <vector>

#include "platform/render/Sprite.h"
#include "platform/resources/TextAsset.h"
#include "ui/SpriteInfo.h"

// A named list of sprites with layout data from the text files beside them.
class UIAtlas {
 public:
  UIAtlas(std::string name, const std::vector<std::shared_ptr<rw::Sprite>>& sprites,
          const std::vector<std::shared_ptr<rw::TextAsset>>& textAsset);

  const SpriteInfo* GetSprite(const std::string& spriteName) const;

  std::string AtlasName;
  std::vector<SpriteInfo> SpriteInfos;
};
