/*
 * Drives a player frame by frame and carries nodes and components through their lives. A frame
 * advances the clock, then runs systems, starts, updates, routines and timers in a fixed order,
 * and closes with the queued destroys and a requested scene load before rendering. Changes to the
 * tree end in activateTree or deactivateTree, which call the hooks, while flags on the component
 * keep a hook from being repeated. Destruction goes in steps: objects are marked, then notified,
 * then moved to a graveyard that is emptied once the frame's app code is done. The tree version
 * tells cached lists when to rebuild.
 */
#include "engine/core/Runtime.h"

#include <algorithm>
#include <stdexcept>
#include <unordered_set>

#include "engine/core/Log.h"
#include "engine/core/RectTransform.h"
#include "engine/core/SceneManager.h"

namespace engine {

namespace {
// The runtimes alive in this process, oldest first, and the one current now:
// the one whose frame or scene load is running, otherwise the newest.
std::vector<Runtime*> g_live;
Runtime* g_current = nullptr;

// The children of a node as raw pointers, so hooks may add or move children
// while a walk is under way.
std::vector<Node*> childrenOf(const Node& node) {
  std::vector<Node*> result;
  result.reserve(node.childCount());
  for (const auto& child : node.children()) result.push_back(child.get());
  return result;
}

// The components of a node as handles, so hooks may add or remove components
// (their own, a sibling's) while a walk is under way.
std::vector<Ref<Component>> componentsOf(const Node& node) {
  std::vector<Ref<Component>> result;
  result.reserve(node.components().size());
  for (const auto& component : node.components()) result.emplace_back(component.get());
  return result;
}

// True for the length of a scope, false again however the scope is left.
class FlagScope {
 public:
  explicit FlagScope(bool& flag) : flag_(flag) { flag_ = true; }
  ~FlagScope() { flag_ = false; }
  FlagScope(const FlagScope&) = delete;
  FlagScope& operator=(const FlagScope&) = delete;

