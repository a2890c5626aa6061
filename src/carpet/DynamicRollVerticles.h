#pragma once
#include <cstdint>
#include <map>
#include <vector>

#include "carpet/DynamicRollVerticlesRender.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"

// A roll of carpet as a chain of bones in this object's local space: a flat lip along +z
// from the base, curling up and back into an Archimedes spiral whose centre is the tip.
// Winding feeds carpet in at the base, cutting removes the base bone, unrolling lays the
// roll flat joint by joint.
class DynamicRollVerticles : public rw::Behaviour {
 public:
  static constexpr float BoneOffset = 0.4f;
  static constexpr float A = 0.15f;

  rw::Ref<DynamicRollVerticlesRender> Render;
  bool IsAdd = true;
  bool IsCut = false;
  bool IsExpand = false;
  float rotateSpeed = 0;
  std::vector<rw::Vector3> boneList;
  std::vector<rw::Vector3> boneRefCache;
  std::vector<rw::Vector3> boneForwards;
  std::map<int, float> boneRotations;
  std::vector<float> boneAngles;
  float curLength = 0;
  float preAngle = 0;
  float nextAngle = 0;
  float rotateAngle = 0;
  int32_t startIndex = 0;
  int32_t expandIndex = 0;
  float expandSpeed = 50;
  float expandAngle = 0;

  void SetCut(bool iscut);
  void SetPause(bool isPause);
  const std::vector<rw::Vector3>& BoneList() const { return boneList; }
  rw::Vector3 GetPosByAngle(float angle) const;
  float GetAngle(float length);
  void AddBoneRefCache();
  void UpdateBoneRotations();
  void UpdateBones();
  void UpdateCutBone();
  void UpdateExpandBone();

  // Builds the three-bone start chain (also run before the first frame).
  void SetUp();
  void Start() override;
  void Update() override;

 private:
  // Bends joints startIndex-1 … 0 to their spiral targets below segment `from`.
  void CurlBelow(int from);
  bool setUp_ = false;
};
