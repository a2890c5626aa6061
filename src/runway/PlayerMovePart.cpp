/*
 * Polls the primary pointer each frame and turns a press, a drag and a release into callbacks and
 * movement. Update waits with ClickStart set and CanMove clear; a press swaps the two flags and a
 * release swaps them back. While CanMove is set, UpdateInput sends the pointer's travel through
 * DoMatch to OnHorMove for the sideways step, then calls OnMove for the step along CurMoveDir,
 * even if the finger is still.
 */
#include "runway/PlayerMovePart.h"

#include <cmath>

#include "platform/core/Transform.h"
#include "platform/input/Input.h"
#include "platform/serialize/TypeRegistry.h"
#include "platform/time/Time.h"

using namespace rw;

RW_COMPONENT(PlayerMovePart, Behaviour, f) {
  f.Field("ClickStart", &PlayerMovePart::ClickStart);
  f.Field("CanMove", &PlayerMovePart::CanMove);
  f.Field("MoveSpeed", &PlayerMovePart::MoveSpeed);
  f.Field("HorMoveSpeed", &PlayerMovePart::HorMoveSpeed);
  f.Field("HorMinMoveSpeed", &PlayerMovePart::HorMinMoveSpeed);
  f.Field("HorFingerMoveDis", &PlayerMovePart::HorFingerMoveDis);
  f.Field("HorMoveSpeedVal", &PlayerMovePart::HorMoveSpeedVal);
  f.Field("MinX", &PlayerMovePart::MinX);
  f.Field("MaxX", &PlayerMovePart::MaxX);
  f.Field("HorMoveMethod", &PlayerMovePart::HorMoveMethod);
  f.Field("VerMoveMethod", &PlayerMovePart::VerMoveMethod);
  f.Field("CurMoveDir", &PlayerMovePart::CurMoveDir);
}

namespace {
Vector2 PointerPosition() { return static_cast<Vector2>(Input::mousePosition()); }
}  // namespace

void PlayerMovePart::Update() {
  if (ClickStart && !CanMove && Input::GetMouseButtonDown(0)) {
    // Both flags change before the callback, so StartMove already sees the moving state.
    ClickStart = false;
    CanMove = true;
    if (StartMove) StartMove();
  }
  // Runs in the same frame as the press, while GetMouseButtonDown still holds, which lets
  // UpdateInput seed lastPos.
  if (CanMove) UpdateInput();
}

// With the header's defaults, a 25 pixel move gives 15 + 25 / 50 * 50 = 40. HorFingerMoveDis is a
// divisor and must not be zero.
float PlayerMovePart::SpeedForFingerMove(float fingerMoveX) const {
  return HorMinMoveSpeed + fingerMoveX / HorFingerMoveDis * HorMoveSpeedVal;
}

void PlayerMovePart::UpdateInput() {
  FingerMoveX = 0;
  // She walks only while the primary finger is down. Its release is seen before the
  // second-finger freeze, and a press in progress without it (the level started by
  // another finger's tap) ends here too, whatever other fingers do.
  const bool held = Input::GetMouseButton(0);
  if (!held) {
    ClickStart = true;
    CanMove = false;
    if (StopMove) StopMove();
  }
  // A second touch skips the sideways and the forward step alike, and lastPos keeps its value.
  if (Input::touchCount() > 1) return;
  // Starting from the press point makes the first offset zero, so a finger landing elsewhere
  // causes no sideways jump.
  if (Input::GetMouseButtonDown(0)) lastPos = PointerPosition();
  if (held) {
    Vector2 pointer = PointerPosition();
    currPos = pointer;
    offset = currPos - lastPos;
    if (pointer != lastPos) {
      FingerMoveX = std::fabs(lastPos.x - pointer.x);
      HorMoveSpeed = SpeedForFingerMove(FingerMoveX);
      DoMatch(offset);
      lastPos = pointer;
    }
  }
  OnMove();
}

void PlayerMovePart::DoMatch(Vector2 off) {
  // The normalized x also weakens diagonal drags: an offset of (3, 4) gives 0.6, while a purely
  // vertical one gives no sideways step.
  if (off.x != 0) OnHorMove({off.normalized().x, 0, 0});
}

void PlayerMovePart::OnHorMove(Vector3 direction) {
  Transform* tr = transform();
  float dt = Time::deltaTime();
  Vector3 step = direction * HorMoveSpeed * dt;
  auto clampedTarget = [&] {
    Vector3 t = tr->position() + step;
    t.x = Mathf::Clamp(t.x, MinX, MaxX);
    return t;
  };
  // Lerp and Slerp read this as a fraction of the way to the target, MoveTowards as the longest
  // distance to cover.
  float blend = HorMoveSpeed * dt;
  switch (HorMoveMethod) {
    case PlayerMoveMethod::SetPos: {
      // This case clamps local x; the other moving cases clamp world x.
      Vector3 p = tr->localPosition() + step;
      p.x = Mathf::Clamp(p.x, MinX, MaxX);
      tr->SetLocalPosition(p);
      break;
    }
    case PlayerMoveMethod::Translate: {
      tr->Translate(step, Space::Self);
      Vector3 p = tr->position();
      p.x = Mathf::Clamp(p.x, MinX, MaxX);
      tr->SetPosition(p);
      break;
    }
    case PlayerMoveMethod::Lerp:
      tr->SetPosition(Vector3::Lerp(tr->position(), clampedTarget(), blend));
      break;
    case PlayerMoveMethod::Slerp:
      tr->SetPosition(Vector3::Slerp(tr->position(), clampedTarget(), blend));
      break;
    case PlayerMoveMethod::MoveTowards:
      tr->SetPosition(Vector3::MoveTowards(tr->position(), clampedTarget(), blend));
      break;
    case PlayerMoveMethod::SmoothDamp: {
      Vector3 velocity;
      tr->SetPosition(Vector3::SmoothDamp(tr->position(), clampedTarget(), velocity, dt, HorMoveSpeed, dt));
      break;
    }
    case PlayerMoveMethod::None:
      break;
  }
}

void PlayerMovePart::OnMove() {
  Vector3 step = CurMoveDir * MoveSpeed * Time::deltaTime();
  switch (VerMoveMethod) {
    case PlayerMoveMethod::SetPos:
      transform()->SetPosition(transform()->position() + step);
      break;
    case PlayerMoveMethod::None:
      break;
    // The remaining methods all translate along the object's own axes, whereas SetPos adds the
    // step in world space.
    default:
      transform()->Translate(step, Space::Self);
      break;
  }
}
