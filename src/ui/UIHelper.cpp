/*
 * Plays short effects that clean up after themselves. Each spawner takes an item from a pool,
 * resets what an earlier use may have left on it, starts its tweens and returns at once; a later
 * callback hands the item back through Despawn. Callbacks hold a Ref instead of a raw pointer,
 * because the object can be destroyed while the tween runs. Interface effects also need
 * UIManager::Instance with its layers filled in.
 */
#include "ui/UIHelper.h"

#include <algorithm>
#include <cctype>
#include <cmath>

#include "data/GameData.h"
#include "platform/canvas/CanvasGroup.h"
#include "platform/canvas/Image.h"
#include "platform/canvas/RectTransform.h"
#include "platform/canvas/RectTransformUtility.h"
#include "platform/core/World.h"
#include "platform/math/Random.h"
#include "platform/render/Camera.h"
#include "platform/render/Renderer.h"
#include "platform/render/TextMesh.h"
#include "platform/resources/Prefab.h"
#include "platform/resources/Resources.h"
#include "platform/scene/Instantiate.h"
#include "platform/tween/CanvasTweens.h"
#include "platform/tween/Tweens.h"
#include "platform/tween/RenderTweens.h"
#include "platform/tween/TransformTweens.h"
#include "services/AudioManager.h"
#include "services/GameSounds.h"
#include "services/Pools.h"
#include "services/VibrationManager.h"
#include "ui/AtlasManager.h"
#include "ui/UIManager.h"
#include "ui/UIText.h"

using namespace rw;

namespace {
constexpr int kVibrateMs = 100;

// Takes an empty Ref as nothing to do, so a late callback may call it after the object has gone.
// Without the pool service the object is destroyed instead of reused.
void Despawn(const Ref<GameObject>& go) {
  if (!go) return;
  if (Pools::Instance) Pools::Despawn(go.get());
  else Destroy(go.get());
}

// An item of the pool, parented to interface layer `layer` (none without the manager).
GameObject* SpawnInLayer(const char* pool, int layer) {
  UIManager* m = UIManager::Instance.get();
  // The index is not range-checked and must be 0 to 3. Testing the layer before spawning means no
  // item is taken from the pool without a place to put it.
  if (!m || !m->UILayers[layer]) return nullptr;
  GameObject* go = Pools::Spawn(pool);
  if (!go) return nullptr;
  go->transform()->SetParent(m->UILayers[layer].get(), false);
  go->transform()->SetLocalScale(Vector3::one());
  go->transform()->SetLocalRotation(Quaternion::identity());
  return go;
}

// The square root spreads the points evenly over the disc. A random value of 0.25 gives radius
// 0.5, and the circle of that radius holds a quarter of the area; without the root the points
// would crowd the centre.
Vector2 InsideUnitCircle() {
  float a = Random::Range(0.0f, 6.2831853f);
  float r = std::sqrt(Random::Value());
  return {std::cos(a) * r, std::sin(a) * r};
}

// Alpha is put back to 1 first, because a reused item comes back from its last fade at 0. The fade
// lasts 1 s after the delay; an item without a CanvasGroup just stays opaque.
void Fade(GameObject* go, float delay) {
  if (auto* g = go->GetComponent<CanvasGroup>()) {
    g->SetAlpha(1);
    TweenFade(g, 0, 1).SetDelay(delay);
  }
}

// Placed where the interface camera sees `worldPos` in the layer's rectangle; left
// where it was when the point is not on the rectangle's plane.
bool PlaceAtWorldPoint(GameObject* go, int layer, Vector3 worldPos) {
  UIManager* m = UIManager::Instance.get();
  if (!m || !m->UILayerRects[layer]) return false;
  Camera* cam = m->UICamera.get();
  // Without an interface camera the x and y of the point are taken as screen coordinates as they
  // are.
  Vector3 screen = cam ? cam->WorldToScreenPoint(worldPos) : worldPos;
  Vector2 local;
  if (!RectTransformUtility::ScreenPointToLocalPointInRectangle(m->UILayerRects[layer].get(),
                                                                 Vector2{screen.x, screen.y}, cam, local))
    return false;
  go->transform()->SetParent(m->UILayers[layer].get(), false);
  go->transform()->SetLocalScale(Vector3::one());
  go->transform()->SetLocalPosition(Vector3{local.x, local.y, 0});
  return true;
}

// Throws `count` items out from `start`, lets them hang, then flies each one to the destination.
// An item scatters for 0.2 s, waits 0.5 s and flies for 0.3 to 0.6 s, so it lands 1.0 to 1.3 s
// after the call. Here `layer` is a renderer sorting order, not an index into the interface
// layers.
void BreakUp(const char* pool, Vector3 start, std::function<Vector3()> destination, int count,
             UIHelper::EndCall endCall, int layer) {
  for (int i = 0; i < count; ++i) {
    GameObject* go = Pools::Spawn(pool, start);
    if (!go) continue;
    Transform* t = go->transform();
    t->SetPosition(start);
    // A burst of exactly five items is drawn at 0.7 size, any other count at full size.
    t->SetLocalScale(Vector3::one() * (count == 5 ? 0.7f : 1.0f));
    t->SetEulerAngles(Vector3{0, 0, Random::Range(0.0f, 360.0f)});
    if (auto* r = go->GetComponentInChildren<Renderer>()) r->SetSortingOrder(layer);
    Vector2 d = InsideUnitCircle() * 1.2f;
    Ref<GameObject> ref = go;
    // endCall belongs to the item with the highest index, not to the last one to land; the random
    // flight times can bring others in after it.
    bool last = i == count - 1;
    Sequence s = Tweens::Sequence();
    s.Append(TweenMove(t, start + Vector3{d.x, d.y, 0}, 0.2f));
    s.AppendInterval(0.5f);
    // The destination is read now, while the sequence is being built, so a target that moves later
    // is not followed. Its z is dropped and the items land at z 0.
    Vector3 end = destination();
    s.Append(TweenMove(t, Vector3{end.x, end.y, 0}, Random::Range(0.3f, 0.6f)));
    s.AppendCallback([ref, last, endCall] {
      Despawn(ref);
      if (last && endCall) endCall();
      VibrationManager::Vibrate(kVibrateMs);
      AudioManager::Play(GameSounds::kCoin);
    });
  }
}
}  // namespace

