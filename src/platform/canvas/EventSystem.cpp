/*
 * Turns each frame's touches into pointer events on UI objects. A hook in the Input phase runs
 * Process, which raycasts every touch and sends it through press, hover, drag or release. What
 * must outlast a frame (the pressed, dragged and hovered objects) sits in one PointerEventData per
 * finger, which the handlers also receive. Press fills that state, Drag and ExitAndEnter update
 * it, and Release clears it.
 */
#include "platform/canvas/EventSystem.h"

#include <algorithm>

#include "platform/canvas/ExecuteEvents.h"
#include "platform/canvas/Graphic.h"
#include "platform/canvas/IBeginDragHandler.h"
#include "platform/canvas/IDragHandler.h"
#include "platform/canvas/IEndDragHandler.h"
#include "platform/canvas/IPointerClickHandler.h"
#include "platform/canvas/IPointerDownHandler.h"
#include "platform/canvas/IPointerEnterHandler.h"
#include "platform/canvas/IPointerExitHandler.h"
#include "platform/canvas/IPointerUpHandler.h"
#include "platform/input/InputSystem.h"
#include "platform/time/Time.h"

namespace rw {

namespace {

constexpr float kDoubleClickSeconds = 0.3f;

// A cancelled touch counts as lifted, so it goes through Release too and leaves no press, drag or
// hover held.
bool Lifted(const Touch& t) { return t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled; }

}  // namespace

EventSystem::EventSystem() {
  InputSystem::Current();  // its Input hook runs first
  hook_ = World::Current().AddHook(FramePhase::Input, [this] { Process(); });
}

EventSystem::~EventSystem() {
  // The hook captures `this`, so it must not outlive the object; at shutdown the world may already
  // be gone.
  if (World::HasCurrent()) World::Current().RemoveHook(hook_);
}

// A negative id asks about any finger. The list is rebuilt by Process, and a finger lifted this
// frame over the UI is still in it.
bool EventSystem::IsPointerOverGameObject(int fingerId) {
  const auto& over = current()->overUi_;
  if (fingerId < 0) return !over.empty();
  return std::find(over.begin(), over.end(), fingerId) != over.end();
}

GameObject* EventSystem::RaycastTop(Vector2 screenPoint) {
  std::vector<Graphic*> targets = Graphic::RaycastTargets();
  // Walks from the back of the list, so of overlapping graphics the later one wins.
  for (auto it = targets.rbegin(); it != targets.rend(); ++it)
    if ((*it)->Raycast(screenPoint, (*it)->eventCamera())) return (*it)->gameObject();
  return nullptr;
}

const PointerEventData* EventSystem::GetPointerData(int fingerId) const {
  auto it = pointers_.find(fingerId);
  return it == pointers_.end() ? nullptr : &it->second;
}

void EventSystem::Process() {
  overUi_.clear();
  // Copy: handlers may inject input or change the scene while we walk.
  std::vector<Touch> touches = InputSystem::Current().touches();
  for (const Touch& t : touches) ProcessTouch(t);
}

void EventSystem::ProcessTouch(const Touch& t) {
  // Creates the entry on the finger's first touch; Release resets its fields but keeps the entry.
  PointerEventData& d = pointers_[t.fingerId];
  d.pointerId = t.fingerId;
  d.position = t.position;
  d.delta = t.deltaPosition;
  d.used = false;
  GameObject* hit = RaycastTop(t.position);
  d.pointerCurrentRaycast = {hit, t.position};
  if (hit) overUi_.push_back(t.fingerId);

  if (t.phase == TouchPhase::Began) Press(d, hit);
  if (Lifted(t)) {
    Release(d, hit);
    return;
  }
  // Press has already updated the hover for a touch that began this frame.
  if (t.phase != TouchPhase::Began) ExitAndEnter(d, hit);
  Drag(d);
}

void EventSystem::Press(PointerEventData& d, GameObject* hit) {
  d.eligibleForClick = true;
  d.delta = {};
  d.dragging = false;
  d.pressPosition = d.position;
  d.pointerPressRaycast = d.pointerCurrentRaycast;
  // Hover moves before the press is sent, so OnPointerEnter reaches an element ahead of its
  // OnPointerDown.
  ExitAndEnter(d, hit);

  GameObject* pressed = ExecuteEvents::ExecuteHierarchy<IPointerDownHandler>(
      hit, d, &IPointerDownHandler::OnPointerDown, "OnPointerDown");
  // When nothing takes the down event, the click handler becomes the press, so an element that
  // only handles clicks can still match in Release.
  if (!pressed) pressed = ExecuteEvents::GetEventHandler<IPointerClickHandler>(hit);
  float now = Time::realtimeSinceStartup();
  if (pressed && pressed == d.pointerPress.get() && now - d.clickTime < kDoubleClickSeconds)
    ++d.clickCount;
  else
    d.clickCount = 1;
  d.clickTime = now;
  d.pointerPress = pressed;
  d.rawPointerPress = hit;
  d.pointerDrag = ExecuteEvents::GetEventHandler<IDragHandler>(hit);
}

void EventSystem::Release(PointerEventData& d, GameObject* hit) {
  GameObject* press = d.pointerPress.get();
  ExecuteEvents::Execute<IPointerUpHandler>(press, d, &IPointerUpHandler::OnPointerUp, "OnPointerUp");
  GameObject* upHandler = ExecuteEvents::GetEventHandler<IPointerClickHandler>(hit);
  // A click needs the release to resolve to the same object as the press; sliding off a button
  // before lifting gives it the up event only.
  if (press && press == upHandler && d.eligibleForClick)
    ExecuteEvents::Execute<IPointerClickHandler>(press, d, &IPointerClickHandler::OnPointerClick, "OnPointerClick");
  d.eligibleForClick = false;
  d.pointerPress = nullptr;
  d.rawPointerPress = nullptr;
  // The press and drag fields are cleared only after their own events, so handlers can still read
  // them. The order is up, click, end drag, then the exits.
  if (d.dragging)
    ExecuteEvents::Execute<IEndDragHandler>(d.pointerDrag.get(), d, &IEndDragHandler::OnEndDrag, "OnEndDrag");
  d.dragging = false;
  d.pointerDrag = nullptr;
  ExitAndEnter(d, nullptr);
}

void EventSystem::Drag(PointerEventData& d) {
  GameObject* drag = d.pointerDrag.get();
  if (!drag || !d.IsPointerMoving()) return;
  if (!d.dragging) {
    float threshold = static_cast<float>(pixelDragThreshold);
    // Distance is taken from the press position, so slow movement adds up over frames. With a
    // threshold of 10, a move of (6, 8) gives 100 against 100 and starts the drag.
    if ((d.position - d.pressPosition).sqrMagnitude() < threshold * threshold) return;
    ExecuteEvents::Execute<IBeginDragHandler>(drag, d, &IBeginDragHandler::OnBeginDrag, "OnBeginDrag");
    d.dragging = true;
  }
  // A drag takes the press away from a different element: it gets its up, no click.
  if (GameObject* press = d.pointerPress.get(); press && press != d.pointerDrag.get()) {
    ExecuteEvents::Execute<IPointerUpHandler>(press, d, &IPointerUpHandler::OnPointerUp, "OnPointerUp");
    d.eligibleForClick = false;
    d.pointerPress = nullptr;
    d.rawPointerPress = nullptr;
  }
  // Reads pointerDrag again instead of using `drag`, since the handlers called above may have
  // changed it.
  ExecuteEvents::Execute<IDragHandler>(d.pointerDrag.get(), d, &IDragHandler::OnDrag, "OnDrag");
}

// Exit for the old element and its parents up to the one shared with the new element,
// then enter for the new element and its parents below that shared one.
void EventSystem::ExitAndEnter(PointerEventData& d, GameObject* newEnter) {
  if (!newEnter || !d.pointerEnter) {
    std::vector<Ref<GameObject>> hovered;
    // Taking the list out first keeps the loop valid if a handler changes d.hovered.
    hovered.swap(d.hovered);
    for (auto& h : hovered)
      ExecuteEvents::Execute<IPointerExitHandler>(h.get(), d, &IPointerExitHandler::OnPointerExit, "OnPointerExit");
    d.pointerEnter = nullptr;
    if (!newEnter) return;
  }
  if (d.pointerEnter.get() == newEnter) return;
  // Finds the nearest ancestor of the old element that also holds the new one. Going from A/B/C to
  // A/D it is A: C and B exit, D enters, and A hears nothing. With none shared, both walks run to
  // the root.
  Transform* common = nullptr;
  if (GameObject* old = d.pointerEnter.get())
    for (Transform* a = old->transform(); a && !common; a = a->parent())
      if (newEnter->transform()->IsChildOf(a)) common = a;
  if (GameObject* old = d.pointerEnter.get()) {
    for (Transform* t = old->transform(); t && t != common; t = t->parent()) {
      ExecuteEvents::Execute<IPointerExitHandler>(t->gameObject(), d, &IPointerExitHandler::OnPointerExit,
                                                  "OnPointerExit");
      // Dropped from the list so that a later full exit doesn't notify it twice.
      std::erase_if(d.hovered, [&](const Ref<GameObject>& h) { return h.get() == t->gameObject(); });
    }
  }
  d.pointerEnter = newEnter;
  for (Transform* t = newEnter->transform(); t && t != common; t = t->parent()) {
    ExecuteEvents::Execute<IPointerEnterHandler>(t->gameObject(), d, &IPointerEnterHandler::OnPointerEnter,
                                                 "OnPointerEnter");
    d.hovered.emplace_back(t->gameObject());
  }
}

}  // namespace rw
