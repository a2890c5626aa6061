/*
 * Builds a humanoid from bone objects and skins a procedurally made body to them, shaped and
 * coloured by the serialised fields. Build creates the bones, then a "Skin" object whose fine and
 * coarse meshes come from BodyMesh, and last has an Animator on the same object bind again.
 * BodyMesh and GarmentMesh lay out their geometry at heights above the rig's root, matching the
 * standing pose Build gives the bones, and find bones by name through Bone, so the bones must
 * exist first. Body meshes are cached by look and shared between rigs; a garment is made anew at
 * each call.
 */
#include "platform/animation/HumanoidRig.h"

#include <algorithm>
#include <map>

#include "platform/animation/Animator.h"
#include "platform/animation/SkinMeshBuilder.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/log/Log.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/Shader.h"
#include "platform/render/SkinnedMeshRenderer.h"
#include "platform/serialize/TypeRegistry.h"

namespace rw {

// The strings hair, outfit and prop are compared by value in BodyMesh. One that matches no case
// gives a plain look without an error: the basic hair, trousers with bare arms, or empty hands.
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

using Ring = SkinMeshBuilder::Ring;

// One cross-section of a body part before it is coloured.
struct Section {
  // Height above the rig's root, then the half-widths across the body (x) and from front to back
  // (z).
  float y, rx, rz;
  BoneWeight weight;
};

// Rings through the sections at (x, z), coloured by height; a colour edge between two
// sections gets a pair of rings so the edge stays sharp.
std::vector<Ring> Rings(const std::vector<Section>& s, float x, float z, const std::vector<float>& edges,
                        const std::function<Color(float)>& colorAt) {
  // Sections may run upwards (the torso) or downwards (arms and legs). Edges between the same two
  // sections are added in the order of `edges`, not sorted by height.
  std::vector<Ring> out;
  for (size_t i = 0; i < s.size(); ++i) {
    out.push_back({{x, s[i].y, z}, s[i].rx, s[i].rz, s[i].weight, colorAt(s[i].y)});
    if (i + 1 == s.size()) break;
    for (float e : edges) {
      float lo = std::min(s[i].y, s[i + 1].y), hi = std::max(s[i].y, s[i + 1].y);
      // Strict at both ends: an edge at a section's own height adds nothing, and two sections at
      // one height never reach the division below.
      if (e <= lo || e >= hi) continue;
      float t = (e - s[i].y) / (s[i + 1].y - s[i].y);
      float rx = Mathf::Lerp(s[i].rx, s[i + 1].rx, t), rz = Mathf::Lerp(s[i].rz, s[i + 1].rz, t);
      // Both rings of the pair share radii and the nearer section's whole weight, so they move as
      // one and no gap opens between the colours.
      const BoneWeight& w = t < 0.5f ? s[i].weight : s[i + 1].weight;
      // Colours are sampled 0.001 to either side of the edge, in the direction of travel. Down a
      // casual arm with its edge at 1.2, the first ring asks for 1.201 and gets the sleeve, the
      // second asks for 1.199 and gets skin.
      const float before = s[i].y > s[i + 1].y ? e + 0.001f : e - 0.001f;
      const float after = s[i].y > s[i + 1].y ? e - 0.001f : e + 0.001f;
      out.push_back({{x, e, z}, rx, rz, w, colorAt(before)});
      out.push_back({{x, e, z}, rx, rz, w, colorAt(after)});
    }
  }
  return out;
}

// Darkens the colour and keeps its alpha. Factors here are below 1, so channels are not clamped.
Color Shade(Color c, float f) { return {c.r * f, c.g * f, c.b * f, c.a}; }

// One material for every rig, made on first use. The colours are in the meshes, so a change to
// this material would show on all bodies.
std::shared_ptr<Material> BodyMaterial() {
  static const auto m = [] {
    auto mat = std::make_shared<Material>(Shader::Find("Lit"));
    mat->name = "Body";
    mat->SetFloat("_Glossiness", 0.25f);
    return mat;
  }();
  return m;
}

}  // namespace

// The look fields must be set before Build first runs; changing them later does not remake the
// body.
void HumanoidRig::Awake() { Build(); }

