#pragma once
#include <map>
#include <vector>

#include "platform/canvas/PointerEventData.h"
#include "platform/core/World.h"

namespace rw {

class Graphic;
struct Touch;

// Routes each finger (finger 0 is also the mouse) to the topmost raycastable canvas
// graphic under it, at the start of every frame right after input: enter and down when
// it goes down, enter/exit as it moves across elements, begin-drag once it has moved
// pixelDragThreshold pixels, drag on each move, and up, click (only when down and up
// find the same handler and no drag took the press), end-drag and exit when it is
// lifted. Handlers are looked up from the hit element through its parents. Touch
// semantics throughout: a pointer that does not touch (a hovering mouse) sends nothing.
class EventSystem : public WorldService {
 public:
  EventSystem();
  ~EventSystem() override;
  static EventSystem* current() { return &World::Current().Get<EventSystem>(); }

  // Whether the finger touches the screen over a UI element this frame; -1 asks about
  // any touching finger. False when no finger touches, wherever the mouse is.
  static bool IsPointerOverGameObject(int fingerId = -1);
  // The topmost raycastable element at a screen point, or null.
  static GameObject* RaycastTop(Vector2 screenPoint);

  int pixelDragThreshold = 10;
  // The data of a finger seen this run, or null.
  const PointerEventData* GetPointerData(int fingerId) const;

 private:
  void Process();
  void ProcessTouch(const Touch& t);
  void Press(PointerEventData& d, GameObject* hit);
  void Release(PointerEventData& d, GameObject* hit);
  void Drag(PointerEventData& d);
  void ExitAndEnter(PointerEventData& d, GameObject* newEnter);

  int hook_ = 0;
  std::map<int, PointerEventData> pointers_;
  std::vector<int> overUi_;  // fingers over an element this frame
};

}  // namespace rw
