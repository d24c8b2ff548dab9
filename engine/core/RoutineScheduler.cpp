/*
 * Runs coroutines on behalf of components. Starting a routine runs it up to its first wait; after
 * that one pass per frame checks the waits and resumes what is due. Ending a routine flags its
 * entry and frees the coroutine, but the entry stays in the list until compact, at the end of the
 * pass, so indexes hold while routines start and stop one another.
 */
#include "engine/core/RoutineScheduler.h"

#include <algorithm>

#include "engine/core/Component.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"

namespace engine {

namespace {
// Engine time is a sum of frame steps; this keeps 30 steps of 1/60 s at 0.5 s.
constexpr double kTimeEpsilon = 1e-9;
}  // namespace

RoutineScheduler::~RoutineScheduler() {
  for (auto& entry : entries_)
    if (entry->handle) entry->handle.destroy();
}

RoutineHandle RoutineScheduler::start(Runtime& runtime, Component& owner, Routine routine) {
  // A refused routine stays owned by the parameter, whose destructor frees it before a line of its
  // body has run.
  if (!owner.alive() || !owner.node().activeInHierarchy()) {
    Log::error("Routine of " + owner.typeName() + " on \"" + owner.node().path() +
               "\" not started: the node is inactive");
    return {};
  }
  auto entry = std::make_unique<Entry>();
  entry->id = nextId_++;
  entry->owner = Ref<Component>(owner);
  entry->handle = routine.release();
  // The entry lives behind a unique_ptr, so this reference survives when the running routine
  // starts others and entries_ reallocates.
  Entry& started = *entry;
  entries_.push_back(std::move(entry));
  resume(runtime, started);
  return {started.id};
}

void RoutineScheduler::stop(RoutineHandle handle) {
  for (auto& entry : entries_)
    if (entry->id == handle.id) finish(*entry);
}

void RoutineScheduler::stopAll(const Component& owner) {
  // Compared by address, so routines of an owner already marked destroyed are found too.
  for (auto& entry : entries_)
    if (entry->owner.raw() == &owner) finish(*entry);
}

size_t RoutineScheduler::count() const {
  return std::count_if(entries_.begin(), entries_.end(), [](auto& e) { return !e->finished; });
}

bool RoutineScheduler::isDue(const Entry& entry, const Runtime& runtime) const {
  const WaitCondition& wait = entry.handle.promise().wait;
  switch (wait.kind) {
    case WaitCondition::Kind::Nothing: return true;
    case WaitCondition::Kind::Seconds: return runtime.time() + kTimeEpsilon >= wait.resumeAt;
    // A waitFrame made in frame 7 is due from frame 8 on.
    case WaitCondition::Kind::Frame: return runtime.frameCount() > wait.afterFrame;
    case WaitCondition::Kind::Until:
      return runtime.frameCount() > wait.afterFrame && wait.until && wait.until();
  }
  return true;
}

void RoutineScheduler::resumeDue(Runtime& runtime) {
  // Routines started during the walk land beyond this count; they have run to their first wait
  // already and are first checked in the next pass.
  const size_t count = entries_.size();
  for (size_t i = 0; i < count; ++i) {
    Entry& entry = *entries_[i];
    if (entry.finished) continue;
    Component* owner = entry.owner.get();
    if (!owner || !owner->node().activeInHierarchy()) {
      finish(entry);
      continue;
    }
    bool due = false;
    // Stays true when the predicate throws, which ends the routine instead of asking again next
    // frame.
    bool failed = true;
    runtime.safeCall(owner, "routine", [&] {
      due = isDue(entry, runtime);
      failed = false;
    });
    if (failed) finish(entry);
    else if (due) resume(runtime, entry);
  }
  compact();
}

void RoutineScheduler::resume(Runtime& runtime, Entry& entry) {
  entry.running = true;
  {
    // A routine started outside a frame still waits on its own player's clock.
    Runtime::CurrentScope scope(&runtime);
    entry.handle.resume();
  }
  entry.running = false;
  auto& promise = entry.handle.promise();
  if (promise.error) {
    std::exception_ptr error = std::exchange(promise.error, nullptr);
    runtime.safeCall(entry.owner.raw(), "routine", [&] { std::rethrow_exception(error); });
    finish(entry);
    return;
  }
  if (entry.handle.done() || !entry.owner) finish(entry);
}

void RoutineScheduler::finish(Entry& entry) {
  if (entry.finished) return;
  entry.finished = true;
  // A routine that stops itself is torn down once it has suspended.
  if (!entry.running && entry.handle) {
    entry.handle.destroy();
    entry.handle = {};
  }
}

void RoutineScheduler::compact() {
  for (auto& entry : entries_)
    if (entry->finished && !entry->running && entry->handle) {
      // A routine stopped while it was running was flagged without being freed, and finish returns
      // early on it afterwards, so its coroutine is freed here.
      entry->handle.destroy();
      entry->handle = {};
    }
  std::erase_if(entries_, [](auto& e) { return e->finished && !e->running; });
}

}  // namespace engine
