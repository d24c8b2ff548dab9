/*
 * Runs tweens held in two parallel arrays, records_ for the fields used each frame and colds_ for
 * the rest, where one index names the same tween in both. Handles reach a tween through slots_,
 * which maps a slot to its current index and carries a generation that changes when the slot is
 * freed. A new tween waits for a later frame, when begin reads its start; onFrame then writes
 * values until complete writes the end and runs the completion. Kills only mark a record; sweep,
 * at the end of onFrame, removes the ended ones and updates the slots.
 */
#include "tween/Tweener.h"

#include <algorithm>
#include <cmath>
#include <exception>

#include "engine/core/Component.h"
#include "engine/core/Node.h"
#include "engine/core/RectTransform.h"
#include "tween/Punch.h"

namespace tween {

using engine::Vec2;
using engine::Vec3;

namespace {

// Frame times summed in floating point land a hair either side of a duration
// that is a whole number of frames; this keeps the completion in that frame.
constexpr double kTimeTolerance = 1e-6;

const engine::Node* nodeOf(const engine::Object& target) {
  if (auto* node = dynamic_cast<const engine::Node*>(&target)) return node;
  if (auto* component = dynamic_cast<const engine::Component*>(&target)) return &component->node();
  return nullptr;
}

// The angle that END becomes when reached from START by the shorter way.
float shortestTurn(float start, float end) {
  // From 350 to 10 the difference of -340 wraps to 20, so the result is 370 and the value turns
  // forward by 20 degrees instead of back by 340.
  float delta = engine::wrapDegrees(end - start);
  if (delta > 180) delta -= 360;
  return start + delta;
}
Vec3 shortestTurn(Vec3 start, Vec3 end) {
  return {shortestTurn(start.x, end.x), shortestTurn(start.y, end.y), shortestTurn(start.z, end.z)};
}

}  // namespace

// Handles keep weak pointers to this cell, so they turn inactive when it goes with the tweener.
Tweener::Tweener() : self_(std::make_shared<Tweener* const>(this)) {}

Tweener::~Tweener() = default;

namespace {
// A null target, a component not attached to a node and an object of any other kind fall back to
// the current runtime. The attachment is tested before node() is called.
engine::Runtime* runtimeOf(const engine::Object* target) {
  if (const auto* node = dynamic_cast<const engine::Node*>(target))
    return engine::Runtime::of(*node);
  if (const auto* component = dynamic_cast<const engine::Component*>(target);
      component && component->attachedToNode())
    return engine::Runtime::of(component->node());
  return engine::Runtime::current();
}
}  // namespace

Tweener& Tweener::of(const engine::Object& target) {
  engine::Runtime* runtime = runtimeOf(&target);
  if (!runtime) runtime = &engine::Runtime::require();  // throws: no player
  Tweener& tweener = runtime->system<Tweener>(engine::FrameStage::Tweens);
  // push needs the runtime for the frame count, so it is stored before the tweener is handed out.
  tweener.runtime_ = runtime;
  return tweener;
}

Tweener* Tweener::find(const engine::Object* target) {
  engine::Runtime* runtime = runtimeOf(target);
  return runtime ? runtime->findSystem<Tweener>() : nullptr;
}

// ---- making tweens ----

Tween Tweener::add(const engine::Object& target, Property property, void* value, Vec3 end,
                   float duration, bool shortestAngles) {
  Record record{};
  // Frames write through this raw pointer without checking it, so it must stay valid for as long
  // as the tween runs.
  record.value = value;
  record.to = end;
  record.duration = duration;
  record.property = property;
  record.shortestAngles = shortestAngles;
  return push(target, record);
}

Tween Tweener::addPunchScale(engine::RectTransform& rect, Vec3 punch, float duration, int vibrato,
                             float elasticity) {
  Record record{};
  record.rect = &rect;
  // For a punch this field holds the offset, not an end value, which is why complete writes the
  // start back.
  record.to = punch;
  record.duration = duration;
  record.property = Property::PunchScale;
  Cold cold{};
  // legCount returns 2 to kMaxLegs, so this check is what keeps the conversion to 16 bits from
  // losing anything.
  static_assert(Punch::kMaxLegs <= UINT16_MAX);
  cold.legs = static_cast<uint16_t>(Punch::legCount(vibrato, duration));
  cold.elasticity = elasticity;
  return push(rect, record, std::move(cold));
}

Tween Tweener::push(const engine::Object& target, const Record& made, Cold cold) {
  uint32_t slot;
  if (freeSlots_.empty()) {
    slot = static_cast<uint32_t>(slots_.size());
    slots_.emplace_back();
  } else {
    // A reused slot keeps the generation that sweep raised, so handles to its former tween do not
    // match the new one.
    slot = freeSlots_.back();
    freeSlots_.pop_back();
  }
  Record& record = records_.emplace_back(made);
  // A negative duration becomes 0, and so does one that is not a number, since max returns its
  // first argument when the comparison is false.
  record.duration = std::max(0.0f, record.duration);
  record.ease = defaultEase();
  record.phase = Phase::Waiting;
  // While a tween waits, this field holds the frame number it was made in, for onFrame to compare;
  // begin replaces it with a clock time.
  record.time = static_cast<double>(runtime_ ? runtime_->frameCount() : 0);
  cold.target = &target;
  cold.node = nodeOf(target);
  cold.slot = slot;
  colds_.push_back(std::move(cold));
  // The record and its cold part have both been appended by now, so the last index is right for
  // either array.
  slots_[slot].index = static_cast<uint32_t>(records_.size() - 1);
  target.watchDestruction();
  return Tween(self_, slot, slots_[slot].generation);
}

// ---- the frame ----

void Tweener::onFrame(engine::Runtime& runtime) {
  const double frame = static_cast<double>(runtime.frameCount());
  // Tweens that begin in this frame count from the clock before it advanced, so their first step
  // covers the whole frame: with the clock at 10 and a frame of 0.02, elapsed is 0.02, not 0.
  const double startTime = clock_;
  clock_ += runtime.deltaTime();
  // Completions may add tweens (which wait for the next frame) or kill any, but
  // never move one: the array is only swept below.
  const size_t count = records_.size();
  bool anyEnded = false;
  for (size_t i = 0; i < count; ++i) {
    if (records_[i].phase != Phase::Running) {
      const Record& record = records_[i];
      // A tween killed since the last sweep, by a handle or with its target, only needs to be
      // reported for sweeping.
      if (record.phase != Phase::Waiting) {
        anyEnded = true;
        continue;
      }
      if (record.time == frame) continue;  // made in this frame
      // This fails only when a custom getter threw, and callCustom has then already killed the
      // tween.
      if (!begin(i, startTime)) {
        anyEnded = true;
        continue;
      }
    }
    // begin() may have run a getter, which may have added tweens: look again.
    Record& started = records_[i];
    const double elapsed = clock_ - started.time;
    // A duration of 0 ends here on the first step, before the division below. One of 0.5 also ends
    // at an elapsed 0.4999999.
    if (elapsed + kTimeTolerance >= started.duration) {
      complete(i);
      anyEnded = true;
      continue;
    }
    const float share = static_cast<float>(elapsed / started.duration);
    // The common fields in line; the rest, and angles turned the short way, below.
    if (started.property == Property::Vec2) {
      *static_cast<Vec2*>(started.value) =
          engine::lerp(started.from.xy(), started.to.xy(), evaluate(started.ease, share));
    } else if (started.property == Property::Vec3 && !started.shortestAngles) {
      *static_cast<Vec3*>(started.value) =
          engine::lerp(started.from, started.to, evaluate(started.ease, share));
    } else {
      // If a custom setter throws in here, the tween is marked killed and the next frame's pass
      // finds it and has it swept.
      write(i, share);
    }
  }
  // Removal waits until the loop is over because the loop, and the calls it makes, refer to tweens
  // by index.
  if (anyEnded) sweep();
}

bool Tweener::begin(size_t index, double startTime) {
  Record& record = records_[index];
  record.time = startTime;
  record.phase = Phase::Running;
  switch (record.property) {
    // Start values of every kind are held in a Vec3; a float uses x alone and the other parts stay
    // 0.
    case Property::Float: record.from = {*static_cast<float*>(record.value), 0, 0}; break;
    case Property::Vec2: {
      const Vec2 v = *static_cast<Vec2*>(record.value);
      record.from = {v.x, v.y, 0};
      break;
    }
    case Property::Vec3: record.from = *static_cast<Vec3*>(record.value); break;
    case Property::LocalPosition: record.from = record.rect->localPosition(); break;
    case Property::WorldRotation: record.from = record.rect->worldEulerAngles(); break;
    case Property::PunchScale: record.from = record.rect->localScale; break;
    case Property::Custom: {
      Vec3 from;
      const uint32_t custom = record.custom;
      // The getter may add tweens and so reallocate records_, which would leave the reference
      // above dangling. The custom index is therefore copied first, and the record is looked up
      // again to store the result.
      if (!callCustom(index, [&] { from = readCustom(custom); })) return false;
      records_[index].from = from;
      break;
    }
  }
  return true;
}

void Tweener::write(size_t index, float share) {
  Record& record = records_[index];
  const float eased = evaluate(record.ease, share);
  switch (record.property) {
    case Property::Float:
      *static_cast<float*>(record.value) = engine::lerp(record.from.x, record.to.x, eased);
      return;
    case Property::Vec2:
      *static_cast<Vec2*>(record.value) = engine::lerp(record.from.xy(), record.to.xy(), eased);
      return;
    case Property::Vec3: {
      // This depends only on the fixed start and end, so each frame arrives at the same turned
      // end.
      const Vec3 to = record.shortestAngles ? shortestTurn(record.from, record.to) : record.to;
      *static_cast<Vec3*>(record.value) = engine::lerp(record.from, to, eased);
      return;
    }
    case Property::LocalPosition:
      record.rect->setLocalPosition(engine::lerp(record.from, record.to, eased));
      return;
    case Property::WorldRotation: {
      const Vec3 to = record.shortestAngles ? shortestTurn(record.from, record.to) : record.to;
      record.rect->setWorldEulerAngles(engine::lerp(record.from, to, eased));
      return;
    }
    case Property::PunchScale: {
      // Each leg eases out-quad; the tween's own ease is not used.
      const Cold& cold = colds_[index];
      record.rect->localScale =
          Punch::at(record.from, record.to, cold.legs, cold.elasticity, share);
      return;
    }
    case Property::Custom: {
      // The value and the custom index are copied out before the call, as the setter may add
      // tweens and move the record.
      const Vec3 value = engine::lerp(record.from, record.to, eased);
      const uint32_t custom = record.custom;
      callCustom(index, [&] { writeCustom(custom, value); });
      return;
    }
  }
}

// Writes the end value, marks the tween completed and only then runs the completion, so the
// callback sees the final value and an inactive tween, and can start the next one.
void Tweener::complete(size_t index) {
  Record& record = records_[index];
  // The end as given: angles turned the short way still end on the value asked for.
  bool written = true;
  switch (record.property) {
    case Property::Float: *static_cast<float*>(record.value) = record.to.x; break;
    case Property::Vec2: *static_cast<Vec2*>(record.value) = record.to.xy(); break;
    case Property::Vec3: *static_cast<Vec3*>(record.value) = record.to; break;
    case Property::LocalPosition: record.rect->setLocalPosition(record.to); break;
    case Property::WorldRotation: record.rect->setWorldEulerAngles(record.to); break;
    case Property::PunchScale: record.rect->localScale = record.from; break;
    case Property::Custom: {
      const uint32_t custom = record.custom;
      const Vec3 end = record.to;
      written = callCustom(index, [&] { writeCustom(custom, end); });
      break;
    }
  }
  // The setter threw, and callCustom has killed the tween and dropped its completion, so the phase
  // must stay Killed.
  if (!written) return;
  records_[index].phase = Phase::Completed;
  Cold& cold = colds_[index];
  // Moving the callback into a local lets it add tweens, and so reallocate colds_, without
  // destroying the function while it runs.
  std::function<void()> completion = std::exchange(cold.completion, nullptr);
  if (!completion || !cold.completionOwner) return;
  // The completion may add tweens, which can move colds_: keep the owner here.
  const engine::Object* owner = cold.completionOwner.get();
  engine::safeCall(owner, "tween completion", completion);
}

// Runs a custom getter or setter and returns false if it threw, with the tween killed. Callers
// must look records up again by index afterwards, whatever the result.
template <class Fn>
bool Tweener::callCustom(size_t index, Fn&& fn) {
  try {
    fn();
    return true;
  } catch (...) {
    // A getter or setter threw: log it the engine's way and drop this tween only.
    const std::exception_ptr error = std::current_exception();
    const engine::Object* target = colds_[index].target;
    killAt(index);
    // A target that is not a component, such as a node, is passed on as null. Rethrowing inside
    // safeCall gives it the original exception to handle.
    engine::safeCall(dynamic_cast<const engine::Component*>(target), "tween setter",
                     [&error] { std::rethrow_exception(error); });
    return false;
  }
}

// Widens the value to a Vec3 with the unused parts 0. The last branch covers an entry that sweep
// has emptied.
Vec3 Tweener::readCustom(uint32_t custom) {
  return std::visit(
      [](auto& access) -> Vec3 {
        using A = std::decay_t<decltype(access)>;
        if constexpr (std::is_same_v<A, Access<float>>) return {access.get(), 0, 0};
        else if constexpr (std::is_same_v<A, Access<Vec2>>) {
          const Vec2 v = access.get();
          return {v.x, v.y, 0};
        } else if constexpr (std::is_same_v<A, Access<Vec3>>) return access.get();
        else return {};
      },
      customs_[custom]);
}

// The reverse of readCustom: passes on only the parts the property has, and does nothing for an
// emptied entry.
void Tweener::writeCustom(uint32_t custom, Vec3 value) {
  std::visit(
      [value](auto& access) {
        using A = std::decay_t<decltype(access)>;
        if constexpr (std::is_same_v<A, Access<float>>) access.set(value.x);
        else if constexpr (std::is_same_v<A, Access<Vec2>>) access.set(value.xy());
        else if constexpr (std::is_same_v<A, Access<Vec3>>) access.set(value);
      },
      customs_[custom]);
}

// Drops the tweens that ended, keeping the order of the rest.
void Tweener::sweep() {
  // Kept tweens slide down over ended ones: with A, an ended B and C, C moves from index 2 to 1
  // and its slot is set to 1. The loop covers the whole array, so tweens added by this frame's
  // completions are kept in step too.
  size_t kept = 0;
  for (size_t i = 0; i < records_.size(); ++i) {
    Record& record = records_[i];
    if (!running(record)) {
      const uint32_t slotIndex = colds_[i].slot;
      Slot& slot = slots_[slotIndex];
      slot.index = kNoIndex;
      // From here on, old handles to this slot fail the generation test in recordOf.
      ++slot.generation;
      freeSlots_.push_back(slotIndex);
      if (record.property == Property::Custom) {
        // Emptying the entry destroys the getter and setter now, with whatever they captured,
        // instead of when the entry is reused.
        customs_[record.custom] = std::monostate{};
        freeCustoms_.push_back(record.custom);
      }
      continue;
    }
    // Without this test an entry that has not shifted would be moved onto itself, which could lose
    // its callback.
    if (kept != i) {
      records_[kept] = record;
      colds_[kept] = std::move(colds_[i]);
      slots_[colds_[kept].slot].index = static_cast<uint32_t>(kept);
    }
    ++kept;
  }
  records_.resize(kept);
  colds_.resize(kept);
}

// ---- kills ----

void Tweener::killAt(size_t index) {
  // Only marks the record, so indexes stay valid and a kill may come from inside a callback while
  // onFrame is looping. The slot is freed at the next sweep.
  records_[index].phase = Phase::Killed;
  colds_[index].completion = nullptr;
}

// Kills the running tweens whose cold part matches and returns how many there were; those already
// ended are not counted again.
template <class Match>
int Tweener::killWhere(Match match) {
  int killed = 0;
  for (size_t i = 0; i < records_.size(); ++i)
    if (running(records_[i]) && match(colds_[i])) {
      killAt(i);
      ++killed;
    }
  return killed;
}

void Tweener::onObjectsDestroyed(std::span<const engine::Object* const> objects) {
  killWhere([&](const Cold& cold) {
    // The search needs the span sorted by address. Targets are compared as pointers and not
    // dereferenced, so it does not matter how far their destruction has gone.
    return std::binary_search(objects.begin(), objects.end(), cold.target);
  });
}

int Tweener::killTarget(const engine::Object& target) {
  return killWhere([&](const Cold& cold) { return cold.target == &target; });
}

int Tweener::killNode(const engine::Node& node) {
  // nodeOf stored a component's node as well as a node itself, so this also ends tweens whose
  // target is a component of the node.
  return killWhere([&](const Cold& cold) { return cold.node == &node; });
}

int Tweener::killAll() {
  return killWhere([](const Cold&) { return true; });
}

int Tweener::activeCount() const {
  return static_cast<int>(std::count_if(records_.begin(), records_.end(), running));
}

// ---- handles ----

Tweener::Record* Tweener::recordOf(uint32_t slot, uint32_t generation) {
  // The pointer returned leads into records_, so it holds only until a tween is added or swept.
  if (slot >= slots_.size() || slots_[slot].generation != generation) return nullptr;
  const uint32_t index = slots_[slot].index;
  return index == kNoIndex ? nullptr : &records_[index];
}

const Tweener::Record* Tweener::recordOf(uint32_t slot, uint32_t generation) const {
  return const_cast<Tweener*>(this)->recordOf(slot, generation);
}

bool Tweener::isActive(uint32_t slot, uint32_t generation) const {
  const Record* record = recordOf(slot, generation);
  return record && running(*record);
}

void Tweener::setEase(uint32_t slot, uint32_t generation, Ease ease) {
  // A change midway applies from the next write at the same share of the duration, so the value
  // can jump to the new curve.
  if (Record* record = recordOf(slot, generation)) record->ease = ease;
}

void Tweener::setCompletion(uint32_t slot, uint32_t generation, const engine::Object* owner,
                            std::function<void()> completion) {
  Record* record = recordOf(slot, generation);
  // An ended tween can still be found until it is swept; storing a callback on it would be
  // pointless, as it would never run.
  if (!record || !running(*record)) return;
  Cold& cold = colds_[slots_[slot].index];
  cold.completionOwner =
      engine::Ref<engine::Object>(const_cast<engine::Object*>(owner ? owner : cold.target));
  cold.completion = std::move(completion);
}

void Tweener::kill(uint32_t slot, uint32_t generation) {
  Record* record = recordOf(slot, generation);
  // A second kill, or one from the tween's own completion, finds it no longer running and does
  // nothing.
  if (record && running(*record)) killAt(slots_[slot].index);
}

}  // namespace tween
