/*
 * Turns SDL events, injected input and script entries into one queue, and that queue into the
 * state the game reads for a frame. HandleEvent and the Inject methods only append to pending_;
 * touches_, the buttons and the key bits change when BeginFrame, hooked to the Input phase, drains
 * it. The Apply methods answer false for an event that has to wait a frame, and BeginFrame carries
 * it over in order. Mouse button 0 has no events of its own: it is derived from finger 0 once the
 * queue has been applied.
 */
#include "platform/input/InputSystem.h"

#include <SDL.h>

#include <algorithm>

#include "platform/log/Log.h"
#include "platform/time/Time.h"

namespace rw {

namespace {

// The casts rely on KeyCode giving these keys the same numbers as SDL. Arrows and modifiers have
// SDL codes far too large to index the key bitsets, so they are mapped one by one. A key that is
// not listed becomes None, which HandleEvent drops.
KeyCode FromSdlKey(SDL_Keycode k) {
  if ((k >= SDLK_a && k <= SDLK_z) || (k >= SDLK_0 && k <= SDLK_9) || k == SDLK_SPACE ||
      k == SDLK_RETURN || k == SDLK_ESCAPE || k == SDLK_BACKSPACE || k == SDLK_TAB ||
      k == SDLK_DELETE)
    return static_cast<KeyCode>(k);
  if (k >= SDLK_F1 && k <= SDLK_F12) return static_cast<KeyCode>(static_cast<int>(KeyCode::F1) + (k - SDLK_F1));
  switch (k) {
    case SDLK_UP: return KeyCode::UpArrow;
    case SDLK_DOWN: return KeyCode::DownArrow;
    case SDLK_RIGHT: return KeyCode::RightArrow;
    case SDLK_LEFT: return KeyCode::LeftArrow;
    case SDLK_LSHIFT: return KeyCode::LeftShift;
    case SDLK_RSHIFT: return KeyCode::RightShift;
    case SDLK_LCTRL: return KeyCode::LeftControl;
    case SDLK_RCTRL: return KeyCode::RightControl;
    case SDLK_LALT: return KeyCode::LeftAlt;
    case SDLK_RALT: return KeyCode::RightAlt;
    default: return KeyCode::None;
  }
}

// Window points to pixels from the bottom left (points differ from pixels on HiDPI).
bool WindowToPixels(Uint32 windowId, float x, float y, bool normalised, Vector2& out) {
  SDL_Window* w = SDL_GetWindowFromID(windowId);
  if (!w) w = SDL_GetKeyboardFocus();
  if (!w) return false;
  int ww = 0, wh = 0, pw = 0, ph = 0;
  SDL_GetWindowSize(w, &ww, &wh);
  SDL_GetWindowSizeInPixels(w, &pw, &ph);
  // The sizes divide below, so a window without an area gives no position and the caller decides
  // what to do.
  if (ww <= 0 || wh <= 0) return false;
  if (normalised) {
    out = {x * static_cast<float>(pw), (1.0f - y) * static_cast<float>(ph)};
  } else {
    // With a window of 800x600 points and 1600x1200 pixels both scales are 2, so the point (100,
    // 100) from the top left becomes (200, 1000) from the bottom left.
    float sx = static_cast<float>(pw) / static_cast<float>(ww);
    float sy = static_cast<float>(ph) / static_cast<float>(wh);
    out = {x * sx, static_cast<float>(ph) - y * sy};
  }
  return true;
}

}  // namespace

InputSystem::InputSystem() {
  // The hook captures this, so the destructor has to remove it before the object goes.
  hook_ = World::Current().AddHook(FramePhase::Input, [this] { BeginFrame(); });
}

InputSystem::~InputSystem() {
  if (World::HasCurrent()) World::Current().RemoveHook(hook_);
  // sensor_ is set only while this object holds its own start of the sensor subsystem, so closing
  // it and quitting the subsystem go together.
  if (sensor_) {
    SDL_SensorClose(sensor_);
    SDL_QuitSubSystem(SDL_INIT_SENSOR);
  }
}

bool InputSystem::HandleEvent(const SDL_Event& e) {
  Vector2 p;
  switch (e.type) {
    case SDL_MOUSEMOTION:
      if (e.motion.which == SDL_TOUCH_MOUSEID) return true;  // real finger events follow
      if (!WindowToPixels(e.motion.windowID, static_cast<float>(e.motion.x),
                          static_cast<float>(e.motion.y), false, p))
        return true;
      // With the left button down, motion drags finger 0; otherwise it only moves the pointer and
      // creates no touch.
      if (mouseOwnsFinger0_)
        pending_.push_back({Kind::Finger, 0, TouchPhase::Moved, p});
      else
        pending_.push_back({Kind::Hover, 0, TouchPhase::Stationary, p});
      return true;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
      if (e.button.which == SDL_TOUCH_MOUSEID) return true;
      bool down = e.type == SDL_MOUSEBUTTONDOWN;
      if (!WindowToPixels(e.button.windowID, static_cast<float>(e.button.x),
                          static_cast<float>(e.button.y), false, p))
        return true;
      if (e.button.button == SDL_BUTTON_LEFT) {
        // Drops a press while the mouse already holds finger 0 and a release while it does not.
        // After a focus loss has cancelled the press, the late button up lands here and adds
        // nothing.
        if (down == mouseOwnsFinger0_) return true;
        if (down && FingerIdInUse(0)) return true;  // a real finger holds the primary pointer
        // Set when the event arrives, not when it is applied, so motion later in the same batch
        // already counts as a drag.
        mouseOwnsFinger0_ = down;
        pending_.push_back({Kind::Finger, 0, down ? TouchPhase::Began : TouchPhase::Ended, p});
      } else {
        int b = e.button.button == SDL_BUTTON_RIGHT ? 1 : e.button.button == SDL_BUTTON_MIDDLE ? 2 : -1;
        if (b > 0) pending_.push_back({Kind::Button, b, down ? TouchPhase::Began : TouchPhase::Ended, p});
      }
      return true;
    }
    case SDL_FINGERDOWN: {
      if (!WindowToPixels(e.tfinger.windowID, e.tfinger.x, e.tfinger.y, true, p)) return true;
      // Takes the lowest free number: with fingers 0 and 1 down, lifting 0 makes the next finger 0
      // again, and so the primary pointer. If both happen before one frame, ApplyFinger holds the
      // new press back until the lift has been seen.
      int id = 0;
      while (FingerIdInUse(id)) ++id;
      sdlFingers_[e.tfinger.fingerId] = id;
      pending_.push_back({Kind::Finger, id, TouchPhase::Began, p});
      return true;
    }
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
      auto it = sdlFingers_.find(e.tfinger.fingerId);
      // A finger that CancelHeld has already cancelled is no longer in the map, so its remaining
      // motion and lift are ignored.
      if (it == sdlFingers_.end()) return true;
      // A lift must be queued even when its window cannot be found, or the touch would stay down;
      // it then ends where the finger was last known to be.
      if (!WindowToPixels(e.tfinger.windowID, e.tfinger.x, e.tfinger.y, true, p))
        p = lastQueuedPosition(it->second);
      bool up = e.type == SDL_FINGERUP;
      pending_.push_back({Kind::Finger, it->second, up ? TouchPhase::Ended : TouchPhase::Moved, p});
      if (up) sdlFingers_.erase(it);
      return true;
    }
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
      // Auto-repeat is not a new press.
      if (e.key.repeat) return true;
      KeyCode k = FromSdlKey(e.key.keysym.sym);
      if (k != KeyCode::None)
        pending_.push_back({Kind::Key, static_cast<int>(k),
                            e.type == SDL_KEYDOWN ? TouchPhase::Began : TouchPhase::Ended, {}});
      return true;
    }
    case SDL_WINDOWEVENT:
      // Losing focus lifts everything held, as a phone cancels touches on an interruption.
      if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) CancelHeld();
      return false;
    default:
      return false;
  }
}

