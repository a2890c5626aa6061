// The remote ads configuration: the input holds the configuration reply and the ad
// list reply, split at the first NUL byte. Both are taken once as the cached copies in
// the key-value store and once as fetched replies, and each time a façade is set up.
#include "FuzzSupport.h"
#include "ads/QXConfigGetter.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/storage/Prefs.h"

namespace {
QXConfigGetter* NewGetter(rw::World& world) {
  return world.CreateGameObject("Config")->AddComponent<QXConfigGetter>();
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  rw::World& world = fuzz::Start();
  std::string_view all = fuzz::Text(data, size);
  size_t cut = all.find('\0');
  std::string first(all.substr(0, cut));
  std::string second(cut == std::string_view::npos ? std::string_view() : all.substr(cut + 1));

  rw::Prefs::DeleteAll();
  rw::Prefs::SetString(QXConfigGetter::key_config1data, first);
  rw::Prefs::SetString(QXConfigGetter::key_config2data, second);
  QXConfigGetter* cached = NewGetter(world);
  cached->SetDefaultValue1();
  cached->SetDefaultValue2();
  cached->OnInitAdsMgr();

  rw::Prefs::DeleteAll();
  QXConfigGetter* fetched = NewGetter(world);
  fetched->OnConfig1Init(true, first);
  fetched->OnConfig2Init(true, second);

  world.Destroy(cached->gameObject());
  world.Destroy(fetched->gameObject());
  world.Frame(0.02f);
  return 0;
}
