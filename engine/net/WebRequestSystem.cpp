/*
 * Picks each system's transport once, in the constructor, so a factory set later leaves existing
 * systems as they are.
 */
#include "engine/net/WebRequestSystem.h"

namespace engine {

namespace {
WebRequestSystem::TransportFactory& transportFactory() {
  static WebRequestSystem::TransportFactory factory;
  return factory;
}
}  // namespace

WebRequestSystem::WebRequestSystem() {
  const TransportFactory& factory = transportFactory();
  if (factory) transport_ = factory();
  // Also covers a factory that returned null, because onFrame() uses transport_ unchecked.
  if (!transport_) transport_ = makePlatformTransport();
}

WebRequestSystem* WebRequestSystem::current() {
  Runtime* runtime = Runtime::current();
  return runtime ? &runtime->system<WebRequestSystem>(FrameStage::Network) : nullptr;
}

void WebRequestSystem::setTransportFactory(TransportFactory factory) {
  transportFactory() = std::move(factory);
}

}  // namespace engine
