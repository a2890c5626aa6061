/*
 * Looks up the objects a level needs by name and collects a description of whatever is absent.
 * Later checks still run after a failed one, so a single call reports several gaps together.
 */
#include "runway/LevelCheck.h"

#include "platform/core/GameObject.h"
#include "runway/PathFllowMove.h"
#include "runway/PathPoints.h"
#include "runway/PlayerCamera.h"
#include "runway/PlayerController.h"
#include "runway/PlayerMovePart.h"

using namespace rw;

std::string LevelCheck::Missing() {
  std::string missing;
  auto need = [&](const char* what) {
    if (!missing.empty()) missing += ", ";
    missing += what;
  };
  GameObject* player = GameObject::Find("Player");
  PlayerController* star = player ? player->GetComponent<PlayerController>() : nullptr;
  // Without the star, her steering part and path follower are not reported separately.
  if (!star) {
    need("\"Player\" with a PlayerController");
  } else {
    if (!player->GetComponentInChildren<PlayerMovePart>(true)) need("a PlayerMovePart under \"Player\"");
    if (!player->GetComponent<PathFllowMove>()) need("a PathFllowMove on \"Player\"");
  }
  GameObject* points = GameObject::Find("PathPoints");
  PathPoints* path = points ? points->GetComponent<PathPoints>() : nullptr;
  // An absent path and one that is too short get different messages, since the first needs an
  // object and the second needs points.
  if (!path) need("\"PathPoints\"");
  else if (path->points.size() < 2) need("a path of at least two points in \"PathPoints\"");
  GameObject* cameras = GameObject::Find("Cameras");
  // Once the star is awake her camera hangs under her, no longer under "Cameras".
  bool camera = (star && star->PCamera) || (cameras && cameras->GetComponentInChildren<PlayerCamera>(true));
  // "Cameras" must exist even when the star already holds her camera.
  if (!cameras || !camera) need("\"Cameras\" with a PlayerCamera");
  if (!GameObject::Find("StagePoint")) need("\"StagePoint\"");
  return missing;
}
