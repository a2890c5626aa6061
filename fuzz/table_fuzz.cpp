// The byte table format: every table type parses the same bytes, and every key read
// back is looked up again.
#include "FuzzSupport.h"
#include "data/BasicConfig.h"
#include "data/Language.h"
#include "data/MusicData.h"

namespace {
template <class Table>
void Parse(std::span<const uint8_t> bytes) {
  auto table = Table::Create(bytes, true);
  for (const auto& key : table->GetKeyList()) (void)table->GetColume(key);
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::Start();
  std::span<const uint8_t> bytes(data, size);
  Parse<BasicConfig>(bytes);
  Parse<Language>(bytes);
  Parse<MusicData>(bytes);
  return 0;
}
