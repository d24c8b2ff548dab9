#pragma once

#include <stdexcept>
#include <string>

#include "engine/core/Node.h"
#include "engine/core/Runtime.h"

// The rules an app-wide service follows: one instance for the whole run,
// recorded by the first of its kind to wake and kept across scene loads;
// copies that wake later destroy their own object.
class AppService {
 public:
  // At wake-up: records SELF, or destroys SELF's object when another is recorded.
  // True when SELF is the service.
  template <class T>
  static bool claim(engine::Ref<T>& recorded, T& self) {
    if (!recorded) {
      recorded = &self;
      engine::dontDestroyOnLoad(self.node());
      return true;
    }
    if (recorded.get() != &self) engine::destroy(self.node());
    return recorded.get() == &self;
  }

  // The recorded service; else the first one in the loaded scenes; else a new
  // root OBJECT_NAME carrying one. Throws std::logic_error without a loaded scene.
  template <class T>
  static T& instance(engine::Ref<T>& recorded, const std::string& objectName) {
    if (recorded) return *recorded;
    T* found = engine::findObjectOfType<T>();
    if (!found) {
      engine::Scene* scene = engine::Runtime::require().scene();
      if (!scene) throw std::logic_error(objectName + " needs a loaded scene");
      found = &scene->createRoot(objectName).template addComponent<T>();
    }
    recorded = found;
    engine::dontDestroyOnLoad(found->node());
    return *found;
  }
};
