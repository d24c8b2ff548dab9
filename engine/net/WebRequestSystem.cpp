#include "engine/net/WebRequestSystem.h"

#include "engine/net/CurlTransport.h"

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
  if (!transport_) transport_ = std::make_shared<CurlTransport>();
}

WebRequestSystem* WebRequestSystem::current() {
  Runtime* runtime = Runtime::current();
  return runtime ? &runtime->system<WebRequestSystem>(FrameStage::Network) : nullptr;
}

void WebRequestSystem::setTransportFactory(TransportFactory factory) {
  transportFactory() = std::move(factory);
}

}  // namespace engine
