#pragma once

#include <string>

namespace engine {
class WebRequest;
}

// How the diagnostics services judge a finished request: an error whose text
// holds "java.io.EOFException" counts as delivered, as a phone's HTTP stack
// raises it for answers that arrived whole.
class RequestOutcome {
 public:
  static constexpr const char* kTolerated = "java.io.EOFException";

  // ERROR is a failure: not empty, and not one that counts as delivered.
  static bool failed(const std::string& error);
  static bool failed(const engine::WebRequest& request);
  static bool tolerated(const std::string& error);
};
