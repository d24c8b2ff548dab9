#include "engine/core/Time.h"

#include "engine/core/Runtime.h"

namespace engine {

double Time::deltaTime() {
  Runtime* runtime = Runtime::current();
  return runtime ? runtime->deltaTime() : 0.0;
}

double Time::time() {
  Runtime* runtime = Runtime::current();
  return runtime ? runtime->time() : 0.0;
}

double Time::timeSinceSceneLoad() {
  Runtime* runtime = Runtime::current();
  return runtime ? runtime->time() - runtime->sceneLoadTime() : 0.0;
}

uint64_t Time::frameCount() {
  Runtime* runtime = Runtime::current();
  return runtime ? runtime->frameCount() : 0;
}

}  // namespace engine
