/*
 * Fetches the registered tables in list order, hands each body to its init function and then runs
 * the load-end callbacks. A failed download skips only that table, so the callbacks do not prove
 * that every table loaded.
 */
#include "data/ConfigDataMgr.h"

#include "data/DataInitTab.h"
#include "platform/log/Log.h"
#include "platform/net/Http.h"
#include "platform/storage/DataPaths.h"
#include "platform/time/Time.h"

using namespace rw;

void ConfigDataMgr::AddLoadEndCall(LoadEndCall callback) { onLoadEnd.push_back(std::move(callback)); }

std::string ConfigDataMgr::GetTableFilePath(const std::string& tableName) const {
  if (tableName.empty()) {
    Log::Error("ConfigDataManager ----------------> tableName is null !!");
    return "";
  }
  // "BasicConfig" becomes the URL of Config/BasicConfig.bytes.
  return Http::FileUrl(DataPaths::PackagedDir() / "Config" / (tableName + ".bytes"));
}

Routine ConfigDataMgr::LoadDataFromFile() {
  // Lives in the routine's frame, so it spans every wait and the callbacks too.
  const Time::LoadingScope loading;
  for (const auto& [name, init] : DataInitTab::dataInitFuncTab) {
    auto request = Http::Get(GetTableFilePath(name));
    co_await Wait(request);
    if (!request->ok()) {
      Log::Info("Error while downloading: " + request->error);
      continue;
    }
    const std::string& body = request->body;
    // The span only borrows the request's body, so an init function must copy what it wants to
    // keep.
    init(std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(body.data()), body.size()));
  }
  // A copy: a callback may add or drop callbacks.
  auto calls = onLoadEnd;
  for (auto& call : calls)
    if (call) call();
}

void ConfigDataMgr::OnDestroy() { onLoadEnd.clear(); }
