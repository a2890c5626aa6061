/*
 * Dresses the star according to her charm. Start records the pieces worn from the beginning,
 * UpdateCloth picks the piece a charm value pays for, and ClothInfo::SetValue swaps it in and
 * animates it. StartIndex is the next piece to earn, which assumes the initial pieces come first
 * in ClothList. initHair, initDress and initShoes point at elements of ClothList, so the list must
 * not be resized after Start.
 */
#include "crowd/PlayerClothGroup.h"

#include "platform/core/World.h"
#include "platform/input/Input.h"
#include "platform/scene/Instantiate.h"
#include "platform/serialize/TypeRegistry.h"
#include "platform/tween/Tweens.h"
#include "services/Pools.h"

using namespace rw;

using ClothInfo = PlayerClothGroup::ClothInfo;

RW_STRUCT(ClothInfo, f) {
  f.Field("Part", &ClothInfo::Part);
  f.Field("ClothMesh", &ClothInfo::ClothMesh);
  f.Field("Charm", &ClothInfo::Charm);
  f.Field("IsInit", &ClothInfo::IsInit);
  f.Field("MinY", &ClothInfo::MinY);
  f.Field("MaxY", &ClothInfo::MaxY);
  f.Field("IsEft", &ClothInfo::IsEft);
  f.Field("EftGo", &ClothInfo::EftGo);
  f.Field("EftParent", &ClothInfo::EftParent);
}

RW_COMPONENT(PlayerClothGroup, Behaviour, f) {
  f.Field("ClothList", &PlayerClothGroup::ClothList);
  f.Field("TexInit", &PlayerClothGroup::TexInit);
  f.Field("Tex", &PlayerClothGroup::Tex);
  f.Field("GrilMesh", &PlayerClothGroup::GrilMesh);
}

namespace {
constexpr const char* kShowScale = "_ShowScale";
constexpr const char* kMainTex = "_MainTex";
}  // namespace

void ClothInfo::Init() {
  ProgressVal = 0;
  if (IsEft) return;
  Renderer* mesh = ClothMesh.get();
  if (!mesh) return;
  mesh->gameObject()->SetActive(IsInit);
  // A hidden piece waits at MinY, the value its reveal in SetValue later starts from.
  if (!IsInit)
    if (auto mat = mesh->material()) mat->SetFloat(kShowScale, MinY);
}

void ClothInfo::SetValue(float p, PlayerClothGroup* group) {
  ProgressVal = p;
  if (IsEft) {
    // eftInsGo keeps a repeated call from creating a second copy.
    if (p >= 1 && !eftInsGo && EftGo) eftInsGo = Instantiate(EftGo.get(), EftParent.get());
    return;
  }
  // Written as a negation so that NaN also leaves here.
  if (!(p >= 1)) return;
  ClothInfo** worn = Part == ClothPart::Hair ? &group->initHair
                     : Part == ClothPart::Dress ? &group->initDress
                                                : &group->initShoes;
  // The previous piece of this slot is hidden; when the same piece is applied again it stays
  // visible.
  if (*worn && *worn != this && (*worn)->ClothMesh) (*worn)->ClothMesh->gameObject()->SetActive(false);
  *worn = this;

  if (Pools::Instance && group->transform()->childCount() > 0) {
    if (GameObject* sparkle = Pools::Spawn("Effects_LvUp")) {
      Transform* st = sparkle->transform();
      st->SetParent(group->transform()->GetChild(0), false);
      st->SetLocalPosition(Vector3::zero());
      st->SetLocalRotation(Quaternion::identity());
      st->SetLocalScale(Vector3::one());
      Pools::DespawnAfterDelay(sparkle, 2);
    }
  }
  Renderer* mesh = ClothMesh.get();
  if (!mesh) return;
  if (!mesh->gameObject()->activeInHierarchy()) mesh->gameObject()->SetActive(true);
  if (auto mat = mesh->material()) {
    // The tween holds the material weakly, so it does not keep it alive for the 2 seconds it runs.
    std::weak_ptr<Material> weak = mat;
    Tweens::To([weak] { auto m = weak.lock(); return m ? m->GetFloat(kShowScale) : 0.0f; },
                [weak](const float& v) {
                  if (auto m = weak.lock()) m->SetFloat(kShowScale, v);
                },
                MaxY, 2)
        .SetTarget(mat.get());
  }
}

void PlayerClothGroup::Start() {
  for (ClothInfo& c : ClothList) {
    c.Init();
    if (!c.IsInit) continue;
    StartIndex += 1;
    if (c.Part == ClothPart::Hair) initHair = &c;
    else if (c.Part == ClothPart::Dress) initDress = &c;
    else initShoes = &c;
  }
  if (Renderer* body = GrilMesh.get())
    if (auto mat = body->sharedMaterial()) mat->SetTexture(kMainTex, TexInit);
}

void PlayerClothGroup::UpdateCloth(int pCharm) {
  int count = static_cast<int>(ClothList.size());
  if (StartIndex >= count) return;
  // Must be read before the search below moves StartIndex.
  int base = StartIndex >= 1 ? ClothList[StartIndex - 1].Charm : 0;
  int index = StartIndex;
  // Searching from the end lets a jump in charm skip pieces. With thresholds 0, 10, 20, 30 and
  // StartIndex 1, a charm of 25 picks index 2, p is 25 / 20 = 1.25, and StartIndex becomes 3.
  for (int i = count - 1; i >= 0; --i)
    if (ClothList[i].Charm <= pCharm) {
      StartIndex = index = i;
      break;
    }
  ClothInfo& item = ClothList[index];
  // Reached with too little charm only when the search found nothing and index is still the next
  // piece.
  if (pCharm < item.Charm) return;
  // Single precision on purpose: equal thresholds give inf or NaN, which the steps below
  // rely on (inf re-applies the piece, NaN does nothing).
  float p = static_cast<float>(pCharm - base) / static_cast<float>(item.Charm - base);
  if (p >= 1) StartIndex += 1;
  item.SetValue(p, this);
  if (item.Part == ClothPart::Dress) {
    Renderer* body = GrilMesh.get();
    auto mat = body ? body->sharedMaterial() : nullptr;
    if (mat && mat->GetTexture(kMainTex) != Tex) {
      auto tex = Tex;
      // The body texture changes after 2 seconds, as the dress finishes its reveal.
      Tweens::DelayedCall(2, [mat, tex] { mat->SetTexture(kMainTex, tex); }, true);
    }
  }
}

void PlayerClothGroup::Update() {
  // Each release of Space adds one to a separate counter and applies it as if it were the charm.
  if (Input::GetKeyUp(KeyCode::Space)) {
    value += 1;
    UpdateCloth(value);
  }
}
