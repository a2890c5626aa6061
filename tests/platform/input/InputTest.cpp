/*
 * Feeds touches, keys and mouse buttons into the input system and checks what game code reads back
 * in each frame. Input arrives by direct injection, from a JSON script or as SDL events; it waits
 * until Step runs a frame, and a Recorder behaviour then stores what its Update sees. Tests look
 * at the newest record or at the whole list, where index 0 is frame 1. Finger 0 doubles as mouse
 * button 0 and as the pointer, which is why the down, held and up flags are checked along with the
 * phases.
 */
#include <SDL.h>
#include <gtest/gtest.h>

#include <fstream>

#include "platform/input/Input.h"
#include "platform/input/InputSystem.h"
#include "platform/time/Time.h"
#include "support/TestWorld.h"

namespace rw {
namespace {

// What game code sees in Update, frame by frame.
struct Seen {
  int frame;
  int touches;
  std::string phases;  // "0:B 1:S" = finger 0 Began, finger 1 Stationary
  // State of mouse button 0. In the frame of a press both down and held are true; in the frame of
  // a release only up is.
  bool down, held, up;
  Vector2 pointer;
};

std::string PhaseLetter(TouchPhase p) {
  // Without a default case, compilers can warn here when a phase is added to the enum.
  switch (p) {
    case TouchPhase::Began: return "B";
    case TouchPhase::Moved: return "M";
    case TouchPhase::Stationary: return "S";
    case TouchPhase::Ended: return "E";
    case TouchPhase::Canceled: return "C";
  }
  return "?";
}

// Adds exactly one record per Update. It reads through the static Input calls, as game code would,
// so it also covers that layer.
struct Recorder : Behaviour {
  std::vector<Seen> seen;
  void Update() override {
    // The values are given by position and must stay in the order of the fields in Seen.
    Seen s{Time::frameCount(), Input::touchCount(), "", Input::GetMouseButtonDown(0),
           Input::GetMouseButton(0), Input::GetMouseButtonUp(0), Input::mousePosition()};
    // The index i is a place in the touch list and not the finger id, so the id is written into
    // the text as well.
    for (int i = 0; i < Input::touchCount(); ++i) {
      Touch t = Input::GetTouch(i);
      if (!s.phases.empty()) s.phases += " ";
      s.phases += std::to_string(t.fingerId) + ":" + PhaseLetter(t.phase);
    }
    seen.push_back(s);
  }
};

class InputTest : public test::TestWorld {
 protected:
  InputSystem& input() { return InputSystem::Current(); }
  Recorder* recorder = nullptr;
  void SetUp() override {
    TestWorld::SetUp();
    // The world is used only after the base SetUp has run.
    recorder = world().CreateGameObject("rec")->AddComponent<Recorder>();
  }
  // Needs at least one Step first, as back() on an empty vector is undefined. Do not keep the
  // reference across a Step: the next record may move the vector's storage.
  const Seen& Last() { return recorder->seen.back(); }
};

TEST_F(InputTest, PrimaryFingerIsMouseButtonZeroThroughAllPhases) {
  Step(1);
  EXPECT_EQ(Input::touchCount(), 0);
  // An injected event shows nothing until the next Step, which turns it into the state for that
  // frame.
  input().Inject(0, TouchPhase::Began, 100, 200);
  Step(1);
  EXPECT_EQ(Last().phases, "0:B");
  EXPECT_TRUE(Last().down && Last().held && !Last().up);
  EXPECT_EQ(Last().pointer, Vector2(100, 200));

  Step(1);  // held still
  EXPECT_EQ(Last().phases, "0:S");
  EXPECT_TRUE(!Last().down && Last().held && !Last().up);

  input().Inject(0, TouchPhase::Moved, 130, 190);
  Step(1);
  EXPECT_EQ(Last().phases, "0:M");
  // Measured from the position in the frame before: 130 - 100 and 190 - 200.
  EXPECT_EQ(Input::GetTouch(0).deltaPosition, Vector2(30, -10));
  EXPECT_EQ(Last().pointer, Vector2(130, 190));

  input().Inject(0, TouchPhase::Moved, 130, 190);  // a move to the same place is no move
  Step(1);
  EXPECT_EQ(Last().phases, "0:S");
  EXPECT_EQ(Input::GetTouch(0).deltaPosition, Vector2(0, 0));

  // Lifts at a new place without a move in between; the pointer must still take the position of
  // the lift.
  input().Inject(0, TouchPhase::Ended, 140, 190);
  Step(1);
  EXPECT_EQ(Last().phases, "0:E");
  EXPECT_TRUE(!Last().down && !Last().held && Last().up);
  EXPECT_EQ(Last().pointer, Vector2(140, 190));

  Step(1);
  EXPECT_EQ(Last().touches, 0);
  EXPECT_FALSE(Last().down || Last().held || Last().up);
  EXPECT_EQ(Last().pointer, Vector2(140, 190));  // the pointer stays where it was lifted
}

TEST_F(InputTest, TapBetweenTwoFramesIsSeenDownThenUp) {
  // A finger shows one phase per frame, so the four queued events need four frames, and the fifth
  // is empty. If they were merged, game code polling once a frame would miss a tap that starts and
  // ends between two frames.
  input().Inject(0, TouchPhase::Began, 10, 10);
  input().Inject(0, TouchPhase::Ended, 10, 10);
  input().Inject(0, TouchPhase::Began, 20, 20);  // a second tap waits behind the first
  input().Inject(0, TouchPhase::Ended, 20, 20);
  Step(5);
  std::vector<std::string> phases;
  std::vector<bool> downs, ups;
  for (auto& s : recorder->seen) {
    phases.push_back(s.phases);
    downs.push_back(s.down);
    ups.push_back(s.up);
  }
  EXPECT_EQ(phases, (std::vector<std::string>{"0:B", "0:E", "0:B", "0:E", ""}));
  EXPECT_EQ(downs, (std::vector<bool>{true, false, true, false, false}));
  EXPECT_EQ(ups, (std::vector<bool>{false, true, false, true, false}));
}

TEST_F(InputTest, SecondFingerIsATouchButNotThePointer) {
  input().Inject(0, TouchPhase::Began, 10, 10);
  Step(1);
  input().Inject(1, TouchPhase::Began, 300, 300);
  Step(1);
  EXPECT_EQ(Last().phases, "0:S 1:B");
  EXPECT_FALSE(Last().down);
  EXPECT_EQ(Last().pointer, Vector2(10, 10));
  input().Inject(0, TouchPhase::Ended, 10, 10);
  Step(1);
  // An ended finger stays in the list for the one frame that reports it and is gone in the next.
  EXPECT_EQ(Last().phases, "0:E 1:S");
  Step(1);
  EXPECT_EQ(Last().phases, "1:S");
  EXPECT_FALSE(Last().held);  // finger 1 alone does not hold the pointer
}

TEST_F(InputTest, BadInjectionsAreLoggedAndIgnored) {
  input().Inject(2, TouchPhase::Moved, 1, 1);
  input().Inject(3, TouchPhase::Ended, 1, 1);
  input().Inject(0, TouchPhase::Began, 1, 1);
  Step(1);
  // The finger is held from the step before, so this press is dropped along with its position: the
  // pointer stays at (1, 1) and the phase is Stationary.
  input().Inject(0, TouchPhase::Began, 5, 5);
  Step(1);
  EXPECT_EQ(log().Count(LogLevel::Warning, "finger 2 is not down; move ignored"), 1);
  EXPECT_EQ(log().Count(LogLevel::Warning, "finger 3 is not down; up ignored"), 1);
  EXPECT_EQ(log().Count(LogLevel::Warning, "finger 0 is already down"), 1);
  EXPECT_EQ(Last().phases, "0:S");
  EXPECT_EQ(Last().pointer, Vector2(1, 1));
}

TEST_F(InputTest, KeysAndOtherMouseButtonsReportDownHeldUp) {
  input().InjectKey(KeyCode::Space, true);
  input().InjectMouseButton(1, true);
  Step(1);
  EXPECT_TRUE(Input::GetKeyDown(KeyCode::Space) && Input::GetKey(KeyCode::Space));
  EXPECT_TRUE(Input::GetMouseButtonDown(1) && Input::GetMouseButton(1));
  EXPECT_FALSE(Input::GetMouseButton(0));
  EXPECT_EQ(Input::touchCount(), 0);  // only the primary button is a touch
  input().InjectKey(KeyCode::Space, false);
  input().InjectMouseButton(1, false);
  Step(1);
  // Up is reported in the frame of the release, when held is already false, and is cleared by the
  // following step.
  EXPECT_TRUE(Input::GetKeyUp(KeyCode::Space) && !Input::GetKey(KeyCode::Space));
  EXPECT_TRUE(Input::GetMouseButtonUp(1) && !Input::GetMouseButton(1));
  Step(1);
  EXPECT_FALSE(Input::GetKeyUp(KeyCode::Space) || Input::GetMouseButtonUp(1));
}

class InputScriptTest : public InputTest {
 protected:
  std::filesystem::path Write(const std::string& text) {
    auto p = dataDir() / "touches.json";
    // The temporary stream is closed by the end of the statement, so the file is complete before
    // its path is returned. A later call overwrites the same file.
    std::ofstream(p) << text;
    return p;
  }
};

TEST_F(InputScriptTest, ReplaysTouchesAtTheirFramesWithHeldFingersStationary) {
  // The entry for frame 4 stands before the one for frame 3 on purpose: playback goes by frame
  // number and not by place in the list.
  auto file = Write(R"({"touches": [
    {"frame": 2, "finger": 0, "phase": "down", "x": 225, "y": 300},
    {"frame": 4, "finger": 0, "phase": "move", "x": 300, "y": 300},
    {"frame": 3, "finger": 1, "phase": "down", "x": 50, "y": 60},
    {"frame": 5, "finger": 1, "phase": "cancel", "x": 50, "y": 60},
    {"frame": 7, "finger": 0, "phase": "up", "x": 300, "y": 310}]})");
  ASSERT_TRUE(input().LoadScript(file));
  Step(10);  // frames 0..9; script frame N shows in the Update of frameCount N + 1
  // The index here equals the script frame. The press at script frame 2 is want[2], seen with
  // frameCount 3, and the lift at script frame 7 is want[7].
  std::vector<std::string> want = {"",        "",        "0:B",     "0:S 1:B", "0:M 1:S",
                                   "0:S 1:C", "0:S",     "0:E",     "",        ""};
  // Stops here on a different length, since the loop indexes both vectors together.
  ASSERT_EQ(recorder->seen.size(), want.size());
  for (size_t i = 0; i < want.size(); ++i) {
    EXPECT_EQ(recorder->seen[i].frame, static_cast<int>(i) + 1);
    EXPECT_EQ(recorder->seen[i].phases, want[i]) << "frame " << i + 1;
  }
  EXPECT_TRUE(recorder->seen[2].down);
  EXPECT_TRUE(recorder->seen[7].up);
  EXPECT_EQ(recorder->seen[7].pointer, Vector2(300, 310));
  EXPECT_TRUE(input().scriptFinished());
}

