/*
 * Gives one interface element a set of assignable callback slots, fed by the platform's pointer
 * and drag handler interfaces. Get finds or adds the listener on the object, the caller assigns a
 * slot, and the matching handler method later calls it with the element. Assigning a slot replaces
 * what was there, so two users of one element have to pick different slots or share one callback.
 */
#pragma once
#include <functional>

#include "platform/canvas/IBeginDragHandler.h"
#include "platform/canvas/IDragHandler.h"
#include "platform/canvas/IEndDragHandler.h"
#include "platform/canvas/IPointerClickHandler.h"
#include "platform/canvas/IPointerDownHandler.h"
#include "platform/canvas/IPointerEnterHandler.h"
#include "platform/canvas/IPointerExitHandler.h"
#include "platform/canvas/IPointerUpHandler.h"
#include "platform/canvas/PointerEventData.h"
#include "platform/core/Behaviour.h"
#include "platform/core/GameObject.h"

// Turns the pointer notifications of one interface element into plain callbacks; one
// listener per element, each callback slot holding at most one callback.
class EventTriggerListener : public rw::Behaviour,
                             public rw::IPointerClickHandler,
                             public rw::IPointerDownHandler,
                             public rw::IPointerUpHandler,
                             public rw::IPointerEnterHandler,
                             public rw::IPointerExitHandler,
                             public rw::IBeginDragHandler,
                             public rw::IDragHandler,
                             public rw::IEndDragHandler {
 public:
  using VoidDelegate = std::function<void(rw::GameObject*)>;
  using PointerDelegate = std::function<void(rw::GameObject*, rw::PointerEventData&)>;

  // These get the element alone, for callers that do not need the event data.
  VoidDelegate onClick, onDown, onEnter, onExit, onUp, onSelect, onUpdateSelect;
  // These also get the event data by reference, so what a callback changes in it is seen by the
  // code that sent the notification.
  PointerDelegate onDragStart, onDrag, onDragEnd, onPointDown, onPointUp;

  // The element's listener, added when it has none.
  static EventTriggerListener* Get(rw::GameObject* go);

  void OnPointerClick(rw::PointerEventData& eventData) override;
  void OnPointerDown(rw::PointerEventData& eventData) override;
  void OnPointerUp(rw::PointerEventData& eventData) override;
  void OnPointerEnter(rw::PointerEventData& eventData) override;
  void OnPointerExit(rw::PointerEventData& eventData) override;
  void OnBeginDrag(rw::PointerEventData& eventData) override;
  void OnDrag(rw::PointerEventData& eventData) override;
  void OnEndDrag(rw::PointerEventData& eventData) override;
  void OnSelect();
  void OnUpdateSelected();
};
