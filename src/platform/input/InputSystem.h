// Input: pointer buttons, pointer position, touches, acceleration and keys for the
// current frame, fed by SDL events, injected test input or a touch script, applied in
// the frame's Input phase. The mouse's primary button is finger 0.
// Depends on: core, app (the input-script plug-in), time, log, SDL2, nlohmann/json.
// Does not: route events to UI elements (canvas's event system does), or record input.
#pragma once
#include <bitset>
#include <deque>
#include <filesystem>
#include <unordered_map>
#include <vector>

#include "platform/core/World.h"
#include "platform/input/InputScript.h"
#include "platform/input/KeyCode.h"
#include "platform/input/Touch.h"

union SDL_Event;
struct _SDL_Sensor;

namespace rw {

// Gathers platform events, injected input and the input script, and turns them into
// the frame's state at the start of each frame (the Input phase). Everything that
// arrives between two frames is applied in arrival order; a finger (or button, or key)
// that goes down and up before a frame is seen down in that frame and up in the next,
// so no press is ever lost.
class InputSystem : public WorldService {
 public:
  static constexpr int kMouseButtons = 3;

  InputSystem();
  ~InputSystem() override;
  static InputSystem& Current() { return World::Current().Get<InputSystem>(); }

  // One platform event from the display's event loop; true when it was input.
  bool HandleEvent(const SDL_Event& e);

  // Test and script input. Finger 0 is also the primary pointer (mouse button 0).
  // Began = down, Moved = move, Ended = up, Canceled = cancel; Stationary does nothing.
  void Inject(int finger, TouchPhase phase, float x, float y);
  // Pointer movement without a press (hover).
  void InjectPointerPosition(float x, float y);
  // Mouse buttons 1 and 2 (button 0 is finger 0).
  void InjectMouseButton(int button, bool down);
  void InjectKey(KeyCode key, bool down);
  void SetAcceleration(Vector3 a) { acceleration_ = a; }

  // Replays the file's touches at their frames (see docs/input-script.md). A bad file
  // or entry is logged and skipped; false when nothing could be loaded.
  bool LoadScript(const std::filesystem::path& file);
  bool scriptFinished() const { return scriptNext_ >= script_.entries.size(); }

  // --- the frame's state ---
  bool mouseButtonDown(int b) const { return Valid(b) && buttons_[b].down; }
  bool mouseButtonHeld(int b) const { return Valid(b) && buttons_[b].held; }
  bool mouseButtonUp(int b) const { return Valid(b) && buttons_[b].up; }
  Vector2 mousePosition() const { return pointer_; }
  const std::vector<Touch>& touches() const { return touches_; }
  // The finger's touch this frame, or null when it is not on the screen.
  const Touch* FindTouch(int fingerId) const;
  Vector3 acceleration() const { return acceleration_; }
  bool key(KeyCode k) const { return KeyBit(keysHeld_, k); }
  bool keyDown(KeyCode k) const { return KeyBit(keysDown_, k); }
  bool keyUp(KeyCode k) const { return KeyBit(keysUp_, k); }

 private:
  enum class Kind { Finger, Hover, Button, Key };
  struct Event {
    Kind kind;
    int code;  // finger id, button or key
    TouchPhase phase;
    Vector2 position;
  };
  struct Button {
    bool down = false, held = false, up = false;
  };

  static bool Valid(int b) { return b >= 0 && b < kMouseButtons; }
  static bool KeyBit(const std::bitset<kKeyCodeCount>& s, KeyCode k) {
    int i = static_cast<int>(k);
    return i > 0 && i < kKeyCodeCount && s[i];
  }
  void BeginFrame();
  // False when the event must wait for the next frame.
  bool Apply(const Event& e);
  bool ApplyFinger(const Event& e);
  bool ApplyButton(int button, bool down);
  bool ApplyKey(int key, bool down);
  Touch* FindTouchMutable(int fingerId);
  bool FingerIdInUse(int id) const;  // by a real finger or the mouse
  Vector2 lastQueuedPosition(int finger) const;
  void CancelHeld();
  void PollSensor();

  int hook_ = 0;
  std::deque<Event> pending_;
  // Scratch of the frame's event pass, kept so a frame allocates nothing.
  std::deque<Event> later_;
  std::vector<std::pair<Kind, int>> waiting_;
  std::vector<Touch> touches_;
  std::vector<Vector2> framePositions_;  // per touch, where it was when the frame began
  Vector2 pointer_;
  Button buttons_[kMouseButtons];
  std::bitset<kKeyCodeCount> keysHeld_, keysDown_, keysUp_;
  Vector3 acceleration_;

  InputScript script_;
  size_t scriptNext_ = 0;

  std::unordered_map<long long, int> sdlFingers_;  // SDL finger id -> our finger id
  bool mouseOwnsFinger0_ = false;                   // the left mouse button is down
  bool sensorChecked_ = false;
  _SDL_Sensor* sensor_ = nullptr;
};

}  // namespace rw