// In creation order, matching boneNames_. Vertex weights hold places in this list, so a renderer
// must be given it whole and in this order.
std::vector<Transform*> HumanoidRig::bones() const {
  std::vector<Transform*> out;
  for (auto& b : bones_) out.push_back(b.get());
  return out;
}

// An unknown name gives 0, which is also the index of "Hips" once built: a misspelt bone raises no
// error, its vertices just follow the hips.
int HumanoidRig::Bone(const std::string& name) const {
  auto it = std::find(boneNames_.begin(), boneNames_.end(), name);
  return it == boneNames_.end() ? 0 : static_cast<int>(it - boneNames_.begin());
}

void HumanoidRig::Build() {
  // GarmentMesh calls this too, perhaps before Awake, so a repeat must do nothing. A rig that
  // already has its "Hips" is not given a second skeleton.
  if (built_ || transform()->Find("Hips")) return;
  built_ = true;
  World& w = World::Current();
  // Adds to bones_ and boneNames_ together, which keeps an index valid in both. `pos` is relative
  // to the parent, so parents are made before their children.
  auto bone = [&](Transform* parent, const std::string& name, Vector3 pos) {
    GameObject* go = w.CreateGameObject(name);
    go->transform()->SetParent(parent, false);
    go->transform()->SetLocalPosition(pos);
    bones_.emplace_back(go->transform());
    boneNames_.push_back(name);
    return go->transform();
  };
  Transform* root = transform();
  // The offsets add up to the heights used in the meshes: hips 0.93, spine 1.03, chest 1.23, neck
  // 1.43, head 1.52. Moving a joint here means moving its sections in BodyMesh and GarmentMesh as
  // well.
  Transform* hips = bone(root, "Hips", {0, 0.93f, 0});
  Transform* spine = bone(hips, "Spine", {0, 0.1f, 0});
  Transform* chest = bone(spine, "Chest", {0, 0.2f, 0});
  Transform* neck = bone(chest, "Neck", {0, 0.2f, 0});
  Transform* head = bone(neck, "Head", {0, 0.09f, 0});
  // The slots lie exactly on their parents. No vertex made here is weighted to them, yet they take
  // places in the bone list.
  bone(head, "HairSlot", {0, 0, 0});
  bone(hips, "DressSlot", {0, 0, 0});
  for (const char* sfx : {".L", ".R"}) {
    // The letter after the dot picks the side: left is at negative x, right at positive x.
    const float s = sfx[1] == 'L' ? -1.0f : 1.0f;
    // Shoulder at 1.23 + 0.13 = 1.36, elbow at 1.09, wrist at 0.84; the arm's half-and-half
    // section at 1.09 bends with the elbow.
    Transform* upperArm = bone(chest, std::string("UpperArm") + sfx, {0.2f * s, 0.13f, 0});
    Transform* lowerArm = bone(upperArm, std::string("LowerArm") + sfx, {0, -0.27f, 0});
    Transform* hand = bone(lowerArm, std::string("Hand") + sfx, {0, -0.25f, 0});
    // Made without `bone`, so this node follows the right hand but stays out of the bone list and
    // shifts no index.
    if (s > 0 && prop == "camera") {
      GameObject* cam = w.CreateGameObject("Camera");
      cam->transform()->SetParent(hand, false);
      cam->transform()->SetLocalPosition({0, -0.07f, 0.06f});
    }
    // Hip joint at 0.93 - 0.04 = 0.89, knee at 0.47, ankle at 0.05.
    Transform* upperLeg = bone(hips, std::string("UpperLeg") + sfx, {0.1f * s, -0.04f, 0});
    Transform* lowerLeg = bone(upperLeg, std::string("LowerLeg") + sfx, {0, -0.42f, 0});
    Transform* foot = bone(lowerLeg, std::string("Foot") + sfx, {0, -0.42f, 0});
    bone(foot, std::string("ShoeSlot") + sfx, {0, 0, 0});
  }

  // Comes after all the bones, because BodyMesh looks them up by name and SetBones takes the
  // finished list.
  GameObject* skin = w.CreateGameObject("Skin");
  skin->transform()->SetParent(root, false);
  auto* r = skin->AddComponent<SkinnedMeshRenderer>();
  r->SetSharedMesh(BodyMesh(false));
  r->SetCoarseMesh(BodyMesh(true));
  r->SetBones(bones());
  r->SetSharedMaterial(BodyMaterial());
  // Last, while the new bones still stand in their rest pose: Rebind takes that pose as the base
  // and restarts the default state.
  if (auto* a = GetComponent<Animator>()) a->Rebind();
}

