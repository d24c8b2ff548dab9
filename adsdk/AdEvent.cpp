/*
 * Writes the log line for a listener that threw, labelled with its owner's type, or "a listener"
 * without an owner.
 */
#include "adsdk/AdEvent.h"

#include <typeinfo>

#include "engine/core/Log.h"
#include "engine/core/TypeName.h"

namespace adsdk::detail {

void logListenerFailure(const engine::Object* owner, const std::string& what) {
  const std::string type = owner ? engine::shortTypeName(typeid(*owner)) : "a listener";
  engine::Log::exception(what, type + ".adEvent");
}

}  // namespace adsdk::detail
