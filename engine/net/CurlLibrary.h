#pragma once

#include <string>

#include <curl/curl.h>

namespace engine {

// libcurl, opened on the first request rather than linked: with its TLS stacks
// it keeps some 5 MB resident, which a session that never goes online should
// not pay for. Only the calls the transport makes are looked up.
struct CurlLibrary {
  CURLcode (*global_init)(long flags);
  CURL* (*easy_init)();
  CURLcode (*easy_setopt)(CURL* easy, CURLoption option, ...);
  CURLcode (*easy_getinfo)(CURL* easy, CURLINFO info, ...);
  const char* (*easy_strerror)(CURLcode code);
  void (*easy_cleanup)(CURL* easy);
  CURLM* (*multi_init)();
  CURLMcode (*multi_add_handle)(CURLM* multi, CURL* easy);
  CURLMcode (*multi_remove_handle)(CURLM* multi, CURL* easy);
  CURLMcode (*multi_perform)(CURLM* multi, int* running);
  CURLMsg* (*multi_info_read)(CURLM* multi, int* queued);
  const char* (*multi_strerror)(CURLMcode code);
  CURLMcode (*multi_cleanup)(CURLM* multi);
  curl_slist* (*slist_append)(curl_slist* list, const char* text);
  void (*slist_free_all)(curl_slist* list);

  // The library, opened and initialised once; null when it cannot be opened,
  // with the reason in PROBLEM (and once in the log, as a warning).
  static const CurlLibrary* get(std::string* problem = nullptr);
  // Opens the shared library FILE and looks up every call; false, with the
  // reason in PROBLEM, when that fails. It stays open.
  bool load(const char* file, std::string& problem);
};

}  // namespace engine
