/*
 * Binds the libcurl functions into one table the first time Get is called and hands out that same
 * table afterwards. Preload and Ready act on the library object that Get binds from, so an early
 * Preload shortens the wait in Get.
 */
#include "platform/net/CurlLibrary.h"

#include <utility>

#include "platform/core/LateLibrary.h"

namespace rw {

namespace {

// Made at start-up, so that LateLibrary::OpenAll finds it; opened when first asked.
LateLibrary library("libcurl.so.4");

}  // namespace

void CurlLibrary::Preload() { library.Preload(); }
bool CurlLibrary::Ready() { return library.ready(); }

const CurlLibrary* CurlLibrary::Get() {
  // The initialiser runs once, even with several threads calling, and its result is kept: after a
  // failed bind, later calls return null without another attempt.
  static const CurlLibrary* const table = []() -> const CurlLibrary* {
    static CurlLibrary t{};
    const bool ok = library.Bind(
        std::pair{"curl_global_init", &t.global_init}, std::pair{"curl_multi_init", &t.multi_init},
        std::pair{"curl_multi_cleanup", &t.multi_cleanup}, std::pair{"curl_multi_add_handle", &t.multi_add_handle},
        std::pair{"curl_multi_remove_handle", &t.multi_remove_handle},
        std::pair{"curl_multi_perform", &t.multi_perform}, std::pair{"curl_multi_info_read", &t.multi_info_read},
        std::pair{"curl_easy_init", &t.easy_init}, std::pair{"curl_easy_cleanup", &t.easy_cleanup},
        std::pair{"curl_easy_setopt", &t.easy_setopt}, std::pair{"curl_easy_getinfo", &t.easy_getinfo},
        std::pair{"curl_easy_strerror", &t.easy_strerror}, std::pair{"curl_slist_append", &t.slist_append},
        std::pair{"curl_slist_free_all", &t.slist_free_all});
    if (!ok) return nullptr;
    t.global_init(CURL_GLOBAL_DEFAULT);
    return &t;
  }();
  return table;
}

}  // namespace rw
