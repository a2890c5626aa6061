#pragma once
#include <memory>
#include <vector>

#include "platform/animation/Animator.h"
#include "platform/canvas/Text.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/render/Material.h"

class PlayerController;

// A fan beside the runway. When the star enters its watch circle at its side or behind
// it, it reacts once: a friendly fan joins her follow formation, any other confronts her.
class NpcController : public rw::Behaviour {
 public:
  NpcController();
  ~NpcController() override;
  // Every NpcController that exists, in creation order (loops that run each frame use this
  // instead of walking the scene); check IsLive before use.
  static const std::vector<NpcController*>& All();

  int CharmValue = 0;
  int MinusCharmValue = 0;
  int AddCharmValue = 0;
  bool IsFriendly = false;
  float Radius = 2;
  std::shared_ptr<rw::Material> Mat;
  rw::Ref<rw::Transform> P;
  rw::Ref<PlayerController> Player;
  rw::Ref<rw::Animator> CurAnimator;
  bool IsInHit = false;
  int CheckCount = 0;
  rw::Ref<rw::GameObject> CircleGo;
  bool IsInFollow = false;
  int FollowIndex = 0;
  rw::Ref<rw::Transform> FollowTr;
  rw::Vector3 initAngle;
  rw::Ref<rw::Text> charmText;
  rw::Ref<rw::Transform> hudTr;

  // Where `checkpos` lies relative to `forward` within the circle: -1 outside, 0 front,
  // 1 right, 2 back, 3 left (the caller turns forward by -45 degrees to centre the
  // quadrants on the fan's own facing).
  static int IsInSector(rw::Vector3 center, float radius, rw::Vector3 checkpos, rw::Vector3 forward);

  void StartMove();
  void StopMove();
  void SetFollowIndex(int index, rw::Transform* followTr);
  void Check(int result);
  void MoveToPlayer();
  rw::Routine CheckResult(int result, bool isPlayer);
  rw::Routine OnHit();

  void Start() override;
  void Update() override;

 private:
  static constexpr float kRingFadeSeconds = 0.6f;
  void HideLabel();
  // Gives the drawn ring the UVs of its soft band texture.
  static void SoftenRing(rw::GameObject* circle);
  // The ring fades out once the fan has reacted; it has said what it had to say.
  void FadeRing();
};
