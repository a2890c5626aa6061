// HttpClientPreloadPlugin: starts opening the HTTP client's library as the app starts,
// first of the libraries opened late: the config tables come through it in the first
// frames. Not before the start: an opening holds up every thread being made meanwhile,
// and the store's writer and the display's threads are made just before.
// Depends on: app (plug-ins), net (the client's library).
#pragma once
#include "platform/app/AppPlugin.h"

class HttpClientPreloadPlugin : public rw::AppPlugin {
 public:
  bool OnStart(const rw::AppOptions& options) override;
};
