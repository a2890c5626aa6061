/*
 * Declares static tables and the look-ups over them; all members are static, so callers share the
 * same data. LoadAllSprite empties and refills the tables, and the look-ups match the exact name.
 * GetTexture and GetSpriteTexture load by path instead.
 */
#pragma once
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/render/Font.h"
#include "platform/render/Sprite.h"
#include "platform/render/Texture2D.h"
#include "ui/UIAtlas.h"
#include "ui/UIFonts.h"

// The catalogue of interface sprites, atlases and fonts, filled once at start-up so
// panels ask for them by name without loading anything later.
class AtlasManager {
 public:
  static inline std::vector<std::string> allAtlasName{"main", "Icons", "Icons"};
  // Owns the SpriteInfo objects that GetSprite points to, so clearing it ends those pointers.
  static inline std::vector<UIAtlas> allAtlas;
  static inline std::string fontPath = "Fonts/";
  static inline std::string texturePath = "UI/Texture/";
  static inline std::map<std::string, UIFonts> allFonts;
  static inline std::string weaponPath = "Sprites/Equips/Weapon/";
  static inline std::string helmetPath = "Sprites/Equips/Helmet/";
  static inline std::string shieldPath = "Sprites/Equips/Shield/";
  // Keyed by sprite name across all three equipment folders, so a name has to be unique among them
  // to be found.
  static inline std::map<std::string, std::shared_ptr<rw::Sprite>> allEquipSprites;
  static constexpr const char* atlasPath = "UI/";
  static inline std::map<std::string, std::shared_ptr<rw::Sprite>> allprites;

  static void LoadAllSprite();
  static std::shared_ptr<rw::Sprite> GetAtlasSprite(const std::string& spName);
  static std::shared_ptr<rw::Font> GetFont(const std::string& name);
  static const SpriteInfo* GetSprite(const std::string& spriteName, const std::string& atlasName = "main");
  static std::shared_ptr<rw::Sprite> GetEquipSprite(const std::string& equipName);
  static std::shared_ptr<rw::Texture2D> GetTexture(const std::string& name);
  static std::shared_ptr<rw::Sprite> GetSpriteTexture(const std::string& name);

  // Defined in the source file, for the types instantiated there.
  template <class T>
  static std::vector<std::shared_ptr<T>> GetAllAssetsSync(const std::string& assetDir);
  template <class T>
  static std::shared_ptr<T> GetAssets(const std::string& asset);
};
