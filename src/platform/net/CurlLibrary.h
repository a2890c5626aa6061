// CurlLibrary: the libcurl functions the HTTP service uses, taken from the library opened
// late (LateLibrary), so that its TLS and authentication stacks load off the start-up path.
// Depends on: core (LateLibrary).
#pragma once
#include <curl/curl.h>

namespace rw {

struct CurlLibrary {
  decltype(&curl_global_init) global_init;
  decltype(&curl_multi_init) multi_init;
  decltype(&curl_multi_cleanup) multi_cleanup;
  decltype(&curl_multi_add_handle) multi_add_handle;
  decltype(&curl_multi_remove_handle) multi_remove_handle;
  decltype(&curl_multi_perform) multi_perform;
  decltype(&curl_multi_info_read) multi_info_read;
  decltype(&curl_easy_init) easy_init;
  decltype(&curl_easy_cleanup) easy_cleanup;
  decltype(&curl_easy_setopt) easy_setopt;
  decltype(&curl_easy_getinfo) easy_getinfo;
  decltype(&curl_easy_strerror) easy_strerror;
  decltype(&curl_slist_append) slist_append;
  decltype(&curl_slist_free_all) slist_free_all;

  // Starts opening the library on its own thread.
  static void Preload();
  // Whether Get() would answer without waiting for the opening.
  static bool Ready();
  // The functions, with curl's global set-up done, waiting for the opening; null (logged
  // once) when the library or one of them is missing, and requests then fail.
  static const CurlLibrary* Get();
};

}  // namespace rw
