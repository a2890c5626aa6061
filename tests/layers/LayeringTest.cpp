// The layers hold: the platform knows no game folder, the toolkit only the platform, and
// nothing but the developer tools themselves includes the developer tools.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

struct Include {
  std::string file;    // relative to src/
  std::string target;  // the quoted include path
};

// Walks the folder with all its subfolders and yields one entry for each matching line, so a
// header included from two files appears twice. An empty folder name makes the walk start at src
// itself, which is how the test below covers the whole tree.
std::vector<Include> IncludesUnder(const std::string& folder) {
  const fs::path src = fs::path(RW_SOURCE_DIR) / "src";
  // Matches only quoted includes that begin their line, so angle-bracket headers and lines
  // commented out with slashes are passed over. Group 1 is the path without its quotes.
  static const std::regex quoted(R"re(^\s*#\s*include\s*"([^"]+)")re");
  std::vector<Include> out;
  for (const auto& entry : fs::recursive_directory_iterator(src / folder)) {
    if (!entry.is_regular_file()) continue;
    std::ifstream in(entry.path());
    std::string line;
    std::smatch m;
    while (std::getline(in, line))
      if (std::regex_search(line, m, quoted)) out.push_back({fs::relative(entry.path(), src).string(), m[1]});
  }
  return out;
}

// A search from the back that may start no later than index 0 can only match there, which makes
// this a prefix test. The added slash keeps "ui" from matching "uikit/A.h".
bool Under(const std::string& path, const std::string& folder) { return path.rfind(folder + "/", 0) == 0; }

TEST(Layering, EachFolderIncludesOnlyTheLayersBelowIt) {
  const std::vector<std::string> game = {"shell", "runway", "crowd",    "carpet",   "ui",      "data",
                                         "services", "ads", "analytics", "toolkit", "devtools"};
  for (const Include& inc : IncludesUnder("")) {
    if (Under(inc.file, "platform"))
      for (const std::string& g : game) EXPECT_FALSE(Under(inc.target, g)) << inc.file << " includes " << inc.target;
    // A target without a slash, such as "Button.h", names no folder and is accepted as a neighbour
    // of the including file.
    if (Under(inc.file, "toolkit"))
      EXPECT_TRUE(Under(inc.target, "platform") || Under(inc.target, "toolkit") || inc.target.find('/') == std::string::npos)
          << inc.file << " includes " << inc.target;
    if (!Under(inc.file, "devtools"))
      EXPECT_FALSE(Under(inc.target, "devtools")) << inc.file << " includes " << inc.target;
  }
}

}  // namespace
