// The --input script.
#include "FuzzSupport.h"
#include "platform/input/InputScript.h"

// The parsed script is dropped, so a run checks just that parsing returns normally.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::Start();
  (void)rw::InputScript::Parse(std::string(fuzz::Text(data, size)), "fuzz.json");
  return 0;
}
