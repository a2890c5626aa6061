/*
 * Finds the player's model at start and makes sure it carries a circle clipper, logging an error
 * and leaving the mount without one when there is no such model.
 */
#include "carpet/PetalTrailMount.h"

#include <string>

#include "platform/core/GameObject.h"
#include "platform/log/Log.h"
#include "platform/serialize/TypeRegistry.h"
#include "runway/PlayerController.h"

using namespace rw;

RW_COMPONENT(PetalTrailMount, Behaviour, f) {
  f.Field("diameter", &PetalTrailMount::diameter);
  f.Field("segmentCount", &PetalTrailMount::segmentCount);
}

void PetalTrailMount::Start() {
  GameObject* player = GameObject::Find("Player");
  PlayerController* star = player ? player->GetComponent<PlayerController>() : nullptr;
  if (!star || !star->movePart) {
    Log::Error("PetalTrailMount '" + transform()->Path() +
               "': no star \"Player\" with a model in the level; she leaves no trail");
    return;
  }
  GameObject* model = star->movePart->gameObject();
  // Several slabs in a level share the one clipper.
  PlayerRuntimeCircleClipper* clipper = model->GetComponent<PlayerRuntimeCircleClipper>();
  // The first mount to run decides the size; later ones take the clipper as it is. The radius is
  // written too because the clipper derives it from the diameter just once, in Awake.
  if (!clipper) {
    clipper = model->AddComponent<PlayerRuntimeCircleClipper>();
    clipper->diameter = diameter;
    clipper->radius = diameter * 0.5f;
    clipper->segmentCount = segmentCount;
  }
  clipper_ = clipper;
}