// Queues the lifts instead of changing the state, so they keep their place behind events already
// waiting. Clearing the finger map and the mouse flag here makes the real lifts that arrive later
// count as unknown. Button 0 is skipped because cancelling finger 0 releases it.
void InputSystem::CancelHeld() {
  for (auto& [sdlId, id] : sdlFingers_)
    pending_.push_back({Kind::Finger, id, TouchPhase::Canceled, lastQueuedPosition(id)});
  sdlFingers_.clear();
  if (mouseOwnsFinger0_)
    pending_.push_back({Kind::Finger, 0, TouchPhase::Canceled, lastQueuedPosition(0)});
  mouseOwnsFinger0_ = false;
  for (int b = 1; b < kMouseButtons; ++b)
    if (buttons_[b].held) pending_.push_back({Kind::Button, b, TouchPhase::Ended, {}});
  for (int k = 1; k < kKeyCodeCount; ++k)
    if (keysHeld_[k]) pending_.push_back({Kind::Key, k, TouchPhase::Ended, {}});
}

bool InputSystem::FingerIdInUse(int id) const {
  if (id == 0 && mouseOwnsFinger0_) return true;
  for (auto& [sdlId, ours] : sdlFingers_)
    if (ours == id) return true;
  return false;
}

// Searches the queue from its newest event, since that is ahead of touches_: a touch at x 100 with
// a queued move to 140 is cancelled at 140. The pointer position is the last resort.
Vector2 InputSystem::lastQueuedPosition(int finger) const {
  for (auto it = pending_.rbegin(); it != pending_.rend(); ++it)
    if (it->kind == Kind::Finger && it->code == finger) return it->position;
  if (const Touch* t = FindTouch(finger)) return t->position;
  return pointer_;
}