// The division is done in floats, so counts that do not divide 360 still space evenly: 7 points
// lie about 51.4 degrees apart. `count` must not be 0; the burst loop calls this only when it has
// at least one coin.
Vector2 UIHelper::ScatterPoint(Vector2 start, int i, int count, float length) {
  Vector3 dir = Quaternion::Euler(Vector3{0, 0, 360.0f / count * i}) * Vector3::up();
  return start + Vector2{dir.x, dir.y} * length;
}

// Shows a text that rises 6 units in 1 s and fades from 0.5 s to 1.5 s. It is handed back at 2 s,
// after both tweens have ended. Without the pool service the template is loaded and instantiated
// directly.
void UIHelper::SpawnWorldTextTip(Vector3 worldPos, const std::string& str) {
  GameObject* go = nullptr;
  if (Pools::Instance) {
    go = Pools::Spawn("TextTip");
  } else if (auto prefab = Resources::Load<Prefab>("UI/Prefab/TextTip")) {
    go = Instantiate(*prefab);
  }
  if (!go) return;
  Transform* t = go->transform();
  t->SetPosition(worldPos);
  t->SetLocalScale(Vector3::one());
  // Turned the same way as the main camera, so the text is seen flat on.
  if (Camera* cam = Camera::main())
    t->SetRotation(Quaternion::LookRotation(cam->transform()->forward(), cam->transform()->up()));
  if (t->childCount() > 0)
    if (auto* text = t->GetChild(0)->gameObject()->GetComponent<TextMesh>()) {
      text->SetText(str);
      // A fade left over from an earlier use would go on pulling the alpha down, so it is stopped
      // before the alpha is set back to 1.
      Tweens::Kill(text);
      Color c = text->color();
      c.a = 1;
      text->SetColor(c);
      TweenFade(text, 0, 1).SetDelay(0.5f);
    }
  TweenMoveY(t, worldPos.y + 6, 1);
  Ref<GameObject> ref = go;
  Tweens::DelayedCall(2, [ref] { Despawn(ref); }, true);
}

