/*
 * Makes the node's rect transform point back at this component on attachment.
 */
#include "engine/core/ScreenRoot.h"

#include "engine/core/RectTransform.h"

namespace engine {

void ScreenRoot::attached() { rect().screenRoot_ = this; }

}  // namespace engine
