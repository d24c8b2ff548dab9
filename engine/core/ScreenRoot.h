#pragma once

#include "engine/core/Component.h"

namespace engine {

// A component that drives its node's rect from the screen while the node is a
// root: the rect covers the screen in units of 1 / scaleFactor() pixels. The
// UI's canvas is one; the rect transform knows only this much of it.
class ScreenRoot : public Component {
 public:
  virtual float scaleFactor() const = 0;

 protected:
  void attached() override;
};

}  // namespace engine
