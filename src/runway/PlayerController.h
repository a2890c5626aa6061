#pragma once
#include <functional>
#include <vector>

#include "platform/canvas/Canvas.h"
#include "platform/canvas/Text.h"
#include "platform/core/Ref.h"
#include "platform/render/Camera.h"
#include "runway/PathFllowMove.h"
#include "runway/PathPoints.h"
#include "runway/PlayerBase.h"
#include "runway/PlayerCamera.h"
#include "runway/PlayerMovePart.h"

class NpcController;
class PlayerClothGroup;
class ReporterController;

// The star: walks while the finger is held, keeps the charm score, takes fans into
// follow slots, plays her part in confrontations, and at the end walks onto the stage
// and reports the win (or the loss when charm runs out).
class PlayerController : public PlayerBase {
 public:
  rw::Ref<rw::Animator> CurAni;
  bool CanInput = true;
  rw::Ref<PlayerMovePart> movePart;
  rw::Ref<PlayerCamera> PCamera;
  rw::Ref<rw::Camera> EndCamera;
  bool IsRun = false;
  rw::Ref<PathPoints> Points;
  rw::Ref<PathFllowMove> PathMove;
  int CharmValue = 0;
  std::vector<std::vector<rw::Ref<rw::Transform>>> FollowList;
  std::vector<rw::Ref<NpcController>> FollowNpcs;
  int CurFollowPathIndex = -1;
  rw::Ref<PlayerClothGroup> ClothGroup;
  std::vector<rw::Ref<ReporterController>> Reporters;
  rw::Ref<rw::Transform> EndTr;
  int ShowCharm = 10;
  rw::Ref<rw::Text> CharmValueText;
  rw::Ref<rw::Canvas> HudCanvas;
  int CharmRate = 0;

  void OnStartMove();
  void OnStopMove();
  void UpdateCharm(int charm);
  bool OnAddFollow(NpcController* npc);
  void StopMove();
  void SetCanInput(bool canInput);
  void OnMoveToNpc(NpcController* npc, rw::Vector3 position, std::function<void()> endAction, bool isRotate);
  void OnResetFromNpc();

  void Awake() override;
  void Update() override;
  void OnTriggerEnter(rw::Collider* other) override;

 private:
  void OnMoveEnd();
  void OnWin();
  void OnLose();
  void ShowCharmText(int value);
  void FollowStage();
  rw::Routine WinAfterDelay();

  float shownCharm_ = 0;
};
