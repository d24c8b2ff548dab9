/*
 * Builds the trace for an exception caught in app code by testing at run time whether the owner is
 * a component or a node; a null owner leaves just the hook.
 */
#include "engine/core/SafeCall.h"

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Log.h"

namespace engine {

void logCallbackException(const Object* owner, std::string_view hook, std::string_view what) {
  std::string trace;
  const Node* node = nullptr;
  if (auto* component = dynamic_cast<const Component*>(owner)) {
    trace = component->typeName() + ".";
    // A component that has no node yet adds no path, so node() is asked for only after this check.
    if (component->attachedToNode()) node = &component->node();
  } else if (auto* asNode = dynamic_cast<const Node*>(owner)) {
    node = asNode;
  }
  trace += hook;
  if (node) trace += " at " + node->path();
  Log::exception(what, trace);
}

}  // namespace engine
