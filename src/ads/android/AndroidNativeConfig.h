#pragma once

// Size and position of the native ad, in pixels.
struct AndroidNativeConfig {
  static inline int Width = 0;
  static inline int Height = 0;
  static inline int StartX = 0;
  static inline int StartY = 0;
};
