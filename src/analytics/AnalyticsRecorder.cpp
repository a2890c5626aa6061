#include "analytics/AnalyticsRecorder.h"

#include <fstream>
#include <mutex>

#include "platform/log/Log.h"
#include "platform/storage/DataPaths.h"

using namespace rw;

std::filesystem::path AnalyticsRecorder::File() { return DataPaths::WritableDir() / "analytics.jsonl"; }

void AnalyticsRecorder::Append(nlohmann::json line) {
  static std::mutex mutex;
  static bool reported = false;
  std::lock_guard lock(mutex);
  auto file = File();
  std::ofstream out(file, std::ios::app | std::ios::binary);
  out << line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) << '\n';
  out.flush();
  if (!out && !reported) {
    reported = true;  // once: an unwritable folder would otherwise log every event
    Log::Error("AnalyticsRecorder: cannot write " + file.string());
  } else if (out) {
    reported = false;
  }
}
