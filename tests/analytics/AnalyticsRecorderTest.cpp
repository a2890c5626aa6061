// The analytics record when its folder stops taking writes: a write cut short is
// undone, the events meanwhile are kept, and they reach the file, in order, once it
// takes writes again.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/resource.h>

#include <algorithm>
#include <fstream>
#include <string>
#include <vector>

#include "analytics/AnalyticsRecorder.h"
#include "platform/log/Log.h"
#include "platform/storage/DataPaths.h"
#include "support/TestWorld.h"

namespace fs = std::filesystem;

namespace {

std::vector<nlohmann::json> Lines(const fs::path& file) {
  std::vector<nlohmann::json> out;
  std::ifstream in(file);
  for (std::string line; std::getline(in, line);) out.push_back(nlohmann::json::parse(line));  // throws on half a line
  return out;
}

// Lets files grow by at most `bytes` past their size now, for the scope.
class FileSizeLimit {
 public:
  explicit FileSizeLimit(rlim_t limit) {
    getrlimit(RLIMIT_FSIZE, &old_);
    oldHandler_ = signal(SIGXFSZ, SIG_IGN);  // a write past the limit fails instead of killing
    rlimit r{limit, old_.rlim_max};
    setrlimit(RLIMIT_FSIZE, &r);
  }
  ~FileSizeLimit() {
    setrlimit(RLIMIT_FSIZE, &old_);
    signal(SIGXFSZ, oldHandler_);
  }

 private:
  rlimit old_{};
  sighandler_t oldHandler_{};
};

}  // namespace

TEST(AnalyticsRecorderTest, EventsThatCannotBeWrittenAreKeptAndWrittenWholeOnceTheFolderTakesWrites) {
  const fs::path dir = rw::test::MakeTempDir("runway-analytics-record");
  rw::DataPaths::SetWritableDir(dir);
  const fs::path file = AnalyticsRecorder::File();
  fs::remove(file);
  std::vector<std::string> log;
  const int listener = rw::Log::AddListener([&](const rw::LogEntry& e) { log.push_back(e.text); });
  auto count = [&](const std::string& text) {
    return std::count_if(log.begin(), log.end(), [&](const std::string& l) { return l.find(text) != l.npos; });
  };

  AnalyticsRecorder::Append({{"n", 1}});
  const auto written = fs::file_size(file);
  {
    // Room for a few bytes only: the next line is cut short by the system and undone.
    FileSizeLimit limit(written + 5);
    AnalyticsRecorder::Append({{"n", 2}, {"pad", std::string(200, 'x')}});
    AnalyticsRecorder::Append({{"n", 3}});
    EXPECT_EQ(fs::file_size(file), written) << "a failed write left part of a line";
  }
  AnalyticsRecorder::Append({{"n", 4}});

  const auto lines = Lines(file);
  ASSERT_EQ(lines.size(), 4u);
  for (int i = 0; i < 4; ++i) EXPECT_EQ(lines[i]["n"], i + 1);
  EXPECT_EQ(count("AnalyticsRecorder: cannot write"), 1);
  EXPECT_EQ(count("works again"), 1);
  rw::Log::RemoveListener(listener);
  rw::DataPaths::SetWritableDir({});
  fs::remove_all(dir);
}