TEST_F(InputScriptTest, BadEntriesAreNamedAndSkippedTheRestPlays) {
  // One entry each for an unknown phase, a negative frame, a missing x and a value that is no
  // object. The final entry is good and must still play.
  auto file = Write(R"({"touches": [
    {"frame": 1, "finger": 0, "phase": "press", "x": 1, "y": 1},
    {"frame": -2, "finger": 0, "phase": "down", "x": 1, "y": 1},
    {"frame": 1, "finger": 0, "phase": "down", "y": 1},
    "junk",
    {"frame": 1, "finger": 0, "phase": "down", "x": 7, "y": 8}]})");
  // Loading succeeds although entries were skipped; the messages give the place in the list,
  // counted from 0.
  ASSERT_TRUE(input().LoadScript(file));
  const std::string name = "input script " + file.string() + ": ";
  EXPECT_EQ(log().Count(LogLevel::Error, name + "touches[0].phase: expected"), 1);
  EXPECT_EQ(log().Count(LogLevel::Error, name + "touches[1].frame: expected"), 1);
  EXPECT_EQ(log().Count(LogLevel::Error, name + "touches[2].x: expected"), 1);
  EXPECT_EQ(log().Count(LogLevel::Error, name + "touches[3]: expected an object"), 1);
  // Two steps, because script frame 1 shows in the second Update.
  Step(2);
  EXPECT_EQ(Last().phases, "0:B");
  EXPECT_EQ(Last().pointer, Vector2(7, 8));
}

