#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <variant>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/Runtime.h"
#include "tween/Tween.h"

namespace engine {
class RectTransform;
}

namespace tween {

// Drives the tweens of one runtime, in the tween step of every frame. A tween
// first moves in the frame after the one it was made in; the tweens that
// completions start wait for the next frame in the same way.
//
// Tweens are kept by value in one array in the order they were made, each
// with a typed writer for its property (a float, Vec2 or Vec3 field written in
// place, a rect method, a punch, or a getter and setter the caller gave), so a
// frame walks the array and touches nothing but the tweens and their values.
// What is only needed at the start and the end (the target for kills, the
// completion) sits in a parallel array. Handles name a slot and its
// generation. A target tells the tweener when it is destroyed
// (Object::watchDestruction), and its tweens are killed there and then.
//
//   phase      a frame does
//   Waiting    reads the start value, becomes Running, then moves as below
//   Running    writes the eased value, or the end value and becomes Completed
//   Completed  nothing (the completion ran once, on the transition)
//   Killed     nothing; also entered when the target is destroyed
// Completed and killed tweens leave the array at the end of the next step.
class Tweener : public engine::FrameSystem {
 public:
  // How a tween reads and writes its value.
  enum class Property : uint8_t {
    Float,
    Vec2,
    Vec3,  // a field of the target, written in place
    LocalPosition,
    WorldRotation,  // a rect's derived values, through its methods
    PunchScale,     // a rect's scale, sprung out and back
    Custom,         // a getter and a setter
  };

  Tweener();
  ~Tweener() override;
  Tweener(const Tweener&) = delete;
  Tweener& operator=(const Tweener&) = delete;

  // The tweener of the runtime TARGET lives in (the current one for a target
  // outside any), made on first use: a tween runs on its target's clock, even
  // when made outside a frame with several players alive.
  static Tweener& of(const engine::Object& target);
  // The same without making one; nullptr when there is none (yet). Without a
  // target, the current runtime's.
  static Tweener* find(const engine::Object* target = nullptr);

  // A tween of the field VALUE of TARGET (a float, Vec2 or Vec3 as PROPERTY
  // says); for the rect properties VALUE is the rect. END is in the first one,
  // two or three of its coordinates.
  Tween add(const engine::Object& target, Property property, void* value, engine::Vec3 end,
            float duration, bool shortestAngles = false);
  Tween addPunchScale(engine::RectTransform& rect, engine::Vec3 punch, float duration, int vibrato,
                      float elasticity);
  template <class V>
  Tween addCustom(const engine::Object& owner, std::function<V()> get, std::function<void(V)> set,
                  V end, float duration);

  void onFrame(engine::Runtime& runtime) override;
  void onObjectsDestroyed(std::span<const engine::Object* const> objects) override;

  // Kill without completing; each returns how many tweens it stopped.
  int killTarget(const engine::Object& target);
  int killNode(const engine::Node& node);
  int killAll();

  int activeCount() const;

  // For handles: each does nothing for a slot that has moved on.
  bool isActive(uint32_t slot, uint32_t generation) const;
  void setEase(uint32_t slot, uint32_t generation, Ease ease);
  // OWNER (nullptr: the target) must still exist when the completion is due.
  void setCompletion(uint32_t slot, uint32_t generation, const engine::Object* owner,
                     std::function<void()> completion);
  void kill(uint32_t slot, uint32_t generation);

 private:
  enum class Phase : uint8_t { Waiting, Running, Completed, Killed };

  // What a frame reads, 48 bytes a tween.
  struct Record {
    union {
      void* value;                  // Float, Vec2, Vec3: the field
      engine::RectTransform* rect;  // the rect properties
      uint32_t custom;              // Custom: its entry in customs_
    };
    engine::Vec3 from;  // read when the tween starts
    engine::Vec3 to;    // the end value as given; the punch for PunchScale
    // While Waiting, the frame the tween was made in; then the tweener's clock
    // when it started.
    double time;
    float duration;
    Property property;
    Ease ease;
    Phase phase;
    bool shortestAngles;
  };
  // What only the start, the end, kills and the sweep need.
  struct Cold {
    const engine::Object* target;
    const engine::Node* node;  // the node the target is or belongs to
    std::function<void()> completion;
    engine::Ref<engine::Object> completionOwner;
    uint32_t slot;
    uint16_t legs;     // PunchScale
    float elasticity;  // PunchScale
  };
  struct Slot {
    uint32_t generation = 0;
    uint32_t index = kNoIndex;
  };
  template <class V>
  struct Access {
    std::function<V()> get;
    std::function<void(V)> set;
  };
  using CustomAccess =
      std::variant<std::monostate, Access<float>, Access<engine::Vec2>, Access<engine::Vec3>>;

  static constexpr uint32_t kNoIndex = UINT32_MAX;

  Tween push(const engine::Object& target, const Record& record, Cold cold = {});
  Record* recordOf(uint32_t slot, uint32_t generation);
  const Record* recordOf(uint32_t slot, uint32_t generation) const;
  static bool running(const Record& record) { return record.phase <= Phase::Running; }
  void killAt(size_t index);
  template <class Match>
  int killWhere(Match match);

  // Reads the start value; false when the tween was killed instead.
  bool begin(size_t index, double startTime);
  void write(size_t index, float share);
  void complete(size_t index);
  // Runs a getter or setter the caller gave; false (the tween killed and the
  // exception logged) when it threw.
  template <class Fn>
  bool callCustom(size_t index, Fn&& fn);
  engine::Vec3 readCustom(uint32_t custom);
  void writeCustom(uint32_t custom, engine::Vec3 value);
  void sweep();

  std::vector<Record> records_;
  std::vector<Cold> colds_;
  std::vector<Slot> slots_;
  std::vector<uint32_t> freeSlots_;
  std::vector<CustomAccess> customs_;
  std::vector<uint32_t> freeCustoms_;
  engine::Runtime* runtime_ = nullptr;
  double clock_ = 0;                      // the sum of the frame times this tweener has run
  std::shared_ptr<Tweener* const> self_;  // what handles hold on to, weakly
};

template <class V>
Tween Tweener::addCustom(const engine::Object& owner, std::function<V()> get,
                         std::function<void(V)> set, V end, float duration) {
  uint32_t custom;
  if (freeCustoms_.empty()) {
    custom = static_cast<uint32_t>(customs_.size());
    customs_.emplace_back();
  } else {
    custom = freeCustoms_.back();
    freeCustoms_.pop_back();
  }
  customs_[custom] = Access<V>{std::move(get), std::move(set)};
  engine::Vec3 to{};
  if constexpr (std::is_same_v<V, float>) to.x = end;
  else if constexpr (std::is_same_v<V, engine::Vec2>) to = {end.x, end.y, 0};
  else to = end;
  Record record{};
  record.custom = custom;
  record.to = to;
  record.duration = duration;
  record.property = Property::Custom;
  return push(owner, record);
}

}  // namespace tween
