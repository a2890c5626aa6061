// The network clock's reply (the time page's body). The zone is set east of UTC, as
// for the game's players, so that adding the zone offset is exercised.
#include <cstdlib>
#include <ctime>

#include "FuzzSupport.h"
#include "shell/TimeManager.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool zoned = [] {
    setenv("TZ", "Asia/Shanghai", 1);
    tzset();
    return true;
  }();
  (void)zoned;
  fuzz::Start();
  (void)TimeManager::ReadTimeReply(fuzz::Text(data, size));
  return 0;
}
