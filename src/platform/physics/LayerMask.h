#pragma once
#include <initializer_list>
#include <string>
#include <string_view>

namespace rw {

// The 32 object layers, by a fixed name table: 0 "Default", 1 "TransparentFX",
// 2 "Ignore Raycast", 4 "Water", 5 "UI", then the game's own layers from 6 on.
struct LayerMask {
  int value = 0;

  static constexpr int kLayerCount = 32;
  // -1 for an unknown or empty name.
  static int NameToLayer(std::string_view name);
  // "" for an unnamed or out-of-range layer.
  static std::string LayerToName(int layer);
  // The bits of the named layers; unknown names add nothing.
  static int GetMask(std::initializer_list<std::string_view> names);
  template <class... S>
  static int GetMask(S... names) {
    return GetMask({std::string_view(names)...});
  }
};

}  // namespace rw
