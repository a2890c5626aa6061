/*
 * Loads the interface's sprites, atlases and fonts into static tables and answers look-ups by name
 * from them. LoadAllSprite has to run first, since the table look-ups search just what it filled;
 * a miss is logged and gives null. Textures and single sprites under texturePath bypass the tables
 * and go to Resources at each call.
 */
#include "ui/AtlasManager.h"

#include "platform/resources/Resources.h"
#include "shell/Logger.h"

using namespace rw;

template <class T>
std::vector<std::shared_ptr<T>> AtlasManager::GetAllAssetsSync(const std::string& assetDir) {
  if (assetDir.empty()) {
    Logger::LogError("AssetManager GetAllAssets  assetDir is null!");
    return {};
  }
  return Resources::LoadAll<T>(assetDir);
}

template <class T>
std::shared_ptr<T> AtlasManager::GetAssets(const std::string& asset) {
  if (asset.empty()) {
    Logger::LogError("AssetManager GetAllAssets  assetDir is null!");
    return nullptr;
  }
  return Resources::Load<T>(asset);
}

// The template bodies live here, so other source files can link only against the types
// instantiated below; a new asset type needs its own line.
template std::vector<std::shared_ptr<Sprite>> AtlasManager::GetAllAssetsSync<Sprite>(const std::string&);
template std::shared_ptr<Sprite> AtlasManager::GetAssets<Sprite>(const std::string&);
template std::shared_ptr<Texture2D> AtlasManager::GetAssets<Texture2D>(const std::string&);

void AtlasManager::LoadAllSprite() {
  allAtlas.clear();
  for (auto& name : allAtlasName) {
    // "main" gives "UI/Atlas/main/"; sprites and layout texts are read from the same folder so
    // that UIAtlas can pair them.
    std::string dir = std::string(atlasPath) + "Atlas/" + name + "/";
    allAtlas.emplace_back(name, GetAllAssetsSync<Sprite>(dir), Resources::LoadAll<TextAsset>(dir));
  }
  // Font names must be unique; a second font of a name keeps the first.
  allFonts.clear();
  for (auto& f : Resources::LoadAll<Font>(fontPath)) {
    if (!f) continue;
    if (!allFonts.try_emplace(f->name(), f->name(), f).second)
      Logger::LogError("two fonts named " + f->name() + " under " + fontPath);
  }
  allEquipSprites.clear();
  // The three folders share one table, and try_emplace keeps the first sprite of a name: a weapon
  // wins over a shield of the same name, with no log.
  for (auto* dir : {&weaponPath, &helmetPath, &shieldPath})
    for (auto& s : Resources::LoadAll<Sprite>(*dir))
      if (s) allEquipSprites.try_emplace(s->name, s);
  allprites.clear();
  for (auto& s : GetAllAssetsSync<Sprite>(atlasPath))
    if (s) allprites.try_emplace(s->name, s);
}

std::shared_ptr<Sprite> AtlasManager::GetAtlasSprite(const std::string& spName) {
  if (auto it = allprites.find(spName); it != allprites.end()) return it->second;
  Logger::LogError("can not get atlas sprite = " + spName);
  return nullptr;
}

std::shared_ptr<Sprite> AtlasManager::GetEquipSprite(const std::string& equipName) {
  if (auto it = allEquipSprites.find(equipName); it != allEquipSprites.end()) return it->second;
  Logger::LogError("can not get equipName sprite = " + equipName);
  return nullptr;
}

// The first atlas with the name answers alone: a sprite it lacks gives null and a log from
// UIAtlas::GetSprite, and no other atlas is tried. The pointer leads into allAtlas and dangles
// after the next LoadAllSprite.
const SpriteInfo* AtlasManager::GetSprite(const std::string& spriteName, const std::string& atlasName) {
  for (auto& a : allAtlas)
    if (a.AtlasName == atlasName) return a.GetSprite(spriteName);
  Logger::LogError("can not get sprite = " + spriteName + " in atlas = " + atlasName);
  return nullptr;
}

std::shared_ptr<Font> AtlasManager::GetFont(const std::string& name) {
  if (auto it = allFonts.find(name); it != allFonts.end()) return it->second.Fonts;
  Logger::LogError("can not get font = " + name);
  return nullptr;
}

std::shared_ptr<Texture2D> AtlasManager::GetTexture(const std::string& name) {
  return GetAssets<Texture2D>(texturePath + name);
}

std::shared_ptr<Sprite> AtlasManager::GetSpriteTexture(const std::string& name) {
  return GetAssets<Sprite>(texturePath + name);
}
