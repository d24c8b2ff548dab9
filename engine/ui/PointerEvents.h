#pragma once

#include "engine/core/Math.h"

namespace engine {

struct PointerEventData {
  Vec2 position;       // screen pixels, y up: a point of the pointer's path
  Vec2 pressPosition;  // where the current press began
  bool held = false;   // the pointer was down there (always, for a down event)
};

// Components that want pointer events implement these; an event goes to the
// nearest node, from the one hit upwards, that has a handler for it.
class PointerDownHandler {
 public:
  virtual ~PointerDownHandler() = default;
  virtual void onPointerDown(const PointerEventData& event) = 0;
};

class PointerUpHandler {
 public:
  virtual ~PointerUpHandler() = default;
  virtual void onPointerUp(const PointerEventData& event) = 0;
};

class PointerEnterHandler {
 public:
  virtual ~PointerEnterHandler() = default;
  virtual void onPointerEnter(const PointerEventData& event) = 0;
};

class PointerExitHandler {
 public:
  virtual ~PointerExitHandler() = default;
  virtual void onPointerExit(const PointerEventData& event) = 0;
};

class PointerClickHandler {
 public:
  virtual ~PointerClickHandler() = default;
  virtual void onPointerClick(const PointerEventData& event) = 0;
};

}  // namespace engine
