/*
 * Winds a strip of bones into a spiral in the y-z plane, cuts it back or unbends it, a step per
 * update, and hands the positions to Render. Each segment's direction follows from its neighbour
 * towards the flat end by a stored bend; UpdateBones then places the bones from the flat end back
 * to the inner one. boneList and boneRefCache grow and shrink together, with one direction fewer
 * than bones and startIndex three below the bone count.
 */
#include "carpet/DynamicRollVerticles.h"

#include <algorithm>
#include <cmath>

#include "carpet/CurvesTools.h"
#include "platform/math/Mathf.h"
#include "platform/serialize/TypeRegistry.h"
#include "platform/time/Time.h"

using namespace rw;

RW_COMPONENT(DynamicRollVerticles, Behaviour, f) {
  f.Field("Render", &DynamicRollVerticles::Render);
  f.Field("IsAdd", &DynamicRollVerticles::IsAdd);
  f.Field("IsCut", &DynamicRollVerticles::IsCut);
  f.Field("IsExpand", &DynamicRollVerticles::IsExpand);
  f.Field("rotateSpeed", &DynamicRollVerticles::rotateSpeed);
  f.Field("expandSpeed", &DynamicRollVerticles::expandSpeed);
}

namespace {
constexpr float kPi = 3.1415927f;

// Rotation by `deg` about x: a positive angle turns +z towards -y.
Vector3 Tilt(Vector3 v, float deg) {
  float r = deg * Mathf::Deg2Rad, c = std::cos(r), s = std::sin(r);
  return {v.x, v.y * c - v.z * s, v.y * s + v.z * c};
}
}  // namespace

void DynamicRollVerticles::SetCut(bool iscut) {
  IsAdd = !iscut;
  IsCut = iscut;
}

// Stops winding and cutting but leaves IsExpand alone; SetPause(false) resumes winding.
void DynamicRollVerticles::SetPause(bool isPause) {
  IsAdd = !isPause;
  IsCut = false;
}

Vector3 DynamicRollVerticles::GetPosByAngle(float angle) const {
  return {0, A * angle * std::sin(angle), A * angle * std::cos(angle)};
}

// Bisects between preAngle and nextAngle and narrows both as it goes, so callers must first set a
// bracket around the wanted length. Stops within 0.01 of it, or returns the midpoint at once when
// length lies outside the bracket.
float DynamicRollVerticles::GetAngle(float length) {
  while (true) {
    float mid = (preAngle + nextAngle) * 0.5f;
    float c = CurvesTools::GetArchimeLength(A, preAngle);
    float b = CurvesTools::GetArchimeLength(A, nextAngle);
    float a = CurvesTools::GetArchimeLength(A, mid);
    if (c <= length && length <= a) nextAngle = mid;
    if (a <= length && length <= b) preAngle = mid;
    if (b < length || std::fabs(a - length) < 0.01f || c > length) return mid;
  }
}

void DynamicRollVerticles::AddBoneRefCache() {
  curLength += BoneOffset;
  // After a cut the bracket still belongs to the longer roll, so the angle found here is replaced
  // by the stored one: going from 8 bones back to 9 takes boneAngles[8].
  float angle = GetAngle(curLength);
  if (boneAngles.size() < boneList.size())
    boneAngles.push_back(angle);
  else
    angle = boneAngles[boneList.size() - 1];  // kept from before a cut
  boneRefCache.push_back(GetPosByAngle(angle));
  preAngle = angle;
  nextAngle = angle + kPi;
}

void DynamicRollVerticles::SetUp() {
  boneList = {{0, 0, BoneOffset * 2}, {0, 0, BoneOffset}, {0, 0, 0}};
  startIndex = 0;
  curLength = 0;
  preAngle = 0;
  nextAngle = kPi;
  boneRefCache = {Vector3::zero()};
  boneAngles.clear();
  boneRotations.clear();
  boneAngles.push_back(GetAngle(BoneOffset));
  AddBoneRefCache();
  AddBoneRefCache();
  boneRotations[0] = Vector3::Angle(boneRefCache[2] - boneRefCache[1], boneRefCache[1] - boneRefCache[0]);
  boneForwards = {Vector3::forward(), Vector3::forward()};
  setUp_ = true;
}

