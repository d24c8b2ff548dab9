#pragma once

#include <functional>
#include <memory>

#include "engine/core/Runtime.h"
#include "engine/net/HttpTransport.h"

namespace engine {

// Drives the web requests of one runtime, once per frame in its network stage,
// before routines resume. Transfers end with the runtime that carried them.
class WebRequestSystem final : public FrameSystem {
 public:
  using TransportFactory = std::function<std::unique_ptr<HttpTransport>()>;

  WebRequestSystem();

  // The system of the current runtime, created on first use; nullptr when no
  // player is running.
  static WebRequestSystem* current();
  // How later systems make their transport (a test puts its own here); an
  // empty factory restores the platform's (makePlatformTransport).
  static void setTransportFactory(TransportFactory factory);

  void onFrame(Runtime&) override { transport_->poll(); }
  const std::shared_ptr<HttpTransport>& transport() const { return transport_; }

 private:
  std::shared_ptr<HttpTransport> transport_;
};

}  // namespace engine
