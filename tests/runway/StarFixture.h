/*
 * Builds a complete small level before each test and offers helpers to press the screen, start the
 * walk and place fans and pick-ups. The path, cameras and stage point are created before the
 * player, whose root is switched on last. The root travels along the path while the model below it
 * carries the sideways offset, the collider and the formation. Tests add their fans or pick-ups
 * first, then call StartLevel and step the world.
 */
#pragma once
#include "crowd/ColliderEntity.h"
#include "crowd/NpcController.h"
#include "platform/input/InputSystem.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Camera.h"
#include "runway/PathFllowMove.h"
#include "runway/PathPoints.h"
#include "runway/PlayerCamera.h"
#include "runway/PlayerController.h"
#include "runway/PlayerMovePart.h"
#include "support/TestWorld.h"

// A small level built in code: a runway with one right corner, the cameras, the star
// with one five-slot formation, and the stage point.
class StarFixture : public rw::test::TestWorld {
 protected:
  void SetUp() override {
    TestWorld::SetUp();
    using namespace rw;
    auto* pathGo = world().CreateGameObject("PathPoints");
    auto* points = pathGo->AddComponent<PathPoints>();
    // The legs run 20 units along +z and then 20 along +x, so the corner is at (0, 0, 20) and the
    // stage point lies 6 units past the end.
    points->points = {{0, 0, 0}, {0, 0, 20}, {20, 0, 20}};

    auto* cameras = world().CreateGameObject("Cameras");
    auto* main = world().CreateGameObject("Main Camera");
    main->transform()->SetParent(cameras->transform(), false);
    main->transform()->SetPosition({0, 4, -6});
    main->AddComponent<Camera>();
    main->AddComponent<PlayerCamera>();
    auto* end = world().CreateGameObject("EndCamera");
    end->transform()->SetParent(cameras->transform(), false);
    end->transform()->SetPosition({0, 2, 8});
    end->AddComponent<Camera>()->SetEnabled(false);

    world().CreateGameObject("StagePoint")->transform()->SetPosition({26, 0, 20});

    auto* root = world().CreateGameObject("Player");
    // The root stays inactive while it is put together, so that wiring done on activation finds
    // the model, the formation and the path follower already there.
    root->SetActive(false);
    auto* model = world().CreateGameObject("Model");
    model->transform()->SetParent(root->transform(), false);
    part = model->AddComponent<PlayerMovePart>();
    // Forward motion comes from the path follower on the root; the model must not add its own.
    part->VerMoveMethod = PlayerMoveMethod::None;
    auto* box = model->AddComponent<BoxCollider>();
    box->isTrigger = true;
    root->AddComponent<Rigidbody>()->isKinematic = true;
    auto* follow = world().CreateGameObject("Follow");
    follow->transform()->SetParent(model->transform(), false);
    auto* formation = world().CreateGameObject("Five");
    formation->transform()->SetParent(follow->transform(), false);
    for (int i = 0; i < 5; ++i) {
      auto* slot = world().CreateGameObject("Slot" + std::to_string(i));
      slot->transform()->SetParent(formation->transform(), false);
      // Slots alternate left and right and drop back one unit each: slot 0 is at (-1, 0, -1.5),
      // slot 1 at (1, 0, -2.5), slot 4 at (-1, 0, -5.5).
      slot->transform()->SetLocalPosition({(i % 2 ? 1.0f : -1.0f), 0, -1.5f - i});
    }
    root->AddComponent<PathFllowMove>();
    star = root->AddComponent<PlayerController>();
    star->CharmValue = 10;
    root->SetActive(true);
  }

  void Finger(rw::TouchPhase phase, float x = 200, float y = 300) {
    // The touch is injected before the step, so that one frame handles it and callers can check
    // the result at once.
    rw::InputSystem::Current().Inject(0, phase, x, y);
    Step(1);
  }
  // Starts the level the way the start panel does, on the press of the primary finger
  // (seen in the next frame), which stays down.
  void StartLevel() {
    Step(1);
    rw::InputSystem::Current().Inject(0, rw::TouchPhase::Began, 200, 300);
    // No frame runs between the injected press and these two lines, so the walk is already on when
    // the press is first seen.
    star->OnStartMove();
    star->movePart->CanMove = true;
  }

  rw::GameObject* Fan(rw::Vector3 pos, rw::Vector3 facing, int charm, bool friendly = false) {
    auto* go = world().CreateGameObject("Fan");
    go->transform()->SetPosition(pos);
    go->transform()->SetForward(facing);
    auto* npc = go->AddComponent<NpcController>();
    npc->CharmValue = charm;
    // A won confrontation is worth +7 and a lost one -4; the different sizes let a test tell the
    // outcome from the star's charm alone.
    npc->AddCharmValue = 7;
    npc->MinusCharmValue = 4;
    npc->IsFriendly = friendly;
    return go;
  }

  ColliderEntity* PickUp(rw::Vector3 pos, int value) {
    auto* go = world().CreateGameObject("PickUp");
    go->transform()->SetPosition(pos);
    go->AddComponent<rw::BoxCollider>()->isTrigger = true;
    auto* e = go->AddComponent<ColliderEntity>();
    e->Value = value;
    return e;
  }

  PlayerController* star = nullptr;
  PlayerMovePart* part = nullptr;
};
