/*
 * Builds sprites from a texture and a pixel rectangle, and loads them from a PNG with an optional
 * JSON file beside it. LoadFile first makes a sprite covering the whole texture, then overrides
 * one field at a time, so a rejected field keeps its default while the others still apply.
 */
#include "platform/render/Sprite.h"

#include <fstream>
#include <sstream>
#include <nlohmann/json.hpp>

#include "platform/log/Log.h"
#include "platform/serialize/JsonText.h"
#include "platform/serialize/TypeRegistry.h"

namespace rw {

Rect Sprite::uvRect() const {
  // Without a usable texture size the whole 0 to 1 range is returned, which also avoids dividing
  // by zero.
  if (!texture || texture->width() == 0 || texture->height() == 0) return {0, 0, 1, 1};
  float w = static_cast<float>(texture->width()), h = static_cast<float>(texture->height());
  // In a 200x100 texture, the rect (50, 0, 100, 50) gives (0.25, 0, 0.5, 0.5).
  return {rect.x / w, rect.y / h, rect.width / w, rect.height / h};
}

std::shared_ptr<Sprite> Sprite::Create(std::shared_ptr<Texture2D> tex, Rect rect, Vector2 pivot, float ppu,
                                       Vector4 border) {
  auto s = std::make_shared<Sprite>();
  // Read the name before the next line moves `tex` away.
  s->name = tex ? tex->name : "";
  s->texture = std::move(tex);
  s->rect = rect;
  s->pivot = pivot;
  s->pixelsPerUnit = ppu;
  s->border = border;
  return s;
}

namespace {
// On failure `out` may already be partly overwritten, so callers use it only after true.
bool ReadFloats(const nlohmann::json& v, float* out, size_t n) {
  if (!v.is_array() || v.size() != n) return false;
  for (size_t i = 0; i < n; ++i) {
    if (!v[i].is_number() || !detail::NumberFits<float>(v[i])) return false;
    out[i] = v[i].get<float>();
  }
  return true;
}
}  // namespace

std::shared_ptr<Sprite> Sprite::LoadFile(const std::filesystem::path& png, const std::string& resourceName) {
  auto tex = Texture2D::LoadPng(png, resourceName);
  std::string leaf = std::filesystem::path(resourceName).filename().string();
  auto s = Create(tex, {0, 0, static_cast<float>(tex->width()), static_cast<float>(tex->height())});
  s->name = leaf;
  if (tex->isPlaceholder()) return s;

  auto meta = png;
  // Only the last extension is replaced: "gem.png" looks for "gem.sprite.json".
  meta.replace_extension(".sprite.json");
  if (!std::filesystem::exists(meta)) return s;
  const std::string where = "Sprite '" + resourceName + "' (" + meta.string() + ")";
  std::ifstream in(meta, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  auto parsed = JsonText::Parse(text.str(), where, {.consequence = "; using the defaults"});
  if (!parsed) return s;
  nlohmann::json j = *std::move(parsed);
  auto bad = [&](const std::string& field, const std::string& why) {
    Log::Error(where + ": field '" + field + "' " + why + "; using the default");
  };
  // contains() is false for anything but an object, so without this check a top-level array would
  // be passed over with no message.
  if (!j.is_object()) {
    bad("(file)", "is not a JSON object");
    return s;
  }
  float f[4];
  if (j.contains("rect")) {
    // In a 64x64 texture [32, 0, 32, 64] just fits, as 32 + 32 = 64, while [40, 0, 32, 64] reaches
    // 72 and is refused.
    if (ReadFloats(j["rect"], f, 4) && f[2] > 0 && f[3] > 0 && f[0] >= 0 && f[1] >= 0 &&
        f[0] + f[2] <= tex->width() && f[1] + f[3] <= tex->height())
      s->rect = {f[0], f[1], f[2], f[3]};
    else
      bad("rect", "must be [x, y, w, h] inside the " + std::to_string(tex->width()) + "x" +
                      std::to_string(tex->height()) + " texture");
  }
  if (j.contains("pivot")) {
    if (ReadFloats(j["pivot"], f, 2)) s->pivot = {f[0], f[1]};
    else bad("pivot", "must be [x, y]");
  }
  if (j.contains("border")) {
    if (ReadFloats(j["border"], f, 4) && f[0] >= 0 && f[1] >= 0 && f[2] >= 0 && f[3] >= 0)
      s->border = {f[0], f[1], f[2], f[3]};
    else bad("border", "must be [left, bottom, right, top] of non-negative pixels");
  }
  if (j.contains("pixelsPerUnit")) {
    // Zero is refused along with negative values, and the type is tested first because
    // get<float>() throws on a non-number such as a string.
    if (j["pixelsPerUnit"].is_number() && detail::NumberFits<float>(j["pixelsPerUnit"]) &&
        j["pixelsPerUnit"].get<float>() > 0)
      s->pixelsPerUnit = j["pixelsPerUnit"].get<float>();
    else bad("pixelsPerUnit", "must be a positive number");
  }
  return s;
}

}  // namespace rw
