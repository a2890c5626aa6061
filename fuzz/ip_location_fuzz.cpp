// The IP-location reply.
#include "FuzzSupport.h"
#include "analytics/LocalCityGet.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::Start();
  // The decoded reply goes into a static field, so each input replaces what the previous one left.
  LocalCityGet::response = LocalCityGet::Decode(std::string(fuzz::Text(data, size)));
  (void)LocalCityGet::City();
  (void)LocalCityGet::Province();
  return 0;
}
