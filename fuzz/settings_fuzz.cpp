// settings.json: the input is the writable folder's settings file, read over the
// packaged one, and every setting the game reads is asked for.
#include "FuzzSupport.h"
#include "toolkit/GameSettings.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::Start();
  fuzz::WriteFile(GameSettings::OverrideFile(), data, size);
  GameSettings::Reload();
  for (const char* p : {"/ads/serverAddress", "/ipLocation/address"}) (void)GameSettings::GetServiceAddress(p);
  for (const char* p : {"/ads/appid", "/ads/packageName", "/ads/password", "/ads/iv", "/ads/defauleAppid",
                        "/ads/defauleAppkey", "/ads/defaultIniterId", "/ads/defaulVideoId",
                        "/ads/defaultBannerId", "/ipLocation/accessKey", "/adjust/appToken", "/timePage/address"})
    (void)GameSettings::GetString(p);
  return 0;
}
