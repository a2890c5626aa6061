/*
 * Holds the state for dressing a character piece by piece. ClothList carries each piece with its
 * charm value, renderer, vertical range and optional effect objects, while the group adds shared
 * textures, one more renderer and a current value. UpdateCloth takes a new charm amount, and each
 * ClothInfo has its own Init and a SetValue that receives the owning group.
 */
#pragma once
#include <memory>
#include <vector>

#include "crowd/ClothPart.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/render/Renderer.h"
#include "platform/render/Texture2D.h"

// The star's outfit: pieces put on as her charm reaches their thresholds, never taken off.
class PlayerClothGroup : public rw::Behaviour {
 public:
  struct ClothInfo {
    static constexpr bool kSerializable = true;
    ClothPart Part = ClothPart::Hair;
    rw::Ref<rw::Renderer> ClothMesh;
    int Charm = 0;
    bool IsInit = false;
    float MinY = 0;
    float MaxY = 0;
    bool IsEft = false;
    rw::Ref<rw::GameObject> EftGo;
    rw::Ref<rw::Transform> EftParent;
    float ProgressVal = 0;
    rw::Ref<rw::GameObject> eftInsGo;

    void Init();
    void SetValue(float p, PlayerClothGroup* group);
  };

  std::vector<ClothInfo> ClothList;
  int StartIndex = 0;
  // Raw pointers: one aimed at an element of ClothList would dangle as soon as that vector
  // reallocates.
  ClothInfo* initShoes = nullptr;
  ClothInfo* initHair = nullptr;
  ClothInfo* initDress = nullptr;
  std::shared_ptr<rw::Texture2D> TexInit;
  std::shared_ptr<rw::Texture2D> Tex;
  rw::Ref<rw::Renderer> GrilMesh;
  int value = 0;

  void UpdateCloth(int pCharm);

  void Start() override;
  void Update() override;
};
