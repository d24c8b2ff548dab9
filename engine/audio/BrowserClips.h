#pragma once

#include <string>

namespace engine {

// Sound files that a page fetches when first wanted. They stay out of the
// page's asset package (the spoken clips are megabytes; the first visit should
// not wait for them), so the first play of one asks the page's script for it:
// the script fetches it from the page's folder, writes it into the file system
// and tells AudioOutput, which plays it if it is still wanted. The page's
// service worker keeps every file fetched, so they sound offline too.
class BrowserClips {
 public:
  // Files under FOLDER (a folder of the file system) come from URLFOLDER
  // (relative to the page) when they are missing.
  static void fetchWhenMissing(const std::string& folder, const std::string& urlFolder);
};

}  // namespace engine