std::shared_ptr<Mesh> HumanoidRig::BodyMesh(bool coarse) {
  // Rigs that look alike share one mesh: bind poses are relative to the root.
  static std::map<std::string, std::shared_ptr<Mesh>> cache;
  // The key must hold whatever changes the mesh: a look field left out would let rigs that differ
  // in it share one body. The coarse mark keeps Build's two meshes apart.
  std::string key = hair + "|" + outfit + "|" + prop + (coarse ? "|coarse" : "");
  for (Color c : {skinColor, hairColor, topColor, bottomColor, shoeColor, accentColor})
    key += "|" + std::to_string(c.r) + "," + std::to_string(c.g) + "," + std::to_string(c.b);
  // Nothing is ever removed, so a body mesh stays alive after the last rig wearing it is gone.
  if (auto it = cache.find(key); it != cache.end()) return it->second;

  SkinMeshBuilder b(transform(), bones());
  if (coarse) b.SetDetail(0.5f);
  auto one = [&](const char* n) { return SkinMeshBuilder::One(Bone(n)); };
  auto blend = [&](const char* a, const char* c, float t) { return SkinMeshBuilder::Blend(Bone(a), Bone(c), t); };
  const bool gown = outfit == "gown", skirt = outfit == "skirt", suit = outfit == "suit";
  // The outfit alone decides the figure, and with it bare legs, pumps, cheeks and lip colour.
  const bool female = gown || skirt;

  // Torso, from the seat to the base of the skull; narrower waist and wider hips for her.
  const float hipW = female ? 0.165f : 0.15f, waistW = female ? 0.115f : 0.14f;
  // Half-widths. At 1.0 the torso takes the mean of hip and waist plus 0.01: (0.165 + 0.115) / 2 +
  // 0.01 = 0.15 with a gown or skirt, 0.155 otherwise.
  const float chestW = female ? 0.15f : 0.17f, shoulderW = female ? 0.16f : 0.19f;
  std::vector<Section> torso = {
      {0.82f, 0.12f, 0.09f, one("Hips")},
      {0.9f, hipW, 0.115f, one("Hips")},
      {1.0f, (hipW + waistW) / 2 + 0.01f, 0.105f, blend("Hips", "Spine", 0.5f)},
      {1.08f, waistW, 0.09f, one("Spine")},
      {1.17f, (waistW + chestW) / 2, 0.1f, blend("Spine", "Chest", 0.5f)},
      {1.27f, chestW, female ? 0.12f : 0.115f, one("Chest")},
      {1.35f, shoulderW, 0.1f, one("Chest")},
      {1.4f, shoulderW * 0.72f, 0.08f, one("Chest")},
      {1.43f, 0.05f, 0.048f, blend("Chest", "Neck", 0.5f)},
      {1.5f, 0.043f, 0.043f, one("Neck")},
      {1.57f, 0.043f, 0.043f, blend("Neck", "Head", 0.7f)},
  };
  // A suit wears bottomColor as its jacket up to 1.42; the others show skin above 1.385. At 1.4 a
  // suit is therefore still cloth and a gown already skin.
  auto torsoColor = [&](float y) {
    if (y > (suit ? 1.42f : 1.385f)) return skinColor;
    if (gown) return topColor;
    if (skirt) return y > 1.03f ? topColor : bottomColor;
    return y > 1.0f ? (suit ? bottomColor : topColor) : bottomColor;
  };
  // The list joins the limits of all outfits. One that is no limit for this outfit just gives two
  // rings of the same colour, as 1.385 does on a suit.
  b.Tube(Rings(torso, 0, 0, {1.0f, 1.03f, 1.385f, 1.42f}, torsoColor));

  for (const char* sfx : {".L", ".R"}) {
    const float s = sfx[1] == 'L' ? -1.0f : 1.0f;
    auto n = [&](const char* base) { return std::string(base) + sfx; };
    auto oneS = [&](const char* base) { return SkinMeshBuilder::One(Bone(n(base))); };
    // A leading '-' marks a bone without a side: "-Chest" looks up "Chest", where adding the
    // suffix would find nothing and fall back to the hips.
    auto blendS = [&](const char* a, const char* c, float t) {
      return SkinMeshBuilder::Blend(Bone(a[0] == '-' ? a + 1 : n(a)), Bone(n(c)), t);
    };
    // Arms hang down in the bind pose.
    std::vector<Section> arm = {
        {1.41f, 0.05f, 0.05f, blendS("-Chest", "UpperArm", 0.6f)},
        {1.35f, 0.052f, 0.052f, oneS("UpperArm")},
        {1.22f, 0.045f, 0.045f, oneS("UpperArm")},
        {1.09f, 0.04f, 0.04f, blendS("UpperArm", "LowerArm", 0.5f)},
        {0.97f, 0.035f, 0.036f, oneS("LowerArm")},
        {0.86f, 0.028f, 0.03f, blendS("LowerArm", "Hand", 0.5f)},
        {0.83f, 0.027f, 0.029f, oneS("Hand")},
    };
    // 2.0 lies above the arm's top at 1.41, so no height counts as sleeve and the arm stays bare.
    const float sleeveEnd = suit ? 0.88f : (outfit == "casual" ? 1.2f : 2.0f);
    // The suit's sleeves take bottomColor like its jacket in torsoColor; topColor is its shirt.
    Color sleeve = suit ? bottomColor : topColor;
    b.Tube(Rings(arm, 0.2f * s, 0, {sleeveEnd, 0.9f},
                 [&](float y) { return y > 0.9f ? (y > sleeveEnd ? sleeve : skinColor) : (suit && y > 0.87f ? topColor : skinColor); }),
           10);
    // Reaches up to 0.785 + 0.055 = 0.84, the wrist, and so covers the open end of the arm at
    // 0.83.
    b.Ellipsoid({0.2f * s, 0.785f, 0.005f}, {0.032f, 0.055f, 0.04f}, skinColor, oneS("Hand"), {}, 6, 10);

    std::vector<Section> leg = {
        {0.96f, 0.072f, 0.075f, blendS("-Hips", "UpperLeg", 0.3f)},
        {0.89f, 0.078f, 0.08f, oneS("UpperLeg")},
        {0.7f, 0.064f, 0.066f, oneS("UpperLeg")},
        {0.47f, 0.047f, 0.05f, blendS("UpperLeg", "LowerLeg", 0.5f)},
        {0.3f, 0.044f, 0.048f, oneS("LowerLeg")},
        {0.12f, 0.03f, 0.033f, oneS("LowerLeg")},
        {0.07f, 0.028f, 0.03f, blendS("LowerLeg", "Foot", 0.5f)},
    };
    // One colour for the whole leg, so no edges are passed. The top at 0.96 overlaps the torso,
    // which starts at 0.82, and leaves no gap at the hip.
    Color legColor = female ? skinColor : bottomColor;
    b.Tube(Rings(leg, 0.1f * s, 0, {}, [&](float) { return legColor; }), 10);
    // Shoes: a rounded toe; hers are pointed pumps.
    if (female) {
      b.Ellipsoid({0.1f * s, 0.035f, 0.05f}, {0.036f, 0.035f, 0.095f}, shoeColor, oneS("Foot"), {}, 6, 10);
      b.Box({0.1f * s, 0.03f, -0.035f}, {0.02f, 0.06f, 0.02f}, Shade(shoeColor, 0.8f), oneS("Foot"));
    } else {
      b.Ellipsoid({0.1f * s, 0.04f, 0.045f}, {0.048f, 0.045f, 0.105f}, shoeColor, oneS("Foot"), {}, 6, 10);
    }
  }

  // A flared skirt over the hips, swinging with the legs at its hem.
  if (skirt || gown) {
    // The rings below hold pointers to the leg and knee weights, so these must stay alive until
    // Tube has read them.
    const BoneWeight hipsW = one("Hips");
    const BoneWeight legL = one("UpperLeg.L"), legR = one("UpperLeg.R");
    const BoneWeight kneeL = one("LowerLeg.L"), kneeR = one("LowerLeg.R");
    Color c = skirt ? bottomColor : topColor, hem = Shade(c, 0.85f);
    std::vector<Ring> rings;
    if (skirt) {
      // The waist ring follows the hips alone; lower ones also get the thighs. The hem at 0.64 is
      // above the knee (0.47), so shins are not needed. The last ring is narrower, which turns the
      // hem inwards.
      rings = {{{0, 1.04f, 0}, 0.13f, 0.1f, hipsW, c},
               {{0, 0.93f, 0}, 0.19f, 0.14f, hipsW, c, &legL, &legR},
               {{0, 0.78f, 0.005f}, 0.25f, 0.2f, hipsW, c, &legL, &legR},
               {{0, 0.66f, 0.01f}, 0.28f, 0.23f, hipsW, hem, &legL, &legR},
               {{0, 0.64f, 0.01f}, 0.26f, 0.21f, hipsW, hem, &legL, &legR}};
    } else {
      // This one reaches the floor, so from 0.3 down its rings follow the shins instead of the
      // thighs, or a bent knee would leave the hem behind.
      rings = {{{0, 1.02f, 0}, 0.13f, 0.1f, hipsW, c},
               {{0, 0.9f, 0}, 0.19f, 0.14f, hipsW, c, &legL, &legR},
               {{0, 0.6f, 0.01f}, 0.25f, 0.21f, hipsW, c, &legL, &legR},
               {{0, 0.3f, 0.02f}, 0.31f, 0.27f, hipsW, c, &kneeL, &kneeR},
               {{0, 0.05f, 0.02f}, 0.36f, 0.32f, hipsW, hem, &kneeL, &kneeR},
               {{0, 0.03f, 0.02f}, 0.34f, 0.3f, hipsW, hem, &kneeL, &kneeR}};
    }
    b.Tube(rings, 20);
  }

  // Head and face.
  const BoneWeight headW = one("Head");
  // Its lowest point, 1.64 - 0.118 = 1.522, is below the neck's end at 1.57, so the two overlap.
  b.Ellipsoid({0, 1.64f, 0.005f}, {0.1f, 0.118f, 0.108f}, skinColor, headW, {}, 10, 16);
  // The face's features are under a pixel where the coarse body is drawn.
  if (!coarse) {
    const Color eye(0.12f, 0.09f, 0.1f, 1);
    for (float s : {-1.0f, 1.0f}) {
      b.Ellipsoid({0.037f * s, 1.652f, 0.097f}, {0.016f, 0.022f, 0.012f}, eye, headW, {}, 4, 8);
      // Eyebrows, in a darker hair colour; multiplying the tilt by s mirrors it.
      b.Ellipsoid({0.037f * s, 1.69f, 0.095f}, {0.022f, 0.005f, 0.01f}, Shade(hairColor, 0.8f), headW,
                  Quaternion::Euler(0, 0, 8 * s), 3, 6);
      if (female) b.Ellipsoid({0.062f * s, 1.607f, 0.082f}, {0.02f, 0.013f, 0.01f}, Color(0.98f, 0.6f, 0.62f, 1), headW, {}, 3, 8);
    }
    b.Ellipsoid({0, 1.618f, 0.108f}, {0.011f, 0.016f, 0.012f}, Shade(skinColor, 0.93f), headW, {}, 4, 8);
    b.Ellipsoid({0, 1.584f, 0.096f}, {female ? 0.024f : 0.02f, 0.008f, 0.01f},
                female ? Color(0.85f, 0.12f, 0.25f, 1) : Color(0.62f, 0.3f, 0.3f, 1), headW, {}, 3, 8);
  }

  // Hair over the back and top of the head, leaving the face.
  if (hair == "cap") {
    b.Ellipsoid({0, 1.67f, -0.012f}, {0.104f, 0.1f, 0.108f}, hairColor, headW, {}, 8, 14);
    b.Ellipsoid({0, 1.695f, 0}, {0.108f, 0.075f, 0.114f}, accentColor, headW, {}, 8, 14);
    b.Ellipsoid({0, 1.69f, 0.1f}, {0.09f, 0.012f, 0.075f}, Shade(accentColor, 0.85f), headW, {}, 4, 12);
  } else {
    // The base of every style but the cap. Its front reaches z = 0.114 - 0.012 = 0.102 and the
    // head's 0.113, so the face stays clear.
    b.Ellipsoid({0, 1.667f, -0.012f}, {0.108f, 0.11f, 0.114f}, hairColor, headW, {}, 8, 14);
    if (hair == "long") {
      // Weights pass from head to chest down the length, so the ends rest on the back when the
      // head turns.
      const BoneWeight mid = blend("Head", "Chest", 0.6f), low = one("Chest");
      b.Tube({{{0, 1.68f, -0.035f}, 0.1f, 0.08f, headW, hairColor},
              {{0, 1.55f, -0.06f}, 0.11f, 0.065f, headW, hairColor},
              {{0, 1.4f, -0.085f}, 0.11f, 0.05f, mid, hairColor},
              {{0, 1.24f, -0.095f}, 0.085f, 0.035f, low, Shade(hairColor, 0.9f)}},
             14);
      for (float s : {-1.0f, 1.0f})  // locks framing the face
        b.Ellipsoid({0.085f * s, 1.6f, 0.03f}, {0.03f, 0.09f, 0.045f}, hairColor, headW, {}, 6, 8);
    } else if (hair == "bun") {
      b.Ellipsoid({0, 1.77f, -0.06f}, {0.055f, 0.05f, 0.055f}, hairColor, headW, {}, 6, 10);
    } else if (hair == "ponytail") {
      b.Ellipsoid({0, 1.7f, -0.1f}, {0.04f, 0.04f, 0.04f}, accentColor, headW, {}, 4, 8);
      b.Tube({{{0, 1.7f, -0.11f}, 0.04f, 0.04f, headW, hairColor},
              {{0, 1.55f, -0.14f}, 0.045f, 0.04f, headW, hairColor},
              {{0, 1.42f, -0.13f}, 0.025f, 0.025f, blend("Head", "Chest", 0.5f), hairColor}},
             8);
    }
  }

  // Clothes' details.
  if (suit) {
    // Shirt and tie in the jacket's V.
    b.Box({0, 1.34f, 0.098f}, {0.07f, 0.09f, 0.01f}, topColor, one("Chest"), Quaternion::Euler(-12, 0, 0));
    // Set 0.008 further forward than the shirt, so the tie lies on top of it.
    b.Box({0, 1.3f, 0.106f}, {0.018f, 0.1f, 0.008f}, accentColor, one("Chest"), Quaternion::Euler(-12, 0, 0));
  }
  if (gown || skirt) {
    b.Ellipsoid({0, 1.4f, 0.06f}, {0.018f, 0.018f, 0.012f}, accentColor, one("Chest"), {}, 4, 8);  // pendant
  }

  // Props.
  const BoneWeight handR = one("Hand.R");
  if (prop == "camera") {
    // Must match the node made in Build: wrist height 0.84 less 0.07 gives 0.77. Moving one means
    // moving the other.
    const Vector3 c(0.2f, 0.77f, 0.06f);  // the "Camera" node
    const Color body(0.13f, 0.13f, 0.15f, 1);
    b.Box(c, {0.16f, 0.1f, 0.08f}, body, handR);
    b.Ellipsoid(c + Vector3(0, 0, 0.07f), {0.036f, 0.036f, 0.045f}, Color(0.25f, 0.25f, 0.3f, 1), handR, {}, 4, 10);
    b.Box(c + Vector3(-0.045f, 0.065f, 0), {0.05f, 0.03f, 0.04f}, Color(0.85f, 0.85f, 0.8f, 1), handR);  // flash
    // A press card on a lanyard, big enough to read from the runway.
    const Color lanyard = accentColor;
    for (float s : {-1.0f, 1.0f})
      b.Box({0.035f * s, 1.33f, 0.112f}, {0.012f, 0.14f, 0.006f}, lanyard, one("Chest"),
            Quaternion::Euler(-10, 0, 18 * s));
    b.Box({0, 1.235f, 0.128f}, {0.09f, 0.11f, 0.01f}, Color(1, 1, 1, 1), one("Chest"));
    b.Box({0, 1.265f, 0.134f}, {0.08f, 0.03f, 0.004f}, lanyard, one("Chest"));
  } else if (prop == "heart" || prop == "boo") {
    // A placard on a stick held up beside the head, turned half towards her right so it
    // reads from the runway and from behind; the sign is on both faces.
    const bool heart = prop == "heart";
    const Quaternion turn = Quaternion::Euler(0, 45, 0);
    const Vector3 board(0.2f, 1.92f, 0.05f);
    // Stick, board and sign are weighted wholly to the right hand, so the placard stays rigid as
    // the arm moves.
    b.Box({0.2f, 1.3f, 0.05f}, {0.018f, 1.0f, 0.018f}, Color(0.55f, 0.4f, 0.25f, 1), handR);
    b.Box(board, {0.34f, 0.26f, 0.02f}, heart ? Color(1, 1, 1, 1) : Color(0.15f, 0.12f, 0.18f, 1), handR, turn);
    for (float face : {-1.0f, 1.0f}) {
      // Turns a point on the board's face into rig space: 0.015 to the front or back of its
      // middle, rotated with the board, then moved to its place.
      auto at = [&](float x, float y) { return board + turn * Vector3(x, y, 0.015f * face); };
      if (heart) {
        const Color red(0.95f, 0.15f, 0.35f, 1);
        for (float s : {-1.0f, 1.0f})
          b.Ellipsoid(at(0.035f * s, 0.03f), {0.045f, 0.045f, 0.008f}, red, handR, turn, 4, 10);
        // A square standing on its corner forms the heart's point below the two round lobes. The
        // 45 degree roll is applied first, in the board's plane, then the board's own turn.
        b.Box(at(0, -0.005f), {0.065f, 0.065f, 0.008f}, red, handR, turn * Quaternion::Euler(0, 0, 45));
      } else {
        for (float a : {45.0f, -45.0f})
          b.Box(at(0, 0), {0.2f, 0.04f, 0.008f}, Color(0.95f, 0.2f, 0.15f, 1), handR, turn * Quaternion::Euler(0, 0, a));
      }
    }
  }
  return cache[key] = b.Make(coarse ? "Body coarse" : "Body");
}

