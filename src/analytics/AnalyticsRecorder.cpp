#include "analytics/AnalyticsRecorder.h"

#include <deque>
#include <fstream>
#include <mutex>
#include <string>

#include "platform/log/Log.h"
#include "platform/storage/DataPaths.h"

using namespace rw;

namespace {

// Writes `text` at the end of `file`; on failure cuts the file back to where it was.
bool AppendText(const std::filesystem::path& file, const std::string& text) {
  std::error_code ec;
  const auto before = std::filesystem::file_size(file, ec);
  {
    std::ofstream out(file, std::ios::app | std::ios::binary);
    out.write(text.data(), static_cast<std::streamsize>(text.size()));
    out.flush();
    if (out) return true;
  }
  if (!ec) std::filesystem::resize_file(file, before, ec);
  return false;
}

}  // namespace

std::filesystem::path AnalyticsRecorder::File() { return DataPaths::WritableDir() / "analytics.jsonl"; }

void AnalyticsRecorder::Append(nlohmann::json line) {
  static std::mutex mutex;
  static std::deque<std::string> kept;  // lines not yet written, oldest first
  std::lock_guard lock(mutex);
  kept.push_back(line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) + '\n');
  if (kept.size() > kKeptLines) kept.pop_front();
  std::string text;
  for (const auto& l : kept) text += l;
  const auto file = File();
  const bool failing = kept.size() > 1;  // lines kept from an earlier failure
  if (AppendText(file, text)) {
    if (failing) Log::Info("AnalyticsRecorder: writing " + file.string() + " works again; the kept events are written");
    kept.clear();
  } else if (!failing) {
    // Once: an unwritable folder would otherwise log every event.
    Log::Error("AnalyticsRecorder: cannot write " + file.string() + "; events are kept in memory until it can");
  }
}