void InputSystem::Inject(int finger, TouchPhase phase, float x, float y) {
  if (finger < 0) {
    Log::Warning("input: finger " + std::to_string(finger) + " is not a finger number; ignored");
    return;
  }
  pending_.push_back({Kind::Finger, finger, phase, {x, y}});
}

void InputSystem::InjectPointerPosition(float x, float y) {
  pending_.push_back({Kind::Hover, 0, TouchPhase::Stationary, {x, y}});
}

void InputSystem::InjectMouseButton(int button, bool down) {
  if (button <= 0 || button >= kMouseButtons) {
    Log::Warning("input: mouse button " + std::to_string(button) +
                 " cannot be injected (button 0 is finger 0)");
    return;
  }
  pending_.push_back({Kind::Button, button, down ? TouchPhase::Began : TouchPhase::Ended, {}});
}

void InputSystem::InjectKey(KeyCode key, bool down) {
  int k = static_cast<int>(key);
  // ApplyKey indexes the bitsets unchecked, so codes outside 1 to kKeyCodeCount - 1 stop here.
  if (k <= 0 || k >= kKeyCodeCount) return;
  pending_.push_back({Kind::Key, k, down ? TouchPhase::Began : TouchPhase::Ended, {}});
}

bool InputSystem::LoadScript(const std::filesystem::path& file) {
  auto s = InputScript::Load(file);
  // A failed load leaves the current script and its progress untouched.
  if (!s) return false;
  script_ = std::move(*s);
  scriptNext_ = 0;
  Log::Info("input script " + file.string() + ": " + std::to_string(script_.entries.size()) +
            " touch entries");
  return true;
}

// The pointer goes into touches_, so it is good only until BeginFrame next adds or removes
// touches.
const Touch* InputSystem::FindTouch(int fingerId) const {
  for (const Touch& t : touches_)
    if (t.fingerId == fingerId) return &t;
  return nullptr;
}

Touch* InputSystem::FindTouchMutable(int fingerId) {
  for (Touch& t : touches_)
    if (t.fingerId == fingerId) return &t;
  return nullptr;
}

void InputSystem::BeginFrame() {
  // Fingers lifted last frame leave; the rest are stationary until they move.
  std::erase_if(touches_, [](const Touch& t) {
    return t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled;
  });
  // Rebuilt in the same order as touches_, after the lifted ones are gone, because the deltas
  // below pair the two by index.
  framePositions_.clear();
  for (Touch& t : touches_) {
    t.phase = TouchPhase::Stationary;
    framePositions_.push_back(t.position);
  }
  // Only the one-frame edges are cleared; held buttons and keys carry over.
  for (Button& b : buttons_) b.down = b.up = false;
  keysDown_.reset();
  keysUp_.reset();

  const int frame = Time::frameCount() - 1;  // 0-based index of this frame
  // An entry for frame 10 is queued when frameCount() reads 11. The <= also catches up on entries
  // whose frame has already passed.
  while (scriptNext_ < script_.entries.size() && script_.entries[scriptNext_].frame <= frame) {
    const auto& s = script_.entries[scriptNext_++];
    pending_.push_back({Kind::Finger, s.finger, s.phase, s.position});
  }

  // Once one event of a finger, button or key waits, the later ones wait behind it.
  std::deque<Event>& later = later_;
  std::vector<std::pair<Kind, int>>& waiting = waiting_;
  later.clear();
  waiting.clear();
  // Traced for finger 0 with down, move, up, down queued: the first frame applies down and move
  // and defers the rest, the second applies the up, the third the last down. The kind is part of
  // the key, so finger 1 never holds up button 1.
  for (const Event& e : pending_) {
    bool blocked = std::find(waiting.begin(), waiting.end(), std::make_pair(e.kind, e.code)) !=
                   waiting.end();
    if (blocked || !Apply(e)) {
      later.push_back(e);
      if (!blocked) waiting.emplace_back(e.kind, e.code);
    }
  }
  // What was deferred becomes the head of the queue, ahead of whatever arrives before the next
  // frame.
  pending_.swap(later);

  // Several moves in one frame add up: 100 to 110 to 125 gives 25. A new touch reports zero even
  // if it moved in its first frame.
  for (size_t i = 0; i < touches_.size(); ++i)
    touches_[i].deltaPosition =
        i < framePositions_.size() && touches_[i].phase != TouchPhase::Began
            ? touches_[i].position - framePositions_[i]
            : Vector2{};

  // The primary pointer is finger 0.
  Button& primary = buttons_[0];
  // Recomputed from finger 0 each frame. Held is true in the down frame and false in the up frame;
  // without finger 0 the pointer stays where it was.
  primary.held = false;
  if (const Touch* t = FindTouch(0)) {
    pointer_ = t->position;
    primary.down = t->phase == TouchPhase::Began;
    primary.up = t->phase == TouchPhase::Ended || t->phase == TouchPhase::Canceled;
    primary.held = !primary.up;
  }
  PollSensor();
}