// Returns a new mesh that the caller owns, or null for an unknown shape. Its weights are indices
// into bones(), so it has to be shown with that list.
std::shared_ptr<Mesh> HumanoidRig::GarmentMesh(const std::string& shape, Color color, Color accent) {
  // A garment may be asked for before Awake has run; without bones every name would resolve to
  // index 0.
  Build();
  SkinMeshBuilder b(transform(), bones());
  const BoneWeight hipsW = SkinMeshBuilder::One(Bone("Hips")), headW = SkinMeshBuilder::One(Bone("Head"));
  if (shape == "gown") {
    // A ball gown: fitted bodice, gathered waist, a full skirt to the floor that moves
    // with the legs.
    const BoneWeight chestW = SkinMeshBuilder::One(Bone("Chest")), spineW = SkinMeshBuilder::One(Bone("Spine"));
    const BoneWeight legL = SkinMeshBuilder::One(Bone("UpperLeg.L")), legR = SkinMeshBuilder::One(Bone("UpperLeg.R"));
    const BoneWeight kneeL = SkinMeshBuilder::One(Bone("LowerLeg.L")), kneeR = SkinMeshBuilder::One(Bone("LowerLeg.R"));
    const Color hem = Shade(color, 0.88f);
    // Rings lie just outside the body of the gown and skirt outfits so it does not show through:
    // at 1.27 the half-width is 0.16 against 0.15. The thighs join in from 0.8 and the shins from
    // 0.5, near the knee.
    b.Tube({{{0, 1.38f, 0}, 0.165f, 0.105f, chestW, color},
            {{0, 1.27f, 0.005f}, 0.16f, 0.128f, chestW, color},
            {{0, 1.09f, 0}, 0.122f, 0.097f, spineW, color},
            {{0, 1.02f, 0}, 0.15f, 0.11f, hipsW, accent},
            {{0, 1.0f, 0}, 0.165f, 0.12f, hipsW, accent},
            {{0, 0.98f, 0}, 0.2f, 0.15f, hipsW, color},
            {{0, 0.8f, 0.01f}, 0.3f, 0.25f, hipsW, color, &legL, &legR},
            {{0, 0.5f, 0.02f}, 0.38f, 0.33f, hipsW, color, &kneeL, &kneeR},
            {{0, 0.2f, 0.03f}, 0.45f, 0.4f, hipsW, color, &kneeL, &kneeR},
            {{0, 0.02f, 0.03f}, 0.5f, 0.45f, hipsW, hem, &kneeL, &kneeR},
            {{0, 0.01f, 0.03f}, 0.47f, 0.42f, hipsW, hem, &kneeL, &kneeR}},
           24);
  } else if (shape == "heels") {
    // Pointed pumps with a stiletto heel, both feet in one mesh.
    for (const char* foot : {"Foot.L", "Foot.R"}) {
      // Character 5 is the side letter after "Foot."; 0.1 is the leg's own distance from the
      // middle.
      const float x = foot[5] == 'L' ? -0.1f : 0.1f;
      const BoneWeight w = SkinMeshBuilder::One(Bone(foot));
      // Slightly larger than the pumps in BodyMesh (0.04 against 0.036 across), so it encloses
      // them.
      b.Ellipsoid({x, 0.04f, 0.055f}, {0.04f, 0.038f, 0.1f}, color, w, {}, 6, 12);
      b.Box({x, 0.035f, -0.035f}, {0.022f, 0.07f, 0.022f}, Shade(color, 0.75f), w);
      b.Ellipsoid({x, 0.07f, 0.07f}, {0.02f, 0.012f, 0.02f}, accent, w, {}, 3, 8);  // a jewel on the toe
    }
  } else if (shape == "tiara" || shape == "crown") {
    // A band on the hair with points; the crown is taller and fuller.
    const bool crown = shape == "crown";
    // The crown sits higher on the head, where it is narrower, hence the smaller radius.
    const float y = crown ? 1.75f : 1.74f, r = crown ? 0.085f : 0.1f;
    b.Tube({{{0, y, -0.01f}, r, r * 1.05f, headW, color}, {{0, y + 0.025f, -0.01f}, r, r * 1.05f, headW, color}}, 20);
    const int points = crown ? 8 : 5;
    for (int i = 0; i < points; ++i) {
      // Angle 0 faces forward (+z). The crown's 8 points go all round, 45 degrees apart; the
      // tiara's 5 spread from about -51 to 51 degrees with i = 2 in the middle.
      float a = crown ? 2 * Mathf::PI * i / points : Mathf::PI * (i - 2) / 7;
      // Follows the band's ellipse. A crown point spans 0.05 either way from y + 0.07, so its foot
      // at y + 0.02 is sunk in the band, which ends at y + 0.025.
      Vector3 at(r * std::sin(a), y + (crown ? 0.07f : 0.045f), -0.01f + r * 1.05f * std::cos(a));
      const float h = crown ? 0.05f : (i == 2 ? 0.05f : 0.03f);
      b.Ellipsoid(at, {0.014f, h, 0.014f}, color, headW, {}, 4, 6);
      b.Ellipsoid(at + Vector3(0, h, 0), {0.013f, 0.013f, 0.013f}, accent, headW, {}, 3, 6);
    }
  } else {
    // Logged with the rig's path so the object can be found; the caller must handle the null.
    Log::Error("HumanoidRig on '" + transform()->Path() + "': garment: no shape named '" + shape + "'");
    return nullptr;
  }
  return b.Make(shape);
}

}  // namespace rw
