/*
 * Forwards input queries to the current world's InputSystem. The system is looked up again on each
 * call, so no pointer outlives its world and a new world takes effect at once.
 */
#include "platform/input/Input.h"

#include "platform/input/InputSystem.h"

namespace rw {

namespace {
// Without a world there is no input: every query reads as idle.
const InputSystem* System() { return World::HasCurrent() ? &InputSystem::Current() : nullptr; }
}  // namespace

// The null test comes first and stops the expression, so without a world the button reads as not
// pressed.
bool Input::GetMouseButtonDown(int button) { auto* s = System(); return s && s->mouseButtonDown(button); }
bool Input::GetMouseButton(int button) { auto* s = System(); return s && s->mouseButtonHeld(button); }
bool Input::GetMouseButtonUp(int button) { auto* s = System(); return s && s->mouseButtonUp(button); }
Vector2 Input::mousePosition() { auto* s = System(); return s ? s->mousePosition() : Vector2{}; }
int Input::touchCount() { auto* s = System(); return s ? static_cast<int>(s->touches().size()) : 0; }

Touch Input::GetTouch(int index) {
  auto* s = System();
  // Negative indexes must be refused before the cast to size_t below. With two touches, 0 and 1
  // are valid.
  if (!s || index < 0 || index >= static_cast<int>(s->touches().size())) return {};
  return s->touches()[static_cast<size_t>(index)];
}

Vector3 Input::acceleration() { auto* s = System(); return s ? s->acceleration() : Vector3{}; }
bool Input::GetKey(KeyCode key) { auto* s = System(); return s && s->key(key); }
bool Input::GetKeyDown(KeyCode key) { auto* s = System(); return s && s->keyDown(key); }
bool Input::GetKeyUp(KeyCode key) { auto* s = System(); return s && s->keyUp(key); }

}  // namespace rw
