#pragma once

#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/core/FrameDriver.h"

namespace engine {

class FrameStats;
class Renderer;

// Owns the frame loop of the program. A host (the program, a test, a
// browser's loop) steps it one frame at a time; headless it runs on a fixed
// clock of 1/fps per frame. Over the FrameDriver's loop and input it draws
// through a renderer, takes screenshots, dumps the tree and counts its frames.
class Player : public FrameDriver {
 public:
  explicit Player(PlayerOptions options = {});
  ~Player() override;

  nlohmann::json dump() const;

  void setRenderer(std::unique_ptr<Renderer> renderer);
  Renderer* renderer() const { return renderer_; }
  // Writes the last drawn frame; false, with the reason in REASON and the log,
  // without a renderer or when the file cannot be written.
  bool screenshot(const std::string& path, std::string* reason = nullptr);

  // Every frame from now on adds its time to STATS (nullptr: none), which must outlive the player.
  void setStats(FrameStats* stats) { stats_ = stats; }
  // After a frame that changed the scene, the heap's free pages go back to the
  // system (HeapPolicy); the program's hosts turn this on.
  void setReturnMemoryAfterLoads(bool on) { returnMemoryAfterLoads_ = on; }

 protected:
  void runFrame(double deltaTime, const std::vector<InputEvent>& input) override;

 private:
  Renderer* renderer_ = nullptr;
  FrameStats* stats_ = nullptr;
  bool returnMemoryAfterLoads_ = false;
};

}  // namespace engine
