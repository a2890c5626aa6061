/*
 * Plays a rumble on the first haptic device that supports it, and otherwise logs the request.
 */
#include "platform/device/Vibration.h"

#include <SDL.h>

#include <string>

#include "platform/log/Log.h"

namespace rw {

namespace {

// Opened on first use, with a window only (headless runs have no devices).
SDL_Haptic* Motor() {
  static bool tried = false;
  static SDL_Haptic* motor = nullptr;
  // A call before video starts does not count as a try, so a later one can still search. After
  // that the result is kept, even when it is null.
  if (tried || !SDL_WasInit(SDL_INIT_VIDEO)) return motor;
  tried = true;
  if (SDL_InitSubSystem(SDL_INIT_HAPTIC) != 0) return nullptr;
  for (int i = 0; i < SDL_NumHaptics() && !motor; ++i) {
    motor = SDL_HapticOpen(i);
    if (motor && SDL_HapticRumbleInit(motor) != 0) {
      SDL_HapticClose(motor);
      motor = nullptr;
    }
  }
  // A motor that was found needs the subsystem to stay up.
  if (!motor) SDL_QuitSubSystem(SDL_INIT_HAPTIC);
  return motor;
}

}  // namespace

void Vibration::Vibrate(int milliseconds) {
  if (milliseconds <= 0) return;
  if (SDL_Haptic* m = Motor(); m && SDL_HapticRumblePlay(m, 0.75f, static_cast<Uint32>(milliseconds)) == 0) return;
  Log::Info("vibrate " + std::to_string(milliseconds) + " ms (no vibration motor)");
}

}  // namespace rw
