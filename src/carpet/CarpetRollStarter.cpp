#include "carpet/CarpetRollStarter.h"

#include <string>

#include "platform/core/GameObject.h"
#include "platform/log/Log.h"
#include "platform/serialize/TypeRegistry.h"

using namespace rw;

RW_COMPONENT(CarpetRollStarter, Behaviour, f) {
  f.Field("Roll", &CarpetRollStarter::Roll);
  f.Field("WoundBones", &CarpetRollStarter::WoundBones);
}

void CarpetRollStarter::Start() {
  if (!Roll) {
    Log::Error("CarpetRollStarter '" + transform()->Path() + "': field Roll is not set; the carpet stays as it is");
    SetEnabled(false);
    return;
  }
  if (GameObject* player = GameObject::Find("Player")) star_ = player->GetComponent<PlayerController>();
  if (!star_)
    Log::Error("CarpetRollStarter '" + transform()->Path() +
               "': no star \"Player\" in the level; the carpet stays rolled up");
}

bool CarpetRollStarter::LevelStarted() {
  PlayerController* star = star_.get();
  PlayerMovePart* steering = star ? star->movePart.get() : nullptr;
  // The start tap switches her steering on and its release leaves it waiting for the next
  // press (ClickStart), both in that same frame, before this behaviour updates.
  return steering && (steering->CanMove || steering->ClickStart);
}

void CarpetRollStarter::Update() {
  DynamicRollVerticles* roll = Roll.get();
  if (!roll || unrolling_) return;
  if (!wound_ && static_cast<int32_t>(roll->BoneList().size()) >= WoundBones) {
    roll->SetPause(true);
    wound_ = true;
  }
  // Winding rewrites the curl every frame, so the roll unrolls only once it is held.
  if (wound_ && LevelStarted()) {
    roll->IsExpand = true;
    unrolling_ = true;
  }
}
