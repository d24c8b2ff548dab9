#pragma once

namespace engine {

// Holds SDL's video and event subsystems up while it lives (SDL counts the
// holders). Throws std::runtime_error with SDL's reason when there is no video.
class SdlVideo {
 public:
  SdlVideo();
  ~SdlVideo();
  SdlVideo(const SdlVideo&) = delete;
  SdlVideo& operator=(const SdlVideo&) = delete;
};

}  // namespace engine
