/*
 * Drives the pointer events of the interface with injected touches and checks which handlers hear
 * of them and in what order. A touch is injected and one frame stepped; the event system finds the
 * element under the finger and calls its handlers, which append "name.What" to one shared list.
 * Tests compare that list as a whole, so a missing, extra or misplaced event fails. A first Step
 * lays the elements out before any touch.
 */
#include <gtest/gtest.h>

#include "platform/canvas/Canvas.h"
#include "platform/canvas/CanvasGroup.h"
#include "platform/canvas/EventSystem.h"
#include "platform/canvas/IBeginDragHandler.h"
#include "platform/canvas/IDragHandler.h"
#include "platform/canvas/IEndDragHandler.h"
#include "platform/canvas/IPointerClickHandler.h"
#include "platform/canvas/IPointerDownHandler.h"
#include "platform/canvas/IPointerEnterHandler.h"
#include "platform/canvas/IPointerExitHandler.h"
#include "platform/canvas/IPointerUpHandler.h"
#include "platform/canvas/Image.h"
#include "platform/canvas/RectTransform.h"
#include "platform/input/InputSystem.h"
#include "platform/render/Screen.h"
#include "support/TestWorld.h"

namespace rw {
namespace {

using Log_ = std::vector<std::string>;

// Press handlers only (a button).
struct Button : Behaviour, IPointerDownHandler, IPointerUpHandler, IPointerClickHandler,
                IPointerEnterHandler, IPointerExitHandler {
  // Must be set before the first event arrives, because Note writes through it unchecked; Handle
  // does that.
  Log_* out = nullptr;
  void Note(const char* what) { out->push_back(gameObject()->name() + "." + what); }
  void OnPointerDown(PointerEventData&) override { Note("Down"); }
  void OnPointerUp(PointerEventData&) override { Note("Up"); }
  void OnPointerClick(PointerEventData&) override { Note("Click"); }
  void OnPointerEnter(PointerEventData&) override { Note("Enter"); }
  void OnPointerExit(PointerEventData&) override { Note("Exit"); }
};

// Press and drag handlers (a slider knob, a scroll area).
struct Draggable : Button, IBeginDragHandler, IDragHandler, IEndDragHandler {
  // Keeps the position of each drag event, which the shared list of names cannot show.
  std::vector<Vector2> dragPositions;
  void OnBeginDrag(PointerEventData&) override { Note("BeginDrag"); }
  void OnDrag(PointerEventData& d) override {
    Note("Drag");
    dragPositions.push_back(d.position);
  }
  void OnEndDrag(PointerEventData&) override { Note("EndDrag"); }
};

class EventSystemTest : public test::TestWorld {
 protected:
  Log_ events;
  Transform* canvas = nullptr;

