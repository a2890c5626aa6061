// Registers the render asset types with the resource store.
#include "platform/render/Font.h"
#include "platform/render/Material.h"
#include "platform/render/Sprite.h"
#include "platform/render/Texture2D.h"
#include "platform/resources/Resources.h"

namespace rw {

namespace {

// Initialising this constant is what runs the registrations, during static initialisation and
// without a call from elsewhere; the returned value only gives the lambda something to initialise.
const bool registered = [] {
  Resources::RegisterLoader<Texture2D>({".png"}, [](const std::filesystem::path& f, const std::string& p) {
    return Texture2D::LoadPng(f, p);
  });
  // The same extension as for textures: the type asked for decides whether an image comes back as
  // a Texture2D or a Sprite.
  Resources::RegisterLoader<Sprite>({".png"}, [](const std::filesystem::path& f, const std::string& p) {
    return Sprite::LoadFile(f, p);
  });
  Resources::RegisterLoader<Material>({".mat.json"}, [](const std::filesystem::path& f, const std::string& p) {
    // Textures named by a material are loaded through the resource store. The cast is unchecked
    // and relies on a Texture2D request yielding a Texture2D.
    return Material::LoadFile(f, p, [](const std::string& tex) {
      std::string why;
      return std::static_pointer_cast<Texture2D>(Resources::TryLoad(typeid(Texture2D), tex, why));
    });
  });
  Resources::MarkReadAhead(typeid(Material));
  Resources::RegisterLoader<Font>({".font.json"}, [](const std::filesystem::path& f, const std::string& p) {
    return Font::LoadAlias(f, p);
  });
  // A scene naming a missing image or material draws magenta rather than plain white.
  Resources::RegisterStandIn<Texture2D>([] { return Texture2D::Placeholder(); });
  Resources::RegisterStandIn<Sprite>([] {
    // Built on the first request and then shared by all sprites that fall back to it, so a change
    // to it would show in each of them.
    static const auto sprite = [] {
      auto tex = Texture2D::Placeholder();
      auto s = Sprite::Create(tex, Rect(0, 0, static_cast<float>(tex->width()), static_cast<float>(tex->height())));
      s->name = "placeholder";
      return s;
    }();
    return sprite;
  });
  Resources::RegisterStandIn<Material>([] {
    // One shared instance as well: setting a property on it through one user alters it for the
    // others.
    static const auto mat = [] {
      auto m = std::make_shared<Material>();
      m->name = "placeholder";
      m->SetMainTexture(Texture2D::Placeholder());
      return m;
    }();
    return mat;
  });
  return true;
}();

}  // namespace

}  // namespace rw
