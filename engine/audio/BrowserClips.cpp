#include "engine/audio/BrowserClips.h"

#include <emscripten.h>

#include <filesystem>

#include "engine/audio/AudioOutput.h"

namespace engine {

namespace {

// Fetches URL into PATH of the file system, once at a time for each path, and
// then calls engine_clip_arrived(PATH). A clip that comes too late to belong
// to the tap that asked for it is kept, not played. A failed fetch (offline,
// never cached) is forgotten, so the next play asks again.
EM_JS(void, browser_clip_fetch, (const char* path, const char* url), {
  const clips = Module["engineClips"] || (Module["engineClips"] = new Map());
  const file = UTF8ToString(path);
  if (clips.has(file)) return;
  const asked = performance.now();
  const lateMs = 2000;
  clips.set(file,
            fetch(UTF8ToString(url))
                .then(function(response) {
                  if (!response.ok) throw new Error("HTTP " + response.status);
                  return response.arrayBuffer();
                })
                .then(function(bytes) {
                  FS.mkdirTree(file.substring(0, file.lastIndexOf("/")));
                  FS.writeFile(file, new Uint8Array(bytes));
                  if (performance.now() - asked < lateMs)
                    Module.ccall("engine_clip_arrived", null, ["string"], [file]);
                })
                .catch(function(e) { console.warn("No sound for " + file + ": " + e.message); })
                .finally(function() { clips.delete(file); }));
});

}  // namespace

void BrowserClips::fetchWhenMissing(const std::string& folder, const std::string& urlFolder) {
  AudioOutput::global().setPendingCheck([folder, urlFolder](const std::string& path) {
    const std::string prefix = folder + "/";
    if (path.rfind(prefix, 0) != 0) return false;
    std::error_code error;
    if (std::filesystem::exists(path, error)) return false;
    browser_clip_fetch(path.c_str(), (urlFolder + "/" + path.substr(prefix.size())).c_str());
    return true;
  });
}

}  // namespace engine

extern "C" EMSCRIPTEN_KEEPALIVE void engine_clip_arrived(const char* path) {
  engine::AudioOutput::global().arrived(path);
}

// Sound files read so far (AudioOutput::clipsRead), for the page's tests.
extern "C" EMSCRIPTEN_KEEPALIVE int engine_clips_read() {
  return static_cast<int>(engine::AudioOutput::global().clipsRead());
}
