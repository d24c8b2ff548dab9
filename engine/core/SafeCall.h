#pragma once

#include <exception>
#include <string_view>

namespace engine {

class Object;

// Writes the exception line for app code that threw while the engine called it:
// the message, and as its trace the owner's type and the hook, with the node's
// path ("Mover.event at Canvas/panel", "timer Blink").
void logCallbackException(const Object* owner, std::string_view hook, std::string_view what);

// Runs FN, which is app code the engine calls, and catches whatever it throws.
// False when it threw.
template <class Fn>
bool safeCall(const Object* owner, std::string_view hook, Fn&& fn) {
  try {
    fn();
    return true;
  } catch (const std::exception& e) {
    logCallbackException(owner, hook, e.what());
  } catch (...) {
    logCallbackException(owner, hook, "an exception that is not a std::exception");
  }
  return false;
}

}  // namespace engine
