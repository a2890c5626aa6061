#include "platform/device/Clipboard.h"

#include <SDL.h>

#include "platform/log/Log.h"

namespace rw {

namespace {
std::string& Kept() {
  static std::string text;
  return text;
}
bool HasSystemClipboard() { return SDL_WasInit(SDL_INIT_VIDEO) != 0; }
}  // namespace

bool Clipboard::SetText(const std::string& text) {
  Kept() = text;
  if (HasSystemClipboard() && SDL_SetClipboardText(text.c_str()) == 0) return true;
  // The text itself stays out of the log: players copy codes and ids.
  Log::Info("clipboard: no system clipboard; " + std::to_string(text.size()) + " bytes kept in the game");
  return false;
}

std::string Clipboard::GetText() {
  if (HasSystemClipboard() && SDL_HasClipboardText()) {
    char* t = SDL_GetClipboardText();
    std::string s = t ? t : "";
    SDL_free(t);
    return s;
  }
  return Kept();
}

}  // namespace rw
