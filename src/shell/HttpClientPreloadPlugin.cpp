/*
 * Triggers the curl preload at app start, returning true without consulting any result.
 */
#include "shell/HttpClientPreloadPlugin.h"

#include "platform/net/CurlLibrary.h"

bool HttpClientPreloadPlugin::OnStart(const rw::AppOptions&) {
  rw::CurlLibrary::Preload();
  return true;
}
