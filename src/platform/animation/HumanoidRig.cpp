#include "platform/animation/HumanoidRig.h"

#include <cmath>
#include <map>
#include <tuple>

#include "platform/animation/Animator.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Shader.h"
#include "platform/serialize/TypeRegistry.h"

namespace rw {

RW_COMPONENT(HumanoidRig, Behaviour, f) {
  f.Field("skinColor", &HumanoidRig::skinColor);
  f.Field("hairColor", &HumanoidRig::hairColor);
  f.Field("topColor", &HumanoidRig::topColor);
  f.Field("bottomColor", &HumanoidRig::bottomColor);
  f.Field("shoeColor", &HumanoidRig::shoeColor);
  f.Field("accentColor", &HumanoidRig::accentColor);
  f.Field("hair", &HumanoidRig::hair);
  f.Field("outfit", &HumanoidRig::outfit);
  f.Field("prop", &HumanoidRig::prop);
}

namespace {

// A closed frustum along y from -1 to 1, radius `bottom` below and `top` above: skirts.
std::shared_ptr<Mesh> Frustum(float bottom, float top) {
  static std::map<std::pair<float, float>, std::shared_ptr<Mesh>> cache;
  auto& m = cache[{bottom, top}];
  if (m) return m;
  std::vector<Vector3> v;
  std::vector<Vector3> n;
  std::vector<int> tri;
  const int seg = 28;
  const float slope = (bottom - top) / 2;
  for (int i = 0; i <= seg; ++i) {
    float a = 2 * Mathf::PI * i / seg, c = std::cos(a), s = std::sin(a);
    Vector3 normal = Vector3(c, slope, s).normalized();
    v.push_back({bottom * c, -1, bottom * s});
    v.push_back({top * c, 1, top * s});
    n.push_back(normal);
    n.push_back(normal);
  }
  for (int i = 0; i < seg; ++i) {
    int a = 2 * i, b = a + 1, c = a + 2, d = a + 3;
    tri.insert(tri.end(), {a, b, c, c, b, d});
  }
  for (int cap = 0; cap < 2; ++cap) {
    float y = cap ? 1.0f : -1.0f, r = cap ? top : bottom;
    int centre = static_cast<int>(v.size());
    v.push_back({0, y, 0});
    n.push_back({0, y, 0});
    for (int i = 0; i <= seg; ++i) {
      float a = 2 * Mathf::PI * i / seg;
      v.push_back({r * std::cos(a), y, r * std::sin(a)});
      n.push_back({0, y, 0});
    }
    for (int i = 0; i < seg; ++i) {
      if (cap) tri.insert(tri.end(), {centre, centre + 2 + i, centre + 1 + i});
      else tri.insert(tri.end(), {centre, centre + 1 + i, centre + 2 + i});
    }
  }
  m = std::make_shared<Mesh>();
  m->name = "Frustum";
  m->SetVertices(std::move(v));
  m->SetNormals(std::move(n));
  m->SetTriangles(std::move(tri));
  m->RecalculateBounds();
  return m;
}

}  // namespace

std::shared_ptr<Material> HumanoidRig::Paint(Color c) {
  auto m = std::make_shared<Material>(Shader::Find("Lit"));
  m->SetColor(c);
  return m;
}

void HumanoidRig::Awake() { Build(); }

void HumanoidRig::Build() {
  if (built_ || transform()->Find("Hips")) return;
  built_ = true;
  World& w = World::Current();
  auto bone = [&](Transform* parent, const char* name, Vector3 pos) {
    GameObject* go = w.CreateGameObject(name);
    go->transform()->SetParent(parent, false);
    go->transform()->SetLocalPosition(pos);
    return go->transform();
  };
  // A visible piece on a bone: a primitive (or mesh) placed, sized and tinted.
  auto piece = [&](Transform* parent, const char* name, std::shared_ptr<Mesh> mesh, Vector3 pos, Vector3 size,
                   Color c, Vector3 euler = {}) {
    GameObject* go = w.CreateGameObject(name);
    go->transform()->SetParent(parent, false);
    go->transform()->SetLocalPosition(pos);
    go->transform()->SetLocalEulerAngles(euler);
    go->transform()->SetLocalScale(size);
    go->AddComponent<MeshFilter>()->SetMesh(std::move(mesh));
    go->AddComponent<MeshRenderer>()->SetSharedMaterial(Paint(c));
    return go->transform();
  };
  auto capsule = [] { return Mesh::Primitive(PrimitiveType::Capsule); };
  auto sphere = [] { return Mesh::Primitive(PrimitiveType::Sphere); };
  auto cube = [] { return Mesh::Primitive(PrimitiveType::Cube); };
  const bool gown = outfit == "gown", suit = outfit == "suit";

  Transform* root = transform();
  Transform* hips = bone(root, "Hips", {0, 0.93f, 0});
  Transform* spine = bone(hips, "Spine", {0, 0.1f, 0});
  Transform* chest = bone(spine, "Chest", {0, 0.2f, 0});
  Transform* neck = bone(chest, "Neck", {0, 0.2f, 0});
  Transform* head = bone(neck, "Head", {0, 0.09f, 0});

  // Torso: a waist and a chest, a pelvis block; the gown hides the pelvis.
  piece(hips, "Pelvis", sphere(), {0, 0.02f, 0}, {0.3f, 0.2f, 0.2f}, gown ? topColor : bottomColor);
  piece(spine, "Waist", capsule(), {0, 0.09f, 0}, {0.24f, 0.1f, 0.17f}, topColor);
  piece(chest, "Torso", capsule(), {0, 0.06f, 0}, {suit ? 0.36f : 0.32f, 0.12f, 0.2f}, suit ? bottomColor : topColor);
  piece(neck, "NeckMesh", capsule(), {0, 0.03f, 0}, {0.08f, 0.05f, 0.08f}, skinColor);
  piece(head, "Skull", sphere(), {0, 0.11f, 0.01f}, {0.21f, 0.25f, 0.23f}, skinColor);
  piece(head, "Eye.L", sphere(), {-0.045f, 0.13f, 0.11f}, {0.035f, 0.04f, 0.02f}, Color(0.1f, 0.08f, 0.08f, 1));
  piece(head, "Eye.R", sphere(), {0.045f, 0.13f, 0.11f}, {0.035f, 0.04f, 0.02f}, Color(0.1f, 0.08f, 0.08f, 1));
  piece(head, "Mouth", sphere(), {0, 0.05f, 0.11f}, {0.05f, 0.015f, 0.02f}, Color(0.8f, 0.25f, 0.3f, 1));

  Transform* hairSlot = bone(head, "HairSlot", {0, 0, 0});
  if (hair == "long") {
    piece(hairSlot, "Hair", sphere(), {0, 0.14f, -0.01f}, {0.24f, 0.25f, 0.25f}, hairColor);
    piece(hairSlot, "HairBack", capsule(), {0, 0.02f, -0.07f}, {0.23f, 0.17f, 0.12f}, hairColor);
  } else if (hair == "bun") {
    piece(hairSlot, "Hair", sphere(), {0, 0.15f, -0.01f}, {0.23f, 0.23f, 0.24f}, hairColor);
    piece(hairSlot, "Bun", sphere(), {0, 0.27f, -0.06f}, {0.12f, 0.12f, 0.12f}, hairColor);
  } else if (hair == "cap") {
    piece(hairSlot, "Hair", sphere(), {0, 0.17f, 0}, {0.23f, 0.17f, 0.24f}, accentColor);
    piece(hairSlot, "Peak", cube(), {0, 0.17f, 0.13f}, {0.18f, 0.02f, 0.12f}, accentColor);
  } else {
    piece(hairSlot, "Hair", sphere(), {0, 0.16f, -0.01f}, {0.225f, 0.2f, 0.24f}, hairColor);
  }

  Transform* dressSlot = bone(hips, "DressSlot", {0, 0, 0});
  if (gown) {
    piece(dressSlot, "Dress", Frustum(0.5f, 0.2f), {0, -0.42f, 0}, {0.62f, 0.46f, 0.5f}, topColor);
    piece(chest, "Necklace", sphere(), {0, 0.15f, 0.08f}, {0.05f, 0.05f, 0.03f}, accentColor);
  }

  for (int side = 0; side < 2; ++side) {
    const float s = side == 0 ? -1.0f : 1.0f;
    const std::string sfx = side == 0 ? ".L" : ".R";
    Transform* upperArm = bone(chest, ("UpperArm" + sfx).c_str(), {0.2f * s, 0.13f, 0});
    Transform* lowerArm = bone(upperArm, ("LowerArm" + sfx).c_str(), {0, -0.27f, 0});
    Transform* hand = bone(lowerArm, ("Hand" + sfx).c_str(), {0, -0.25f, 0});
    Color sleeve = suit ? bottomColor : (gown ? skinColor : topColor);
    piece(upperArm, "Mesh", capsule(), {0, -0.13f, 0}, {0.09f, 0.14f, 0.09f}, sleeve);
    piece(lowerArm, "Mesh", capsule(), {0, -0.12f, 0}, {0.075f, 0.13f, 0.075f}, gown || !suit ? skinColor : sleeve);
    piece(hand, "Mesh", sphere(), {0, -0.04f, 0}, {0.07f, 0.09f, 0.05f}, skinColor);
    if (side == 1 && prop == "camera") {
      Transform* cam = piece(hand, "Camera", cube(), {0, -0.07f, 0.06f}, {0.16f, 0.1f, 0.08f}, Color(0.1f, 0.1f, 0.12f, 1));
      piece(cam, "Lens", Mesh::Primitive(PrimitiveType::Cylinder), {0, 0, 0.7f}, {0.45f, 0.4f, 0.6f},
            Color(0.3f, 0.3f, 0.35f, 1), {90, 0, 0});
    }

    Transform* upperLeg = bone(hips, ("UpperLeg" + sfx).c_str(), {0.1f * s, -0.04f, 0});
    Transform* lowerLeg = bone(upperLeg, ("LowerLeg" + sfx).c_str(), {0, -0.42f, 0});
    Transform* foot = bone(lowerLeg, ("Foot" + sfx).c_str(), {0, -0.42f, 0});
    Color trouser = gown ? skinColor : bottomColor;
    piece(upperLeg, "Mesh", capsule(), {0, -0.21f, 0}, {0.13f, 0.22f, 0.13f}, trouser);
    piece(lowerLeg, "Mesh", capsule(), {0, -0.2f, 0}, {0.1f, 0.21f, 0.1f}, trouser);
    Transform* shoeSlot = bone(foot, ("ShoeSlot" + sfx).c_str(), {0, 0, 0});
    piece(shoeSlot, "Shoes", cube(), {0, -0.04f, 0.05f}, {0.1f, gown ? 0.06f : 0.08f, 0.22f}, shoeColor);
  }
  if (auto* a = GetComponent<Animator>()) a->Rebind();
}

}  // namespace rw
