#include "engine/net/CurlLibrary.h"

#include <dlfcn.h>

namespace engine {

namespace {

struct Opened {
  CurlLibrary library{};
  std::string problem;
  bool ok = false;
};

template <class Function>
bool lookUp(void* handle, const char* name, Function& function, std::string& problem) {
  function = reinterpret_cast<Function>(dlsym(handle, name));
  if (!function) problem = std::string("libcurl has no ") + name;
  return function != nullptr;
}

Opened open() {
  Opened opened;
  // The name the library's own package installs; the development link is not
  // on every machine that runs the app.
  void* handle = dlopen("libcurl.so.4", RTLD_NOW | RTLD_LOCAL);
  if (!handle) {
    const char* reason = dlerror();
    opened.problem = std::string("cannot open libcurl: ") + (reason ? reason : "not found");
    return opened;
  }
  CurlLibrary& c = opened.library;
  std::string& p = opened.problem;
  opened.ok = lookUp(handle, "curl_global_init", c.global_init, p) &&
              lookUp(handle, "curl_easy_init", c.easy_init, p) &&
              lookUp(handle, "curl_easy_setopt", c.easy_setopt, p) &&
              lookUp(handle, "curl_easy_getinfo", c.easy_getinfo, p) &&
              lookUp(handle, "curl_easy_strerror", c.easy_strerror, p) &&
              lookUp(handle, "curl_easy_cleanup", c.easy_cleanup, p) &&
              lookUp(handle, "curl_multi_init", c.multi_init, p) &&
              lookUp(handle, "curl_multi_add_handle", c.multi_add_handle, p) &&
              lookUp(handle, "curl_multi_remove_handle", c.multi_remove_handle, p) &&
              lookUp(handle, "curl_multi_perform", c.multi_perform, p) &&
              lookUp(handle, "curl_multi_info_read", c.multi_info_read, p) &&
              lookUp(handle, "curl_multi_strerror", c.multi_strerror, p) &&
              lookUp(handle, "curl_multi_cleanup", c.multi_cleanup, p) &&
              lookUp(handle, "curl_slist_append", c.slist_append, p) &&
              lookUp(handle, "curl_slist_free_all", c.slist_free_all, p);
  if (opened.ok && c.global_init(CURL_GLOBAL_DEFAULT) != CURLE_OK) {
    opened.ok = false;
    opened.problem = "libcurl would not start";
  }
  // Never closed: curl keeps global state until the process ends.
  return opened;
}

}  // namespace

const CurlLibrary* CurlLibrary::get(std::string* problem) {
  static const Opened opened = open();
  if (!opened.ok && problem) *problem = opened.problem;
  return opened.ok ? &opened.library : nullptr;
}

}  // namespace engine