TEST_F(InputScriptTest, UnreadableScriptsFailWithOneLine) {
  struct Case {
    std::string text;
    std::string message;
  };
  // Each case fails for the file as a whole, so LoadScript returns false with exactly one error.
  // The number 1e999 is too large for a double and counts as invalid JSON.
  for (const Case& c : {Case{"{not json", "not valid JSON"},
                        Case{R"({"touches": [{"frame": 1e999}]})", "not valid JSON: number overflow"},
                        Case{R"({"taps": []})", "expected an object with a \"touches\" list"}}) {
    log().Clear();
    EXPECT_FALSE(input().LoadScript(Write(c.text)));
    EXPECT_EQ(log().Count(LogLevel::Error), 1);
    EXPECT_EQ(log().Count(LogLevel::Error, c.message), 1) << c.text;
  }
  log().Clear();
  EXPECT_FALSE(input().LoadScript(dataDir() / "missing.json"));
  EXPECT_EQ(log().Count(LogLevel::Error, "missing.json: cannot open the file"), 1);
}

// Platform events through a real (offscreen) SDL window: window points from the top
// left become pixels from the bottom left.
class InputSdlTest : public InputTest {
 protected:
  // Stays null when SetUp skips the test. GoogleTest still calls TearDown then, hence the check
  // there.
  SDL_Window* window = nullptr;
  void SetUp() override {
    InputTest::SetUp();
    // SDL picks its video driver while initialising, so the hint has to come first.
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) GTEST_SKIP() << SDL_GetError();
    // The expected pixels below follow from this size: x runs to 200 and y is 100 minus the
    // window's y.
    window = SDL_CreateWindow("t", 0, 0, 200, 100, SDL_WINDOW_HIDDEN);
    if (!window) GTEST_SKIP() << SDL_GetError();
  }
  void TearDown() override {
    // The window has to go before the video subsystem that owns it is shut down.
    if (window) SDL_DestroyWindow(window);
    InputTest::TearDown();
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
  }
  SDL_Event Mouse(Uint32 type, int x, int y) {
    SDL_Event e{};
    e.type = type;
    // Motion and button data are different members of the SDL_Event union with different layouts,
    // so the one that fits the type must be filled.
    if (type == SDL_MOUSEMOTION) {
      e.motion.windowID = SDL_GetWindowID(window);
      e.motion.x = x;
      e.motion.y = y;
    } else {
      e.button.windowID = SDL_GetWindowID(window);
      e.button.button = SDL_BUTTON_LEFT;
      e.button.x = x;
      e.button.y = y;
    }
    return e;
  }
  // SDL gives finger positions as fractions of the window from 0 to 1, unlike the mouse's window
  // points.
  SDL_Event Finger(Uint32 type, SDL_FingerID id, float x, float y) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.windowID = SDL_GetWindowID(window);
    e.tfinger.fingerId = id;
    e.tfinger.x = x;
    e.tfinger.y = y;
    return e;
  }
};