void DynamicRollVerticles::Start() {
  if (!setUp_) SetUp();
}

void DynamicRollVerticles::Update() {
  if (!setUp_) SetUp();
  if (IsAdd) {
    UpdateBoneRotations();
    UpdateBones();
  }
  if (IsCut) UpdateCutBone();
  if (IsExpand) UpdateExpandBone();
}

// Runs from high to low because each direction is built on the one just computed above it.
void DynamicRollVerticles::CurlBelow(int from) {
  for (int k = from; k >= 1; --k) boneForwards[k - 1] = Tilt(boneForwards[k], -boneRotations[k - 1]);
}

void DynamicRollVerticles::UpdateBoneRotations() {
  rotateAngle += Time::deltaTime() * rotateSpeed;
  const float target = boneRotations[startIndex];
  if (rotateAngle >= target) {
    // Any excess over the target is dropped, so one update adds at most one bone.
    rotateAngle = target;
    boneForwards[startIndex] = Tilt(boneForwards[startIndex + 1], -target);
    boneList.back() = {0, 0, BoneOffset};
    boneList.push_back(Vector3::zero());
    boneForwards.push_back(Vector3::forward());
    AddBoneRefCache();
    startIndex += 1;
    boneRotations[startIndex] = Vector3::Angle(boneRefCache[startIndex + 2] - boneRefCache[startIndex + 1],
                                               boneRefCache[startIndex + 1] - boneRefCache[startIndex]);
    rotateAngle = 0;
    expandIndex = startIndex;
  } else {
    // The last bone slides out by the share of the bend done: 15 of 30 degrees puts it half a
    // BoneOffset from the origin. At the full bend it is one BoneOffset out and a new bone starts
    // at the origin, without a jump.
    boneList.back() = Vector3(0, 0, BoneOffset) * Mathf::Clamp(rotateAngle / target, 0.0f, 1.0f);
    boneForwards[startIndex] = Tilt(boneForwards[startIndex + 1], -rotateAngle);
  }
  CurlBelow(startIndex);
}

void DynamicRollVerticles::UpdateBones() {
  for (int i = static_cast<int>(boneList.size()) - 2; i >= 0; --i)
    boneList[i] = boneList[i + 1] + boneForwards[i].normalized() * BoneOffset;
  if (DynamicRollVerticlesRender* r = Render.get()) r->UpdateMesh(boneList);
}

void DynamicRollVerticles::UpdateCutBone() {
  // Cutting stops at four bones, so startIndex does not fall below 1 here.
  if (boneList.size() < 5) return;
  boneList.pop_back();
  boneRefCache.pop_back();
  boneForwards.pop_back();
  boneRotations.erase(startIndex);
  startIndex -= 1;
  expandIndex = startIndex;
  curLength -= BoneOffset;
  if (auto it = boneRotations.find(startIndex); it != boneRotations.end()) {
    boneList.back() = Vector3(0, 0, BoneOffset) * Mathf::Clamp(rotateAngle / it->second, 0.0f, 1.0f);
    boneForwards[startIndex] = Tilt(boneForwards[startIndex + 1], -rotateAngle);
    CurlBelow(startIndex);
  }
  UpdateBones();
  rotateAngle = 0;
}

// Works from the newest bend towards the inner end and keeps its progress in the same rotateAngle
// as winding, so winding has to be paused first. Once expandIndex is below 0, the bones are only
// laid out again.
void DynamicRollVerticles::UpdateExpandBone() {
  if (expandIndex >= 0) {
    rotateAngle += Time::deltaTime() * expandSpeed;
    if (rotateAngle >= expandAngle) {
      expandAngle = Vector3::Angle(boneForwards[expandIndex], Vector3::forward());
      if (expandIndex == startIndex)
        boneForwards[expandIndex] = Tilt(boneForwards[expandIndex], expandAngle);
      else
        boneForwards[expandIndex] = Vector3::forward();
      rotateAngle = 0;
      expandIndex -= 1;
    } else {
      boneForwards[expandIndex] = Tilt(boneForwards[expandIndex + 1], rotateAngle);
      CurlBelow(expandIndex);
    }
  }
  UpdateBones();
}
