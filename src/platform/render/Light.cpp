/*
 * Declares the light's serialized fields and keeps lights in a registry, joined on construction
 * and left on destruction, which Active searches.
 */
#include "platform/render/Light.h"

#include "platform/render/Registry.h"
#include "platform/serialize/TypeRegistry.h"

namespace rw {

struct LightFields {
  static void Add(FieldBuilder<Light>& f) {
    f.Field("color", &Light::color_);
    f.Field("intensity", &Light::intensity_);
    f.Field("ambient", &Light::ambient_);
  }
};
RW_COMPONENT(Light, Behaviour, f) { LightFields::Add(f); }

Light::Light() { Registry<Light>::Add(this); }
Light::~Light() { Registry<Light>::Remove(this); }

// The first live, enabled light in registry order wins; null without one.
Light* Light::Active() {
  for (Light* l : Registry<Light>::All())
    if (IsLive(l) && l->enabled()) return l;
  return nullptr;
}

}  // namespace rw