  void SetUp() override {
    TestWorld::SetUp();
    Screen::SetSize(450, 800);
    GameObject* go = world().CreateGameObject("Canvas");
    go->AddComponent<RectTransform>();
    go->AddComponent<Canvas>();  // overlay, no scaler: canvas units are screen pixels
    canvas = go->transform();
    EventSystem::current();
  }
  // An image of the given size whose centre sits at the screen point.
  GameObject* Element(const std::string& name, Vector2 center, Vector2 size, Transform* parent = nullptr) {
    // With a parent, center is an offset from the parent's centre, not a screen point. Without
    // one, the screen centre is subtracted: {100, 400} becomes an anchored position of (-125, 0).
    GameObject* go = world().CreateGameObject(name);
    go->transform()->SetParent(parent ? parent : canvas, false);
    auto* rt = go->AddComponent<RectTransform>();
    rt->SetSizeDelta(size);
    Vector2 parentCenter = parent ? Vector2(0, 0) : Vector2(225, 400);
    rt->SetAnchoredPosition(center - parentCenter);
    go->AddComponent<Image>();
    return go;
  }
  template <class H>
  H* Handle(GameObject* go) {
    auto* h = go->AddComponent<H>();
    h->out = &events;
    return h;
  }
  InputSystem& input() { return InputSystem::Current(); }
  // One frame per phase, so a press and its lift do not fall into the same frame.
  void Touch(TouchPhase p, float x, float y, int finger = 0) {
    input().Inject(finger, p, x, y);
    Step(1);
  }
};

TEST_F(EventSystemTest, TapSendsEnterDownThenUpClickExit) {
  Handle<Button>(Element("ok", {225, 400}, {100, 100}));
  Step(1);  // first layout
  Touch(TouchPhase::Began, 230, 410);
  EXPECT_EQ(events, (Log_{"ok.Enter", "ok.Down"}));
  Touch(TouchPhase::Ended, 230, 410);
  EXPECT_EQ(events, (Log_{"ok.Enter", "ok.Down", "ok.Up", "ok.Click", "ok.Exit"}));
}

// The click is decided at the lift by comparing the element under the finger with the one pressed.
// Up goes to the pressed element wherever the finger is, while Enter and Exit follow the finger.
TEST_F(EventSystemTest, ClickOnlyWhenDownAndUpHitTheSameElement) {
  Handle<Button>(Element("a", {100, 400}, {100, 100}));
  Handle<Button>(Element("b", {300, 400}, {100, 100}));
  Step(1);
  // Down on a, slide onto b, lift there: a gets its up, nobody a click.
  Touch(TouchPhase::Began, 100, 400);
  Touch(TouchPhase::Moved, 300, 400);
  Touch(TouchPhase::Ended, 300, 400);
  EXPECT_EQ(events, (Log_{"a.Enter", "a.Down", "a.Exit", "b.Enter", "a.Up", "b.Exit"}));
  // Down on a, slide off and back, lift on a: that is a click.
  events.clear();
  Touch(TouchPhase::Began, 100, 400);
  // Off both elements, which reach from y = 350 to 450, so a gets an Exit and, on the way back, a
  // second Enter. Leaving does not cancel the press.
  Touch(TouchPhase::Moved, 200, 700);
  Touch(TouchPhase::Moved, 110, 390);
  Touch(TouchPhase::Ended, 110, 390);
  EXPECT_EQ(events, (Log_{"a.Enter", "a.Down", "a.Exit", "a.Enter", "a.Up", "a.Click", "a.Exit"}));
}

TEST_F(EventSystemTest, TopmostTargetWinsAndHandlersAreFoundThroughParents) {
  GameObject* panel = Element("panel", {225, 400}, {300, 300});
  Handle<Button>(panel);
  GameObject* icon = Element("icon", {0, 0}, {50, 50}, panel->transform());  // no handlers
  // Spans y from 370 to 430 across the panel's middle, so it is what a tap at 400 hits first.
  GameObject* cover = Element("cover", {225, 400}, {400, 60});  // a later sibling draws on top
  Step(1);
  Touch(TouchPhase::Began, 225, 400);
  Touch(TouchPhase::Ended, 225, 400);
  EXPECT_TRUE(events.empty()) << "the cover has no handlers and swallows the tap";

  cover->GetComponent<Image>()->SetRaycastTarget(false);
  // The icon is hit but has no handlers, so the search climbs to the panel, and the events carry
  // the panel's name.
  Touch(TouchPhase::Began, 225, 400);  // on the icon: its parent panel handles it
  Touch(TouchPhase::Ended, 225, 400);
  EXPECT_EQ(events, (Log_{"panel.Enter", "panel.Down", "panel.Up", "panel.Click", "panel.Exit"}));
  (void)icon;
}

// The move to 260 is 35 px from the press, past the threshold, and sends BeginDrag and Drag in one
// frame. The knob takes both press and drag, so it keeps its press: the lift at (270, 410), still
// inside its box, gives a Click between Up and EndDrag.
TEST_F(EventSystemTest, DragBeginsPastTheThresholdAndEndsOnLift) {
  auto* knob = Handle<Draggable>(Element("knob", {225, 400}, {100, 100}));
  Step(1);
  Touch(TouchPhase::Began, 225, 400);
  Touch(TouchPhase::Moved, 230, 400);  // 5 px: not yet a drag
  Touch(TouchPhase::Moved, 260, 400);
  Touch(TouchPhase::Moved, 270, 410);
  Step(1);  // held still: no drag event
  Touch(TouchPhase::Ended, 270, 410);
  EXPECT_EQ(events, (Log_{"knob.Enter", "knob.Down", "knob.BeginDrag", "knob.Drag", "knob.Drag", "knob.Up",
                          "knob.Click", "knob.EndDrag", "knob.Exit"}));
  // The 5 px move and the still frame left no position; the drag starts from where the finger is,
  // not from the press.
  EXPECT_EQ(knob->dragPositions, (std::vector<Vector2>{{260, 400}, {270, 410}}));
}

// Enter reaches the item and its parent, but Down goes to the nearest handler alone, so the list
// hears no Down although it has that handler. When the list starts dragging, the item gets its Up
// at once and later no Click, which keeps scrolling a list from pressing its buttons.
TEST_F(EventSystemTest, ADragOnAParentTakesThePressFromTheChildButton) {
  GameObject* list = Element("list", {225, 400}, {400, 400});
  Handle<Draggable>(list);
  Handle<Button>(Element("item", {0, 0}, {100, 100}, list->transform()));
  Step(1);
  Touch(TouchPhase::Began, 225, 400);
  Touch(TouchPhase::Moved, 225, 450);
  Touch(TouchPhase::Ended, 225, 450);
  EXPECT_EQ(events, (Log_{"item.Enter", "list.Enter", "item.Down", "list.BeginDrag", "item.Up", "list.Drag",
                          "list.EndDrag", "item.Exit", "list.Exit"}));
}

TEST_F(EventSystemTest, OverUiOnlyWhileAFingerTouchesAnElement) {
  Handle<Button>(Element("ok", {225, 400}, {100, 100}));
  Step(1);
  // Sets a position without a touch phase, so no finger is down.
  input().InjectPointerPosition(225, 400);  // a mouse hovering over the button
  Step(1);
  EXPECT_FALSE(EventSystem::IsPointerOverGameObject());
  EXPECT_FALSE(EventSystem::IsPointerOverGameObject(0));
  EXPECT_TRUE(events.empty()) << "hovering sends nothing";

  Touch(TouchPhase::Began, 20, 20);  // on no element
  EXPECT_FALSE(EventSystem::IsPointerOverGameObject());
  Touch(TouchPhase::Ended, 20, 20);

  // Uses finger 1 to tell the two queries apart: the one without an id is satisfied by this
  // finger, the one for finger 0 is not.
  Touch(TouchPhase::Began, 225, 400, 1);
  EXPECT_TRUE(EventSystem::IsPointerOverGameObject());
  EXPECT_TRUE(EventSystem::IsPointerOverGameObject(1));
  EXPECT_FALSE(EventSystem::IsPointerOverGameObject(0));
  Touch(TouchPhase::Ended, 225, 400, 1);
  Step(1);
  EXPECT_FALSE(EventSystem::IsPointerOverGameObject());
}

// The two flags differ in whether the element is hit at all: one that is not interactable still
// stops the pointer and says nothing, one that does not block raycasts is passed over.
TEST_F(EventSystemTest, CanvasGroupsPassOrSwallowThePointer) {
  Handle<Button>(Element("under", {225, 400}, {200, 200}));
  GameObject* top = Element("top", {225, 400}, {100, 100});
  Handle<Button>(top);
  auto* group = top->AddComponent<CanvasGroup>();
  Step(1);

  group->SetInteractable(false);  // still hit, so it shields what is under it, but deaf
  Touch(TouchPhase::Began, 225, 400);
  // Proves the hit took place; the empty list below could otherwise mean that the touch had
  // missed.
  EXPECT_TRUE(EventSystem::IsPointerOverGameObject(0));
  Touch(TouchPhase::Ended, 225, 400);
  EXPECT_TRUE(events.empty());

  group->SetInteractable(true);
  group->SetBlocksRaycasts(false);  // the pointer goes through to the element below
  Touch(TouchPhase::Began, 225, 400);
  Touch(TouchPhase::Ended, 225, 400);
  EXPECT_EQ(events, (Log_{"under.Enter", "under.Down", "under.Up", "under.Click", "under.Exit"}));
}

TEST_F(EventSystemTest, AnElementDestroyedWhilePressedGetsNothingMore) {
  GameObject* ok = Element("ok", {225, 400}, {100, 100});
  Handle<Button>(ok);
  Step(1);
  Touch(TouchPhase::Began, 225, 400);
  // The object goes during the next Step, while the finger is still down, so the lift finds a
  // press whose target is gone. Neither Up nor Exit may be sent.
  Destroy(ok);
  Step(1);
  Touch(TouchPhase::Ended, 225, 400);
  EXPECT_EQ(events, (Log_{"ok.Enter", "ok.Down"}));
  EXPECT_EQ(log().Count(LogLevel::Exception), 0);
}

}  // namespace
}  // namespace rw