bool InputSystem::Apply(const Event& e) {
  switch (e.kind) {
    case Kind::Finger: return ApplyFinger(e);
    case Kind::Hover: pointer_ = e.position; return true;
    case Kind::Button: return ApplyButton(e.code, e.phase == TouchPhase::Began);
    case Kind::Key: return ApplyKey(e.code, e.phase == TouchPhase::Began);
  }
  return true;
}

// True means the event is used up, including one ignored with a warning; answering false there
// would retry it every frame and block that finger for good.
bool InputSystem::ApplyFinger(const Event& e) {
  Touch* t = FindTouchMutable(e.code);
  bool lifted = t && (t->phase == TouchPhase::Ended || t->phase == TouchPhase::Canceled);
  auto notDown = [&](const char* what) {
    Log::Warning("input: finger " + std::to_string(e.code) + " is not down; " + what + " ignored");
    return true;
  };
  switch (e.phase) {
    case TouchPhase::Began:
      if (lifted) return false;  // lifted this frame: down again next frame
      if (t) {
        Log::Warning("input: finger " + std::to_string(e.code) + " is already down; down ignored");
        return true;
      }
      touches_.push_back({e.code, TouchPhase::Began, e.position, {}});
      // Keeps deltaPosition indices aligned with touches_.
      framePositions_.push_back(e.position);
      return true;
    case TouchPhase::Moved:
      if (!t || lifted) return notDown("move");
      // A move to the same spot leaves the touch stationary.
      if (t->position != e.position) {
        t->position = e.position;
        // Began must survive a move in the same frame, or the press would go unseen.
        if (t->phase != TouchPhase::Began) t->phase = TouchPhase::Moved;
      }
      return true;
    case TouchPhase::Ended:
    case TouchPhase::Canceled:
      if (!t || lifted) return notDown(e.phase == TouchPhase::Ended ? "up" : "cancel");
      if (t->phase == TouchPhase::Began) return false;  // seen down this frame, up the next
      t->position = e.position;
      t->phase = e.phase;
      return true;
    case TouchPhase::Stationary:
      return true;
  }
  return true;
}

// A press waits if the button was released this frame, and a release waits if it was pressed this
// frame, so down and up are never both set. A repeated press or release changes nothing.
bool InputSystem::ApplyButton(int button, bool down) {
  Button& b = buttons_[button];
  if (down) {
    if (b.up) return false;
    if (!b.held) b.down = b.held = true;
  } else {
    if (b.down) return false;
    if (b.held) {
      b.held = false;
      b.up = true;
    }
  }
  return true;
}

// Same rules as ApplyButton: a key tapped between two frames reads down and held in the first,
// then up and not held in the second.
bool InputSystem::ApplyKey(int key, bool down) {
  if (down) {
    if (keysUp_[key]) return false;
    if (!keysHeld_[key]) keysDown_[key] = keysHeld_[key] = true;
  } else {
    if (keysDown_[key]) return false;
    if (keysHeld_[key]) {
      keysHeld_[key] = false;
      keysUp_[key] = true;
    }
  }
  return true;
}

void InputSystem::PollSensor() {
  // Sensors come with a real window; headless and offscreen runs keep zero.
  if (!sensorChecked_ && SDL_WasInit(SDL_INIT_VIDEO)) {
    // Set before the search, so a machine without an accelerometer is searched once and not every
    // frame.
    sensorChecked_ = true;
    if (SDL_InitSubSystem(SDL_INIT_SENSOR) == 0) {
      for (int i = 0; i < SDL_NumSensors() && !sensor_; ++i)
        if (SDL_SensorGetDeviceType(i) == SDL_SENSOR_ACCEL) sensor_ = SDL_SensorOpen(i);
      // Gives back the subsystem start when nothing was opened, since the destructor only does so
      // for an open sensor.
      if (!sensor_) SDL_QuitSubSystem(SDL_INIT_SENSOR);
    }
  }
  // Without a sensor, a value given through SetAcceleration stays; with one, the next successful
  // read replaces it.
  if (!sensor_) return;
  // A device lying face up reads about +9.8 on z, which the negative scale turns into -1. A failed
  // read keeps the previous value.
  float d[3] = {0, 0, 0};
  // The device reports m/s² with +z out of a face-up screen; the game reads g with a
  // face-up phone at (0, 0, -1).
  if (SDL_SensorGetData(sensor_, d, 3) == 0)
    acceleration_ = Vector3(d[0], d[1], d[2]) * (-1.0f / SDL_STANDARD_GRAVITY);
}

}  // namespace rw