void UIHelper::SpawnBreakUpUICoin(Vector3 startWorldPoint, Vector3 end, int count, EndCall endCall) {
  SpawnBreakUpUICoin(startWorldPoint, [end] { return end; }, count, std::move(endCall));
}

// Follows `end` through a Ref. If the target is destroyed before the coins leave, they fly to the
// position it had at the time of this call.
void UIHelper::SpawnBreakUpUICoin(Vector3 startWorldPoint, Transform* end, int count, EndCall endCall) {
  Ref<Transform> target = end;
  Vector3 fallback = end ? end->position() : Vector3::zero();
  SpawnBreakUpUICoin(
      startWorldPoint, [target, fallback] { return target ? target->position() : fallback; }, count,
      std::move(endCall));
}

void UIHelper::SpawnBreakUpUICoin(Vector3 startWorldPoint, std::function<Vector3()> endAt, int count,
                                  EndCall endCall) {
  if (!UIManager::Instance) return;
  // The x and y of the start are used as local coordinates within the layer, while the destination
  // is a world position.
  Vector2 start{startWorldPoint.x, startWorldPoint.y};
  for (int i = 0; i < count; ++i) {
    GameObject* go = SpawnInLayer("UIDiamond", 3);
    if (!go) continue;
    Vector2 scatter = ScatterPoint(start, i, count, Random::Range(65.0f, 155.0f));
    Transform* t = go->transform();
    t->SetLocalPosition(Vector3{start.x, start.y, 0});
    Ref<GameObject> ref = go;
    bool last = i == count - 1;
    float flight = Random::Range(0.3f, 0.6f);
    Sequence s = Tweens::Sequence();
    s.Append(TweenLocalMove(t, Vector3{scatter.x, scatter.y, 0}, 0.2f));
    s.AppendInterval(0.6f);
    // The destination is read as the coins leave for it, once its panel has been laid out.
    s.AppendCallback([ref, last, endCall, endAt, flight] {
      // A coin destroyed during the scatter ends here, without flight, sound or endCall.
      if (!ref) return;
      TweenMove(ref->transform(), endAt(), flight).OnComplete([ref, last, endCall] {
        Despawn(ref);
        if (last && endCall) endCall();
        VibrationManager::Vibrate(kVibrateMs);
        AudioManager::Play(GameSounds::kCoin);
      });
    });
  }
}

// The fade and the rise both take 1 s, so the text is gone from sight just as it is handed back.
void UIHelper::SpawnFloatText(Vector3 worldPos, float offset, Color color, const std::string& floatString) {
  GameObject* go = Pools::Spawn("FloatText");
  if (!go) return;
  PlaceAtWorldPoint(go, 1, worldPos);
  for (UIText* text : go->GetComponentsInChildren<UIText>(true)) {
    text->SetColor(color);
    text->SetNumText(floatString);
  }
  Fade(go, 0);
  Ref<GameObject> ref = go;
  TweenMoveY(go->transform(), go->transform()->position().y + offset, 1).OnComplete([ref] { Despawn(ref); });
}

void UIHelper::SpawnFloatTipText(Vector3 worldPos, float offset, const std::string& floatString) {
  GameObject* go = Pools::Spawn("FloatText");
  if (!go) return;
  PlaceAtWorldPoint(go, 2, worldPos);
  go->transform()->SetAsLastSibling();
  for (UIText* text : go->GetComponentsInChildren<UIText>(true)) text->SetNumText(floatString);
  // A delay of 0.5 s plus the 1 s fade matches the 1.5 s rise below.
  Fade(go, 0.5f);
  Ref<GameObject> ref = go;
  TweenLocalMoveY(go->transform(), go->transform()->localPosition().y + offset, 1.5f).OnComplete([ref] {
    Despawn(ref);
  });
}

void UIHelper::SpawnBreakUpCoin(Vector3 startWorldPoint, Vector3 worldPos, int count, EndCall endCall, int layer) {
  BreakUp("Effect_Coin", startWorldPoint, [worldPos] { return worldPos; }, count, std::move(endCall), layer);
}

