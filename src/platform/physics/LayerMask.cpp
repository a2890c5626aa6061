/*
 * Translates between layer names, indices and bit masks through one fixed table, searched
 * linearly.
 */
#include "platform/physics/LayerMask.h"

#include <array>

namespace rw {

namespace {
constexpr std::array<std::string_view, LayerMask::kLayerCount> kNames = {
    "Default", "TransparentFX", "Ignore Raycast", "", "Water", "UI",
    "Player", "Npc", "Stage", "Ground", "Pickup", "Terrain"};
}  // namespace

int LayerMask::NameToLayer(std::string_view name) {
  // Table entries past the listed names are empty views, so an empty name would otherwise match
  // one.
  if (name.empty()) return -1;
  for (int i = 0; i < kLayerCount; ++i)
    if (kNames[static_cast<size_t>(i)] == name) return i;
  return -1;
}

std::string LayerMask::LayerToName(int layer) {
  if (layer < 0 || layer >= kLayerCount) return "";
  return std::string(kNames[static_cast<size_t>(layer)]);
}

int LayerMask::GetMask(std::initializer_list<std::string_view> names) {
  unsigned mask = 0;
  // "Player" (6) and "Ground" (9) give 64 | 512 = 576.
  for (std::string_view n : names)
    if (int l = NameToLayer(n); l >= 0) mask |= 1u << l;
  return static_cast<int>(mask);
}

}  // namespace rw
