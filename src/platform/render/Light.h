#pragma once
#include "platform/core/Behaviour.h"
#include "platform/math/Color.h"

namespace rw {

enum class LightType { Directional = 1 };

// The scene's directional light: shines along its +z. The first active light is the
// one used; it also carries the scene's ambient colour.
class Light : public Behaviour {
 public:
  Light();
  ~Light() override;

  LightType type() const { return LightType::Directional; }
  Color color() const { return color_; }
  void SetColor(Color c) { color_ = c; }
  float intensity() const { return intensity_; }
  void SetIntensity(float i) { intensity_ = i; }
  Color ambient() const { return ambient_; }
  void SetAmbient(Color c) { ambient_ = c; }

  /// The first enabled light on an active object, or null (the default light is used).
  static Light* Active();

 private:
  friend struct LightFields;
  Color color_{1, 0.97f, 0.92f, 1};
  float intensity_ = 1;
  Color ambient_{0.42f, 0.42f, 0.5f, 1};
};

}  // namespace rw
