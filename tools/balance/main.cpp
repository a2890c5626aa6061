// runway-balance REPORT.json...: the balance table (Markdown, on stdout) of one-level
// runs' reports, as scripts/balance writes them. A file that cannot be read is named on
// stderr and left out.
#include <cstdio>
#include <fstream>

#include "devtools/BalanceTable.h"

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: runway-balance REPORT.json...\n");
    return 2;
  }
  BalanceTable table;
  int used = 0;
  for (int i = 1; i < argc; ++i) {
    std::ifstream in(argv[i]);
    nlohmann::json report = nlohmann::json::parse(in, nullptr, false);
    std::string why = "not a JSON report";
    if (!in || report.is_discarded() || !table.Add(report, why)) {
      std::fprintf(stderr, "runway-balance: %s: %s; left out\n", argv[i], why.c_str());
      continue;
    }
    ++used;
  }
  std::fputs(table.Markdown().c_str(), stdout);
  return used > 0 ? 0 : 1;
}
