// 100 animators on 16-bone rigs walking a looping clip that moves every bone: the
// animation pass's cost per animator per frame, and heap allocations per steady frame.
#include <benchmark/benchmark.h>

#include "SteadyFrames.h"
#include "platform/animation/AnimationSystem.h"
#include "platform/animation/Animator.h"
#include "platform/core/World.h"
#include "platform/log/Log.h"

namespace {

using namespace rw;

constexpr int kAnimators = 100;
// Parents stand before their children, because BuildRigs looks each parent up among the bones
// already made. The same strings serve as curve paths, so they must match the hierarchy below the
// rig's root.
const char* kBones[16] = {"Hips",      "Hips/Spine", "Hips/Spine/Chest", "Hips/Spine/Chest/Neck",
                          "Hips/Spine/Chest/Neck/Head", "Hips/Spine/Chest/UpperArm.L",
                          "Hips/Spine/Chest/UpperArm.L/LowerArm.L", "Hips/Spine/Chest/UpperArm.L/LowerArm.L/Hand.L",
                          "Hips/Spine/Chest/UpperArm.R", "Hips/Spine/Chest/UpperArm.R/LowerArm.R",
                          "Hips/Spine/Chest/UpperArm.R/LowerArm.R/Hand.R", "Hips/UpperLeg.L",
                          "Hips/UpperLeg.L/LowerLeg.L", "Hips/UpperLeg.L/LowerLeg.L/Foot.L", "Hips/UpperLeg.R",
                          "Hips/UpperLeg.R/LowerLeg.R"};

std::shared_ptr<AnimatorController> WalkController() {
  auto clip = std::make_shared<AnimationClip>();
  clip->name = "walk";
  clip->isLooping = true;
  clip->length = 1;
  for (int b = 0; b < 16; ++b) {
    ClipCurve c;
    c.path = kBones[b];
    c.property = CurveProperty::LocalEulerAngles;
    // Nine keys, at 0, 0.125 and so on up to 1. A step of 0.785 is about an eighth of a turn, so x
    // swings through one sine wave, shifted by b for each bone. y is 0 on even keys and 5 * b on
    // odd ones: 15 for bone 3.
    for (int k = 0; k <= 8; ++k) {
      c.times.push_back(k / 8.0f);
      c.values.push_back({20.0f * std::sin(k * 0.785f + b), 5.0f * b * (k % 2), 0});
    }
    // Eight steps of 0.785 fall just short of a full turn, so the last key is copied from the
    // first to close the loop without a jump. It has to happen before the tangents are computed
    // from the values.
    c.values.back() = c.values.front();
    c.ComputeTangents(true, 1);
    clip->curves.push_back(std::move(c));
  }
  // A second curve for the hips, moving their position: they dip by 0.05 twice per loop. That
  // makes 17 curves for 16 bones.
  ClipCurve hips;
  hips.property = CurveProperty::LocalPosition;
  hips.path = "Hips";
  hips.times = {0, 0.25f, 0.5f, 0.75f, 1};
  hips.values = {{0, 1, 0}, {0, 0.95f, 0}, {0, 1, 0}, {0, 0.95f, 0}, {0, 1, 0}};
  hips.ComputeTangents(true, 1);
  clip->curves.push_back(hips);
  auto c = std::make_shared<AnimatorController>();
  AnimatorState s;
  s.name = "walk";
  s.nameHash = AnimatorController::StringToHash("walk");
  s.motion = clip;
  c->states.push_back(s);
  return c;
}

void BuildRigs(World& w) {
  // One controller and one clip are shared by all the rigs; only the bones and the Animator are
  // made per rig.
  auto controller = WalkController();
  for (int i = 0; i < kAnimators; ++i) {
    GameObject* root = w.CreateGameObject("rig");
    for (const char* path : kBones) {
      std::string p = path;
      size_t slash = p.rfind('/');
      // "Hips/Spine" is cut at its last slash: the parent is found by "Hips" and the bone is named
      // "Spine". A path with no slash hangs from the root itself.
      Transform* parent = slash == std::string::npos ? root->transform() : root->transform()->Find(p.substr(0, slash));
      GameObject* bone = w.CreateGameObject(p.substr(slash == std::string::npos ? 0 : slash + 1));
      bone->transform()->SetParent(parent, false);
    }
    auto* a = root->AddComponent<Animator>();
    a->SetRuntimeAnimatorController(controller);
    // Speeds run from 0.9 to 1.098, so the animators drift apart instead of all sampling the clip
    // at the same time.
    a->speed = 0.9f + 0.002f * i;
  }
}

void BM_AnimationPassPerAnimator(benchmark::State& state) {
  Log::SetConsoleEnabled(false);
  World world;
  BuildRigs(world);
  bench::WarmUp(world, 0.016f);
  AnimationSystem& sys = AnimationSystem::Instance();
  // Calls the animation pass directly, so the rest of a world frame stays out of the timing; the
  // whole frames of the warm-up come before it.
  for (auto _ : state) sys.Update();
  // Divides the time of a pass by the 100 animators: a pass of 50 microseconds shows as half a
  // microsecond.
  state.counters["per_animator"] = bench::PerItem(kAnimators);
}
BENCHMARK(BM_AnimationPassPerAnimator)->Unit(benchmark::kMicrosecond);

void BM_AnimationFrameAllocations(benchmark::State& state) {
  Log::SetConsoleEnabled(false);
  World world;
  BuildRigs(world);
  // Times whole world frames, unlike the benchmark above, and does its own warm-up, so none is
  // needed here.
  bench::MeasureFrameAllocations(state, world, 0.016f);
  state.counters["animators"] = AnimationSystem::Instance().count();
}
BENCHMARK(BM_AnimationFrameAllocations)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