TEST_F(InputSdlTest, MouseIsTouchZeroInPixelsFromBottomLeft) {
  input().HandleEvent(Mouse(SDL_MOUSEMOTION, 20, 30));
  Step(1);
  EXPECT_EQ(Last().touches, 0);  // hovering is not touching
  // The height of 100 minus 30 gives 70. Hovering moves the pointer although there is no touch.
  EXPECT_EQ(Last().pointer, Vector2(20, 70));
  input().HandleEvent(Mouse(SDL_MOUSEBUTTONDOWN, 20, 30));
  Step(1);
  EXPECT_EQ(Last().phases, "0:B");
  input().HandleEvent(Mouse(SDL_MOUSEMOTION, 50, 10));
  Step(1);
  EXPECT_EQ(Last().phases, "0:M");
  EXPECT_EQ(Last().pointer, Vector2(50, 90));
  input().HandleEvent(Mouse(SDL_MOUSEBUTTONUP, 50, 10));
  Step(1);
  EXPECT_EQ(Last().phases, "0:E");
  EXPECT_TRUE(Last().up);
}

TEST_F(InputSdlTest, RealFingersGetSmallIdsAndTheFirstIsThePointer) {
  input().HandleEvent(Finger(SDL_FINGERDOWN, 9001, 0.5f, 0.25f));
  input().HandleEvent(Finger(SDL_FINGERDOWN, 42, 0.125f, 0.75f));
  SDL_Event synthetic = Mouse(SDL_MOUSEBUTTONDOWN, 100, 25);
  synthetic.button.which = SDL_TOUCH_MOUSEID;  // SDL's mouse copy of the touch is dropped
  input().HandleEvent(synthetic);
  Step(1);
  EXPECT_EQ(Last().phases, "0:B 1:B");
  // The first finger is at 0.5 * 200 = 100 and (1 - 0.25) * 100 = 75; the second is at 0.125 * 200
  // = 25 and (1 - 0.75) * 100 = 25.
  EXPECT_EQ(Input::GetTouch(0).position, Vector2(100, 75));
  EXPECT_EQ(Input::GetTouch(1).position, Vector2(25, 25));
  EXPECT_TRUE(Last().down);
  input().HandleEvent(Finger(SDL_FINGERUP, 9001, 0.5f, 0.25f));
  // The first step reports the lift and the second runs without the finger, which leaves id 0
  // free.
  Step(2);
  input().HandleEvent(Finger(SDL_FINGERDOWN, 7, 0.0f, 0.0f));  // reuses the free id 0
  Step(1);
  // The list is in order of arrival, so the reused id 0 comes after finger 1.
  EXPECT_EQ(Last().phases, "1:S 0:B");
}

TEST_F(InputSdlTest, LosingFocusCancelsHeldFingers) {
  input().HandleEvent(Finger(SDL_FINGERDOWN, 5, 0.5f, 0.5f));
  input().HandleEvent(Mouse(SDL_MOUSEBUTTONDOWN, 1, 1));  // finger 0 is taken: ignored
  Step(2);
  SDL_Event focus{};
  focus.type = SDL_WINDOWEVENT;
  focus.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
  input().HandleEvent(focus);
  Step(1);
  EXPECT_EQ(Last().phases, "0:C");
  // A cancelled finger also reports the button as released, so code waiting for the release is not
  // left hanging.
  EXPECT_TRUE(Last().up);
}

}  // namespace
}  // namespace rw