void UIHelper::SpawnBreakUpRedPacket(Vector3 startWorldPoint, Vector2 screenPoint, int count, EndCall endCall,
                                     int layer) {
  // The destination is a screen point, turned into a world point by the main camera as each item
  // is set up.
  BreakUp(
      "Effect_RedPacket", startWorldPoint,
      [screenPoint] {
        Camera* cam = Camera::main();
        Vector3 p = cam ? cam->ScreenToWorldPoint(Vector3{screenPoint.x, screenPoint.y, 0})
                        : Vector3{screenPoint.x, screenPoint.y, 0};
        p.z = 0;
        return p;
      },
      count, std::move(endCall), layer);
}

void UIHelper::SpawnImageTip() {
  GameObject* go = SpawnInLayer("Prefect", 2);
  if (!go) return;
  go->transform()->SetPosition(Vector3::zero());
  // Any language value other than 0 swaps in the English picture; SetNativeSize then fits the
  // image to the new sprite.
  if (GameData::LanguageVal() != 0 && go->transform()->childCount() > 0)
    if (auto* img = go->transform()->GetChild(0)->gameObject()->GetComponent<Image>()) {
      img->SetSprite(AtlasManager::GetAtlasSprite("perfect_en"));
      img->SetNativeSize();
    }
  Fade(go, 0);
  Ref<GameObject> ref = go;
  TweenLocalMoveY(go->transform(), 150, 1).OnComplete([ref] { Despawn(ref); });
}

// Stands at height 300 for 2 s, then rises to 450 and fades within 1 s before it is handed back.
void UIHelper::SpawnWordTip(const std::string& value) {
  GameObject* go = SpawnInLayer("WordTip", 2);
  if (!go) return;
  go->transform()->SetLocalPosition(Vector3{0, 300, 0});
  if (Transform* t = go->transform()->Find("UIText"))
    if (auto* text = t->gameObject()->GetComponent<UIText>()) {
      std::string upper = value;
      // toupper is undefined for negative values, hence the unsigned char. It works byte by byte,
      // so in the default C locale only the letters a to z change.
      std::transform(upper.begin(), upper.end(), upper.begin(), [](unsigned char c) { return std::toupper(c); });
      text->SetNumText(upper);
    }
  if (auto* g = go->GetComponent<CanvasGroup>()) g->SetAlpha(1);
  Ref<GameObject> ref = go;
  Tweens::DelayedCall(2, [ref] {
    // The tip may have been destroyed during the 2 s wait.
    if (!ref) return;
    if (auto* g = ref->GetComponent<CanvasGroup>()) TweenFade(g, 0, 1);
    TweenLocalMoveY(ref->transform(), 450, 1).OnComplete([ref] { Despawn(ref); });
  });
}

// The effect gets 1 s to play before it is handed back, whether or not it has finished.
void UIHelper::SpawnBreakEft(Vector3 worldPos) {
  GameObject* go = Pools::Spawn("Effects_sawdust", worldPos);
  if (!go) return;
  go->transform()->SetPosition(worldPos);
  go->transform()->SetLocalScale(Vector3::one());
  go->transform()->SetRotation(Quaternion::identity());
  Ref<GameObject> ref = go;
  Tweens::DelayedCall(1, [ref] { Despawn(ref); }, true);
}

// Returns the preferred width of `message` in the font, size and style of `tex`, or 0 without an
// element. `tex` itself is only read, so its shown text does not change.
float UIHelper::CalculateLengthOfText(const std::string& message, const Text* tex) {
  if (!tex) return 0;
  // A scratch text with the element's settings, measured and dropped at once.
  GameObject* scratch = World::Current().CreateGameObject("MeasureText");
  auto* t = scratch->AddComponent<Text>();
  t->SetFont(tex->font());
  t->SetFontSize(tex->fontSize());
  t->SetFontStyle(tex->fontStyle());
  t->SetText(message);
  float w = t->preferredWidth();
  // The width is read before this line, because the scratch text goes with its object.
  World::Current().DestroyNow(scratch);
  return w;
}
