#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/Routine.h"

namespace engine {

class Component;
class Runtime;

// Owns the suspended routines of every component and resumes them each frame.
class RoutineScheduler {
 public:
  RoutineScheduler() = default;
  ~RoutineScheduler();
  RoutineScheduler(const RoutineScheduler&) = delete;
  RoutineScheduler& operator=(const RoutineScheduler&) = delete;

  RoutineHandle start(Runtime& runtime, Component& owner, Routine routine);
  void stop(RoutineHandle handle);
  void stopAll(const Component& owner);
  // Resumes every routine whose wait is over; ends those whose owner is gone.
  void resumeDue(Runtime& runtime);
  size_t count() const;

 private:
  struct Entry {
    uint64_t id;
    Ref<Component> owner;
    Routine::Handle handle;
    bool running = false;
    bool finished = false;
  };

  bool isDue(const Entry& entry, const Runtime& runtime) const;
  void resume(Runtime& runtime, Entry& entry);
  void finish(Entry& entry);
  void compact();

  std::vector<std::unique_ptr<Entry>> entries_;
  uint64_t nextId_ = 1;
};

}  // namespace engine