 private:
  bool& flag_;
};
}  // namespace

Runtime::CurrentScope::CurrentScope(Runtime* runtime) : previous_(g_current) {
  g_current = runtime;
}

Runtime::CurrentScope::~CurrentScope() {
  // The saved pointer is looked up, not dereferenced, since its runtime may have been deleted
  // inside the scope. A null one is not in the list either, so the newest live runtime then
  // becomes current.
  const bool previousLives = std::find(g_live.begin(), g_live.end(), previous_) != g_live.end();
  g_current = previousLives ? previous_ : (g_live.empty() ? nullptr : g_live.back());
}

Runtime::Runtime(int screenWidth, int screenHeight)
    : screenWidth_(screenWidth), screenHeight_(screenHeight) {
  g_live.push_back(this);
  g_current = this;
  Log::setMainThread();
}

Runtime::~Runtime() {
  {
    // Hooks called during the teardown still find this runtime as the current one.
    CurrentScope scope(this);
    // These queues hold raw pointers into trees that are torn down below, where the walk notifies
    // the same objects, so they are simply dropped.
    pendingNodeDestroys_.clear();
    pendingComponentDestroys_.clear();
    unloadScene();
    for (auto& root : persistent_) {
      markDestroyed(*root);
      notifyDestroyed(*root);
    }
    graveyard_.clear();
    componentGraveyard_.clear();
    persistent_.clear();
    systems_.clear();
    // Leaves the list before the scope closes, so that a scope whose previous runtime was this one
    // falls back to the newest of the others.
    std::erase(g_live, this);
  }
  if (g_current == this) g_current = g_live.empty() ? nullptr : g_live.back();
}

Runtime* Runtime::current() { return g_current; }

Runtime& Runtime::require() {
  if (!g_current) throw std::logic_error("no player is running");
  return *g_current;
}

void Runtime::setScreenSize(int width, int height) {
  screenWidth_ = width;
  screenHeight_ = height;
}

// ---- the frame ----

void Runtime::frame(double deltaTime, const std::vector<InputEvent>& input) {
  CurrentScope scope(this);
  {
    // Rendering lies outside this flag. While it is set, a direct loadSceneNow from app code keeps
    // the old nodes in the graveyard, because one of their hooks may be the caller.
    const FlagScope inFrame(inFrame_);
    // Advanced before any hook runs, so a component enabled by this frame's pointer events carries
    // the same number that runStarts gets as its limit, and waits for the next frame.
    ++frameCount_;
    deltaTime_ = deltaTime;
    time_ += deltaTime;
    input_.sample(input);
    runStage(FrameStage::PointerEvents);
    runStarts(frameCount_);
    runUpdates();
    runStage(FrameStage::Network);
    routines_.resumeDue(*this);
    timers_.fireDue(*this);
    runStage(FrameStage::Tweens);
    endOfFrame();
  }
  runStage(FrameStage::Render);
}

void Runtime::runStage(FrameStage stage) {
  // Walked by index, because onFrame can create another system and reallocate the vector. One
  // added for the same stage still runs in this pass.
  for (size_t i = 0; i < systems_.size(); ++i)
    if (systems_[i].stage == stage) systems_[i].system->onFrame(*this);
}

void Runtime::runStarts(uint64_t enabledBefore) {
  // Three buffers kept between frames, so a frame with nothing new allocates nothing.
  std::vector<Ref<Component>>& due = startsDue_;
  std::vector<Ref<Component>>& waiting = startsWaiting_;
  // The queue is empty after this swap, so whatever the start hooks enable collects there, apart
  // from the list being walked.
  due.swap(startQueue_);
  waiting.clear();
  for (auto& ref : due) {
    Component* component = ref.get();
    if (!component || component->started_) continue;
    // A component enabled in frame 5 fails the test while the limit is 5 and passes in frame 6.
    // One that is switched off keeps its place in the queue: startQueued_ stays set, so enable
    // would not queue it again if it were dropped here.
    if (!component->isActiveAndEnabled() || component->enabledFrame_ >= enabledBefore) {
      waiting.push_back(ref);
      continue;
    }
    // Set before the call, so a start that throws is not tried again and the component goes on to
    // update.
    component->started_ = true;
    component->startQueued_ = false;
    updatesStale_ = true;  // it updates from now on
    safeCall(component, "start", [component] { component->start(); });
  }
  due.clear();
  // Components enabled during these starts wait for the next frame, behind the rest.
  waiting.insert(waiting.end(), startQueue_.begin(), startQueue_.end());
  startQueue_.swap(waiting);
}

void Runtime::runUpdates() {
  // The list is fixed before the first update runs, so the loop asks again whether a component is
  // alive and enabled: an earlier update may have destroyed it or switched it off. One enabled
  // meanwhile joins at a later walk.
  if (updatesStale_ || updateListVersion_ != treeVersion_) collectUpdates();
  for (auto& ref : updateList_) {
    Component* component = ref.get();
    if (component && component->isActiveAndEnabled())
      safeCall(component, "update", [component] { component->update(); });
  }
}

// Walks depth first with an explicit stack instead of recursion. Children are pushed in reverse so
// that they come off in sibling order: a root A with children B and C gives the components of A,
// then B with its subtree, then C.
void Runtime::collectUpdates() {
  updateList_.clear();
  updatesStale_ = false;
  updateListVersion_ = treeVersion_;
  std::vector<Node*>& stack = walkStack_;
  stack.clear();
  // The roots (the scene's, then the persistent ones) reversed, so the first comes off first.
  for (auto it = persistent_.rbegin(); it != persistent_.rend(); ++it) stack.push_back(it->get());
  if (scene_)
    for (auto it = scene_->roots_.rbegin(); it != scene_->roots_.rend(); ++it)
      stack.push_back(it->get());
  while (!stack.empty()) {
    Node* node = stack.back();
    stack.pop_back();
    // Skipping the node here also leaves out its whole subtree, since its children are not pushed.
    if (!node->activeSelf() || !node->alive()) continue;
    for (const auto& component : node->components())
      if (component->enabled() && component->started_ && !component->hasTrait(Component::kNoUpdate))
        updateList_.push_back(Ref(component.get()));
    for (auto it = node->children().rbegin(); it != node->children().rend(); ++it)
      stack.push_back(it->get());
  }
}

void Runtime::requestSceneLoad(const std::string& name) {
  if (!pendingScene_.empty() && pendingScene_ != name) {
    Log::warning("Scene \"" + name + "\" is not loaded: \"" + pendingScene_ +
                 "\" was asked for first in this frame");
    return;
  }
  pendingScene_ = name;
}

void Runtime::endOfFrame() {
  processDestroys();
  if (!pendingScene_.empty()) {
    // Emptied before the load, so a scene requested by the new scene's own hooks is stored and
    // loaded at the end of the next frame.
    const std::string name = std::exchange(pendingScene_, std::string());
    {
      const FlagScope ending(endingFrame_);
      // Enabling appends to the queue and nothing takes from it during the load, so entries beyond
      // this count are those the load added.
      const size_t queuedBefore = startQueue_.size();
      if (loadSceneNow(name)) startLoadedScene(queuedBefore);
    }
    processDestroys();
  }
  // Held until now so that a hook, timer or routine that destroyed its own node could still return
  // into it.
  graveyard_.clear();
  componentGraveyard_.clear();
}

void Runtime::startLoadedScene(size_t queuedBefore) {
  // What was enabled before the load starts in the next frame, as usual; what
  // the load enabled starts now, so the frame's picture is the scene's first.
  std::vector<Ref<Component>> earlier(startQueue_.begin(), startQueue_.begin() + queuedBefore);
  startQueue_.erase(startQueue_.begin(), startQueue_.begin() + queuedBefore);
  // The limit is one higher than usual to let through what was enabled in this very frame: in
  // frame 5 the limit is 6, and 5 >= 6 is false.
  runStarts(frameCount_ + 1);
  // The start hooks may have queued more, so the earlier entries go back in front to keep the
  // order of enabling.
  startQueue_.insert(startQueue_.begin(), earlier.begin(), earlier.end());
}

// ---- systems ----

FrameSystem* Runtime::findSystem(std::type_index type) const {
  for (const auto& entry : systems_)
    if (entry.type == type) return entry.system.get();
  return nullptr;
}

void Runtime::addSystem(FrameStage stage, std::type_index type,
                        std::unique_ptr<FrameSystem> system) {
  systems_.push_back({stage, type, std::move(system)});
}

// ---- scenes ----

std::vector<Node*> Runtime::roots() const {
  std::vector<Node*> result;
  roots(result);
  return result;
}

void Runtime::roots(std::vector<Node*>& out) const {
  out.clear();
  if (scene_)
    for (const auto& root : scene_->roots_) out.push_back(root.get());
  for (const auto& root : persistent_) out.push_back(root.get());
}

// Replaces the scene at once. An unknown name is logged and leaves the current scene untouched,
// since the builder is looked up before anything is torn down.
bool Runtime::loadSceneNow(const std::string& name) {
  CurrentScope scope(this);
  const SceneManager::Builder* builder = SceneManager::builder(name);
  if (!builder) {
    const std::string current = scene_ ? scene_->name() : std::string();
    Log::error("Scene \"" + name + "\" cannot be loaded: there is no scene of that name" +
               (current.empty() ? std::string() : "; staying in \"" + current + "\""));
    return false;
  }
  // What was destroyed before the load goes first, while its memory is there.
  processDestroys();
  unloadScene();
  // With no app code running (between frames, or at the end of one), the old
  // scene goes before the new one is built, so the two never share the memory.
  if (!inFrame_ || endingFrame_) {
    graveyard_.clear();
    componentGraveyard_.clear();
  }
  treeChanged();
  auto scene = std::make_unique<Scene>(name);
  // What the builder throws is caught and logged and the load goes on, so a builder that stops
  // halfway leaves the nodes it had added as the new scene.
  safeCall(nullptr, "building scene " + name, [&] { (*builder)(*scene); });
  scene_ = std::move(scene);
  scene_->runtime_ = this;
  sceneLoadTime_ = time_;
  for (auto& root : scene_->roots_) setRuntime(*root, this);
  // A separate list, because applying a keep moves a root out of scene_->roots_ and would upset a
  // loop over it.
  std::vector<Node*> built;
  for (auto& root : scene_->roots_) built.push_back(root.get());
  for (Node* root : built) applyPendingKeeps(*root);
  // Includes the persistent roots, as a root of the new scene may just have moved there. For
  // components already awake and enabled, wake and enable return at once.
  for (Node* root : roots())
    if (root->isLive() && root->activeSelf() && root->alive()) activateTree(*root);
  return true;
}

void Runtime::unloadScene() {
  if (!scene_) return;
  treeChanged();
  for (auto& entry : systems_) entry.system->onSceneUnload(*this);
  // The roots leave the scene before any hook runs, all marked: a hook cannot
  // keep or destroy one again, and a root it adds to the going scene stays
  // asleep and goes with it.
  std::vector<std::unique_ptr<Node>> going;
  going.swap(scene_->roots_);
  scene_->runtime_ = nullptr;
  // Holding the depth above zero across the roots gathers their watched objects into one batch;
  // otherwise the systems would be told root by root.
  ++markingDepth_;
  for (auto& root : going) markDestroyed(*root);
  if (--markingDepth_ == 0) deliverDestroyed();
  for (auto& root : going) notifyDestroyed(*root);
  for (auto& root : scene_->roots_) markDestroyed(*root);
  for (auto* roots : {&going, &scene_->roots_})
    for (auto& root : *roots) graveyard_.push_back(std::move(root));
  scene_.reset();
}

void Runtime::keepAcrossLoads(Node& node) {
  // A node inside a tree keeps the whole tree it belongs to.
  Node* top = &node;
  while (top->parent()) top = top->parent();
  Node& root = *top;
  // A root that is not in the scene's list, such as one kept already, is left where it is, so
  // repeated calls do no harm.
  if (!scene_) return;
  auto& roots = scene_->roots_;
  auto it = std::find_if(roots.begin(), roots.end(), [&](auto& r) { return r.get() == &root; });
  if (it == roots.end()) return;
  treeChanged();
  persistent_.push_back(std::move(*it));
  roots.erase(it);
}

// ---- lifecycle ----

void Runtime::wake(Component& component) {
  if (component.awoken_ || !component.alive()) return;
  // Set before the hook, so an awake that leads back here does not run a second time.
  component.awoken_ = true;
  safeCall(&component, "awake", [&component] { component.awake(); });
}

void Runtime::enable(Component& component) {
  if (!component.enabled_ || component.enableNotified_ || !component.alive()) return;
  if (!component.node_->activeInHierarchy()) return;
  // Pairs the hooks: onEnable does not repeat until disable has cleared the flag, and onDisable
  // needs it set.
  component.enableNotified_ = true;
  // A component switched off and on before its start keeps its queue entry and its first
  // enabledFrame_; one that has started is not queued again.
  if (!component.started_ && !component.startQueued_) {
    component.startQueued_ = true;
    component.enabledFrame_ = frameCount_;
    startQueue_.push_back(Ref(&component));
  }
  safeCall(&component, "onEnable", [&component] { component.onEnable(); });
}

void Runtime::disable(Component& component) {
  if (!component.enableNotified_) return;
  component.enableNotified_ = false;
  safeCall(&component, "onDisable", [&component] { component.onDisable(); });
}

void Runtime::activateTree(Node& node) {
  for (const Ref<Component>& ref : componentsOf(node)) {
    // Asked again before each component, because an awake or onEnable may switch off or destroy
    // the node; the remaining components are then left alone.
    if (!node.activeInHierarchy() || !node.alive()) return;
    if (Component* component = ref.get()) {
      wake(*component);
      enable(*component);
    }
  }
  // The children are listed after the node's own hooks, so those the hooks added are included. The
  // parent test skips a child that a sibling's hook has moved elsewhere.
  for (Node* child : childrenOf(node))
    if (child->activeSelf() && child->parent() == &node && node.activeInHierarchy())
      activateTree(*child);
}

void Runtime::deactivateTree(Node& node) {
  for (const Ref<Component>& ref : componentsOf(node)) {
    Component* component = ref.get();
    if (!component) continue;  // destroyed: its own notice disables it
    // A disabled component's routines run while its node is active; not after.
    routines_.stopAll(*component);
    disable(*component);
  }
  // A child that is itself switched off is passed over, since its subtree was not active under
  // this node.
  for (Node* child : childrenOf(node))
    if (child->activeSelf() && child->parent() == &node) deactivateTree(*child);
}

void Runtime::nodeAttached(Node& node) {
  treeChanged();
  // The whole subtree gets its runtime before a hook can run, and pending keeps are settled before
  // activation.
  setRuntime(node, this);
  applyPendingKeeps(node);
  if (node.activeInHierarchy()) activateTree(node);
}

void Runtime::nodeDetached(Node& node, bool wasActive) {
  treeChanged();
  // The hooks run while the nodes still point to this runtime. The caller passes wasActive because
  // the node already hangs under its new parent and can no longer tell.
  if (wasActive) deactivateTree(node);
  setRuntime(node, nullptr);
}

bool Runtime::takePendingKeep(Node& node) {
  bool found = std::exchange(node.keepOnLoad_, false);
  // The recursive call stands left of the ||, so it runs even when a keep was already found, and
  // the flags are cleared throughout the subtree.
  for (const auto& child : node.children()) found = takePendingKeep(*child) || found;
  return found;
}

void Runtime::applyPendingKeeps(Node& subtree) {
  if (!takePendingKeep(subtree)) return;
  Node* root = &subtree;
  while (root->parent()) root = root->parent();
  keepAcrossLoads(*root);
}

void Runtime::nodeActivated(Node& node) {
  treeChanged();
  activateTree(node);
}

void Runtime::nodeDeactivated(Node& node) {
  treeChanged();
  deactivateTree(node);
}

void Runtime::componentAdded(Component& component) {
  treeChanged();
  if (!component.node_->activeInHierarchy()) return;
  wake(component);
  enable(component);
}

void Runtime::componentEnabledChanged(Component& component) {
  treeChanged();
  if (component.enabled_) {
    if (component.node_->activeInHierarchy()) enable(component);
  } else {
    disable(component);
  }
}

void Runtime::setRuntime(Node& node, Runtime* runtime) {
  node.runtime_ = runtime;
  for (const auto& child : node.children_) setRuntime(*child, runtime);
}

// ---- destruction ----

void Runtime::markDestroyed(Node& node) {
  treeChanged();
  // The counter lets a marking inside another one join its batch; the outermost call delivers.
  ++markingDepth_;
  markTreeDestroyed(node);
  if (--markingDepth_ == 0) deliverDestroyed();
}

void Runtime::markTreeDestroyed(Node& node) {
  node.markDestroyed();
  for (auto& component : node.components_) component->markDestroyed();
  for (auto& child : node.children_) markTreeDestroyed(*child);
}

void Runtime::objectDestroyed(const Object& object) {
  destroyedBatch_.push_back(&object);
  if (markingDepth_ == 0) deliverDestroyed();
}

void Runtime::deliverDestroyed() {
  if (delivering_) return;  // what a system destroys meanwhile goes out in the loop below
  delivering_ = true;
  while (!destroyedBatch_.empty()) {
    // The swap lets objects destroyed by the systems' own callbacks collect in the other vector;
    // the loop then sends them as a further batch until none are left.
    deliveredBatch_.swap(destroyedBatch_);
    std::sort(deliveredBatch_.begin(), deliveredBatch_.end());
    for (size_t i = 0; i < systems_.size(); ++i)
      systems_[i].system->onObjectsDestroyed(deliveredBatch_);
    deliveredBatch_.clear();
  }
  delivering_ = false;
}

// Every runtime hears of it: an object outside any (a template) may have been
// tweened from whichever was current.
void Object::reportDestroyed() const {
  for (Runtime* runtime : g_live) runtime->objectDestroyed(*this);
}

// Gives a component its last calls, once. Its routines and timers end first, then onDisable comes
// before onDestroy, and onDestroy is left out if the component was not woken.
void Runtime::notifyDestroyed(Component& component) {
  if (component.destroyNotified_) return;
  component.destroyNotified_ = true;
  routines_.stopAll(component);
  timers_.cancelAll(component);
  disable(component);
  if (component.awoken_) safeCall(&component, "onDestroy", [&component] { component.onDestroy(); });
}

void Runtime::notifyDestroyed(Node& node) {
  // Walked by index because a hook may add a component and move the vector's storage; the added
  // one is notified too.
  for (size_t i = 0; i < node.components_.size(); ++i) notifyDestroyed(*node.components_[i]);
  for (Node* child : childrenOf(node)) notifyDestroyed(*child);
}

// Handles test false from here on, while the hooks and the removal wait for processDestroys. A
// second call finds the node dead and returns, so it is not queued twice.
void Runtime::destroyLater(Node& node) {
  if (!node.alive()) return;
  markDestroyed(node);
  pendingNodeDestroys_.push_back(&node);
}

bool Runtime::isRectOf(Component& component) {
  if (&component != static_cast<Component*>(&component.node().rect())) return false;
  Log::error("A node's rect transform cannot be destroyed: " + component.node().path());
  return true;
}

std::unique_ptr<Component> Runtime::takeComponent(Component& component) {
  auto& owned = component.node_->components_;
  auto it =
      std::find_if(owned.begin(), owned.end(), [&](auto& c) { return c.get() == &component; });
  if (it == owned.end()) return nullptr;
  std::unique_ptr<Component> taken = std::move(*it);
  owned.erase(it);
  treeChanged();
  return taken;
}

void Runtime::destroyLater(Component& component) {
  if (!component.alive() || isRectOf(component)) return;
  treeChanged();
  component.markDestroyed();
  pendingComponentDestroys_.push_back(&component);
}

void Runtime::destroyNow(Component& component) {
  if (!component.alive() || isRectOf(component)) return;
  treeChanged();
  component.markDestroyed();
  notifyDestroyed(component);
  // Kept in the graveyard instead of freed, as the call may come from one of the component's own
  // hooks.
  if (auto taken = takeComponent(component)) componentGraveyard_.push_back(std::move(taken));
}

void Runtime::destroyDetached(Component& component) {
  if (!component.alive() || isRectOf(component)) return;
  component.markDestroyed();
  // Outside a running scene the component is freed right here, with no onDisable or onDestroy
  // call.
  std::erase_if(component.node_->components_, [&](auto& c) { return c.get() == &component; });
}

void Runtime::destroyDetached(Node& node) {
  if (!node.alive()) return;
  if (!node.parent_) {
    Log::error("\"" + node.name() +
               "\" is a root outside any running scene: it is not destroyed, whoever made it "
               "frees it");
    return;
  }
  std::erase_if(node.parent_->children_, [&](auto& child) { return child.get() == &node; });
}

void Runtime::destroyNow(Node& node) {
  if (!node.alive()) return;
  markDestroyed(node);
  notifyDestroyed(node);
  // Freed at the end of the frame, so a hook or routine of the node that is
  // running right now can finish safely.
  detach(node);
}

// Takes ownership of the node from whichever list holds it, its parent's children, the scene's
// roots or the persistent ones, and hands it to the graveyard with its subtree.
void Runtime::detach(Node& node) {
  treeChanged();
  auto take = [&](std::vector<std::unique_ptr<Node>>& owners) {
    auto it = std::find_if(owners.begin(), owners.end(), [&](auto& n) { return n.get() == &node; });
    if (it == owners.end()) return false;
    graveyard_.push_back(std::move(*it));
    owners.erase(it);
    return true;
  };
  if (node.parent_) {
    take(node.parent_->children_);
  } else if (!(scene_ && take(scene_->roots_))) {
    take(persistent_);
  }
}

void Runtime::processDestroys() {
  // Repeats because the hooks called below may queue further destroys, which then go in the same
  // call.
  while (!pendingNodeDestroys_.empty() || !pendingComponentDestroys_.empty()) {
    std::vector<Node*> nodes;
    nodes.swap(pendingNodeDestroys_);
    const std::unordered_set<Node*> batch(nodes.begin(), nodes.end());
    for (Node* node : nodes) {
      bool insideAnother = false;
      // A node below another one in the batch is skipped: if a panel and its button are both
      // queued, the panel's notice reaches the button, which then goes to the graveyard inside the
      // panel.
      for (Node* up = node->parent_; up && !insideAnother; up = up->parent_)
        insideAnother = batch.count(up) > 0;
      if (insideAnother) continue;
      notifyDestroyed(*node);
      detach(*node);
    }
    std::vector<Component*> components;
    components.swap(pendingComponentDestroys_);
    for (Component* component : components) {
      // The component's node may have been detached just above, but it is still in the graveyard,
      // so the pointer holds, and destroyNotified_ prevents a second onDestroy.
      notifyDestroyed(*component);
      if (auto taken = takeComponent(*component)) componentGraveyard_.push_back(std::move(taken));
    }
  }
}

}  // namespace engine
