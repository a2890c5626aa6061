/*
 * A float RGBA colour with per-channel arithmetic. Apart from the blend factor in Lerp nothing is
 * clamped, so sums and products may leave 0 to 1.
 */
#pragma once
#include <cstdint>

#include "platform/math/Mathf.h"

namespace rw {

struct Color {
  float r = 0, g = 0, b = 0, a = 1;
  constexpr Color() = default;
  constexpr Color(float r_, float g_, float b_, float a_ = 1.0f) : r(r_), g(g_), b(b_), a(a_) {}
  bool operator==(const Color& o) const = default;
  // Multiplies alpha as well, so tinting with a half transparent colour halves the opacity.
  Color operator*(const Color& o) const { return {r * o.r, g * o.g, b * o.b, a * o.a}; }
  Color operator*(float s) const { return {r * s, g * s, b * s, a * s}; }
  Color operator+(const Color& o) const { return {r + o.r, g + o.g, b + o.b, a + o.a}; }
  static Color Lerp(const Color& x, const Color& y, float t) {
    // Holds the result between the two colours: a t of 1.5 gives y.
    t = Mathf::Clamp01(t);
    return {x.r + (y.r - x.r) * t, x.g + (y.g - x.g) * t, x.b + (y.b - x.b) * t,
            x.a + (y.a - x.a) * t};
  }
  // From 0xRRGGBBAA.
  static constexpr Color FromRGBA(uint32_t v) {
    // Each byte is shifted down, masked and divided by 255: 0xFF800040 gives about (1, 0.502, 0,
    // 0.251).
    return {((v >> 24) & 0xff) / 255.0f, ((v >> 16) & 0xff) / 255.0f, ((v >> 8) & 0xff) / 255.0f,
            (v & 0xff) / 255.0f};
  }
  static constexpr Color white() { return {1, 1, 1, 1}; }
  static constexpr Color black() { return {0, 0, 0, 1}; }
  static constexpr Color clear() { return {0, 0, 0, 0}; }
  static constexpr Color red() { return {1, 0, 0, 1}; }
  static constexpr Color green() { return {0, 1, 0, 1}; }
  static constexpr Color blue() { return {0, 0, 1, 1}; }
  static constexpr Color yellow() { return {1, 0.92f, 0.016f, 1}; }
  static constexpr Color magenta() { return {1, 0, 1, 1}; }
};

}  // namespace rw
