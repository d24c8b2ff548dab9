/*
 * Forwards a component's routines, timers and enabled changes to the runtime of the node it sits
 * on. Starting something without a runtime is refused with an error line, while stopping,
 * cancelling and asking are silent there. The component itself is passed along as the owner, which
 * is what stopAllRoutines and cancelInvoke select by.
 */
#include "engine/core/Component.h"

#include "engine/core/Log.h"
#include "engine/core/RectTransform.h"
#include "engine/core/Runtime.h"

namespace engine {

// The traits must be copied because ComponentOf adds kNoUpdate only in its default constructor,
// which a copy does not run. The node and lifecycle flags keep their initial values.
Component::Component(const Component& other)
    : Object(other), enabled_(other.enabled_), traits_(other.traits_) {}

Component::~Component() = default;

RectTransform& Component::rect() const { return node_->rect(); }

const std::string& Component::name() const { return node_->name(); }

void Component::setEnabled(bool enabled) {
  // Setting the same value again stops here, so the runtime hears only of real changes.
  if (enabled_ == enabled) return;
  enabled_ = enabled;
  if (node_ && node_->runtime()) node_->runtime()->componentEnabledChanged(*this);
}

bool Component::isActiveAndEnabled() const {
  return alive() && enabled_ && node_ && node_->activeInHierarchy();
}

namespace {
// The component must already be on a node, since node() dereferences the pointer unchecked.
Runtime* runtimeOf(const Component& component, const char* what) {
  Runtime* runtime = component.node().runtime();
  if (!runtime)
    Log::error(std::string(what) + " of " + component.typeName() + " on \"" +
               component.node().path() + "\" refused: the node is not in a running scene");
  return runtime;
}
}  // namespace

RoutineHandle Component::startRoutine(Routine routine) {
  Runtime* runtime = runtimeOf(*this, "Routine");
  if (!runtime) return {};
  return runtime->routines().start(*runtime, *this, std::move(routine));
}

void Component::stopRoutine(RoutineHandle handle) {
  if (Runtime* runtime = node_->runtime()) runtime->routines().stop(handle);
}

void Component::stopAllRoutines() {
  if (Runtime* runtime = node_->runtime()) runtime->routines().stopAll(*this);
}

void Component::invoke(const std::string& name, double delay, std::function<void()> fn) {
  // Delays become absolute runtime times: at time 12, a delay of 0.5 is due at 12.5.
  if (Runtime* runtime = runtimeOf(*this, "Timer"))
    runtime->timers().invoke(*this, name, runtime->time() + delay, std::move(fn));
}

void Component::invokeRepeating(const std::string& name, double first, double interval,
                                std::function<void()> fn) {
  if (Runtime* runtime = runtimeOf(*this, "Timer"))
    runtime->timers().invokeRepeating(*this, name, runtime->time() + first, interval,
                                      std::move(fn));
}

void Component::cancelInvoke(const std::string& name) {
  if (Runtime* runtime = node_->runtime()) runtime->timers().cancel(*this, name);
}

void Component::cancelInvoke() {
  if (Runtime* runtime = node_->runtime()) runtime->timers().cancelAll(*this);
}

bool Component::isInvoking(const std::string& name) const {
  Runtime* runtime = node_->runtime();
  return runtime && runtime->timers().isPending(*this, name);
}

}  // namespace engine
