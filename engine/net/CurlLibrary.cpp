/*
 * Loads libcurl at run time and hands out one shared table of its entry points. The first get()
 * runs open(), which loads the library, resolves the symbols and only then initialises curl. The
 * outcome, good or bad, stays in a static, so later calls neither retry nor log again.
 */
#include "engine/net/CurlLibrary.h"

#include <dlfcn.h>

#include "engine/core/Log.h"

namespace engine {

namespace {

template <class Function>
bool lookUp(void* handle, const char* name, Function& function, std::string& problem) {
  function = reinterpret_cast<Function>(dlsym(handle, name));
  if (!function) problem = std::string("libcurl has no ") + name;
  return function != nullptr;
}

struct Opened {
  CurlLibrary library{};
  std::string problem;
  bool ok = false;
};

Opened open() {
  Opened opened;
  // The name the library's own package installs; the development link is not
  // on every machine that runs the app.
  opened.ok = opened.library.load("libcurl.so.4", opened.problem);
  // The && matters: after a failed load the pointer may still be null and must not be called.
  if (opened.ok && opened.library.global_init(CURL_GLOBAL_DEFAULT) != CURLE_OK) {
    opened.ok = false;
    opened.problem = "libcurl would not start";
  }
  if (!opened.ok) Log::warning("Web requests are off: " + opened.problem);
  return opened;
}

}  // namespace

bool CurlLibrary::load(const char* file, std::string& problem) {
  // Never closed: curl keeps global state until the process ends.
  void* handle = dlopen(file, RTLD_NOW | RTLD_LOCAL);
  if (!handle) {
    // Reading dlerror() clears it, so it is called once and kept; it may return null, which
    // std::string cannot take.
    const char* reason = dlerror();
    problem = std::string("cannot open libcurl: ") + (reason ? reason : "not found");
    return false;
  }
  std::string& p = problem;
  // The chain stops at the first missing symbol, so the problem names that one, and the fields
  // after it are left unset.
  return lookUp(handle, "curl_global_init", global_init, p) &&
         lookUp(handle, "curl_easy_init", easy_init, p) &&
         lookUp(handle, "curl_easy_setopt", easy_setopt, p) &&
         lookUp(handle, "curl_easy_getinfo", easy_getinfo, p) &&
         lookUp(handle, "curl_easy_strerror", easy_strerror, p) &&
         lookUp(handle, "curl_easy_cleanup", easy_cleanup, p) &&
         lookUp(handle, "curl_multi_init", multi_init, p) &&
         lookUp(handle, "curl_multi_add_handle", multi_add_handle, p) &&
         lookUp(handle, "curl_multi_remove_handle", multi_remove_handle, p) &&
         lookUp(handle, "curl_multi_perform", multi_perform, p) &&
         lookUp(handle, "curl_multi_info_read", multi_info_read, p) &&
         lookUp(handle, "curl_multi_strerror", multi_strerror, p) &&
         lookUp(handle, "curl_multi_cleanup", multi_cleanup, p) &&
         lookUp(handle, "curl_slist_append", slist_append, p) &&
         lookUp(handle, "curl_slist_free_all", slist_free_all, p);
}

const CurlLibrary* CurlLibrary::get(std::string* problem) {
  // The language runs this initialiser once, even when several threads arrive together.
  static const Opened opened = open();
  if (!opened.ok && problem) *problem = opened.problem;
  return opened.ok ? &opened.library : nullptr;
}

}  // namespace engine
