#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include "engine/core/Input.h"
#include "engine/core/Node.h"
#include "engine/core/RoutineScheduler.h"
#include "engine/core/SafeCall.h"
#include "engine/core/Scene.h"
#include "engine/core/TimerScheduler.h"

namespace engine {

class Runtime;

// The frame steps that belong to other modules (pointer events, network,
// tweens, rendering) plug in here, so the core loop stays free of them.
enum class FrameStage { PointerEvents, Network, Tweens, Render };

class FrameSystem {
 public:
  virtual ~FrameSystem() = default;
  virtual void onFrame(Runtime& runtime) = 0;
  // The scene is about to be replaced.
  virtual void onSceneUnload(Runtime&) {}
  // Objects that asked for it (Object::watchDestruction) were destroyed just
  // now, sorted by address. They may be gone already: compare, never use them.
  virtual void onObjectsDestroyed(std::span<const Object* const>) {}
};

// The world of a running player: the scene, the persistent roots, the clock,
// the input and the queues of the lifecycle. One is current at a time.
class Runtime {
 public:
  Runtime(int screenWidth, int screenHeight);
  ~Runtime();
  Runtime(const Runtime&) = delete;
  Runtime& operator=(const Runtime&) = delete;

  // The runtime whose frame or scene load is running; otherwise the newest one
  // alive. Several may live in one process (tests): each frame and load makes
  // its own current for its length and puts the previous one back.
  static Runtime* current();
  // The runtime NODE lives in, or the current one for a node outside any.
  static Runtime* of(const Node& node) { return node.runtime() ? node.runtime() : current(); }
  // The current runtime, or an exception when no player is running.
  static Runtime& require();

  // Makes a runtime current for the scope's life, then puts the previous one
  // back, or the newest live one when the previous has gone meanwhile.
  class CurrentScope {
   public:
    explicit CurrentScope(Runtime* runtime);
    ~CurrentScope();
    CurrentScope(const CurrentScope&) = delete;
    CurrentScope& operator=(const CurrentScope&) = delete;

   private:
    Runtime* previous_;
  };

  // One whole frame, in the engine's fixed order.
  void frame(double deltaTime, const std::vector<InputEvent>& input);

  // Scenes.
  bool loadSceneNow(const std::string& name);
  // Loads NAME at the end of this frame (or the next one, between frames). The
  // first load asked for stands; a different one asked for later in the same
  // frame is dropped with a warning.
  void requestSceneLoad(const std::string& name);
  Scene* scene() const { return scene_.get(); }
  // Keeps the root NODE belongs to (NODE itself when it is a root) across loads.
  void keepAcrossLoads(Node& node);
  // The scene's roots, then the persistent roots.
  std::vector<Node*> roots() const;
  // The same into OUT, which keeps its room: for a caller each frame.
  void roots(std::vector<Node*>& out) const;

  // Lifecycle, called by nodes and components.
  void nodeAttached(Node& node);
  // NODE was moved under a parent outside the running world.
  void nodeDetached(Node& node, bool wasActive);
  void nodeActivated(Node& node);
  void nodeDeactivated(Node& node);
  void componentAdded(Component& component);
  void componentEnabledChanged(Component& component);
  void destroyLater(Node& node);
  void destroyLater(Component& component);
  void destroyNow(Node& node);
  void destroyNow(Component& component);
  // A component or child node of a tree outside any running scene: removed and
  // freed at once. A root there belongs to whoever made it: refused with an error line.
  static void destroyDetached(Component& component);
  static void destroyDetached(Node& node);

  // Runs fn, catching and logging whatever it throws as an exception line
  // whose trace names the component type and hook (see SafeCall.h).
  template <class Fn>
  bool safeCall(const Component* owner, std::string_view hook, Fn&& fn) {
    return engine::safeCall(owner, hook, std::forward<Fn>(fn));
  }

  RoutineScheduler& routines() { return routines_; }
  TimerScheduler& timers() { return timers_; }

  // Frame systems, one per type, created on first use.
  template <class T>
  T& system(FrameStage stage) {
    if (FrameSystem* found = findSystem(typeid(T))) return static_cast<T&>(*found);
    auto created = std::make_unique<T>();
    T& ref = *created;
    addSystem(stage, typeid(T), std::move(created));
    return ref;
  }
  template <class T>
  T* findSystem() const {
    return static_cast<T*>(findSystem(typeid(T)));
  }
  void addSystem(FrameStage stage, std::type_index type, std::unique_ptr<FrameSystem> system);

  // Clock and input.
  double deltaTime() const { return deltaTime_; }
  double time() const { return time_; }
  double sceneLoadTime() const { return sceneLoadTime_; }
  uint64_t frameCount() const { return frameCount_; }
  const InputState& input() const { return input_; }
  // This frame's Escape (Android back) was taken by a layer over the app (an
  // advert on screen): the app's code sees no press and no release.
  void takeEscape() { input_.escapePressed = input_.escapeReleased = false; }
  int screenWidth() const { return screenWidth_; }
  int screenHeight() const { return screenHeight_; }
  void setScreenSize(int width, int height);

  // A watched object was destroyed (see Object::watchDestruction).
  void objectDestroyed(const Object& object);

  // Moves on with every change to the tree's shape that a cache of it must
  // see: nodes added, moved, reordered, activated, deactivated or destroyed,
  // components added, enabled, disabled or destroyed, scenes loaded. Values of
  // rects and other components are not counted: a cache compares those itself.
  uint64_t treeVersion() const { return treeVersion_; }
  void treeChanged() { ++treeVersion_; }

  bool quitRequested() const { return quitRequested_; }
  void requestQuit() { quitRequested_ = true; }
  // The host took the request (a page, which cannot close, starts again instead).
  void clearQuitRequest() { quitRequested_ = false; }
  bool inFrame() const { return inFrame_; }

 private:
  struct SystemEntry {
    FrameStage stage;
    std::type_index type;
    std::unique_ptr<FrameSystem> system;
  };

  FrameSystem* findSystem(std::type_index type) const;
  void runStage(FrameStage stage);
  // Starts the queued components enabled before frame ENABLEDBEFORE.
  void runStarts(uint64_t enabledBefore);
  void startLoadedScene(size_t queuedBefore);
  void runUpdates();
  // The components to update, in tree order: walked again only when the
  // tree's shape moved on or a component started since the last walk.
  void collectUpdates();
  void endOfFrame();
  void processDestroys();
  void unloadScene();

  void wake(Component& component);
  void enable(Component& component);
  void disable(Component& component);
  void activateTree(Node& node);
  void deactivateTree(Node& node);
  void markDestroyed(Node& node);
  void markTreeDestroyed(Node& node);
  void deliverDestroyed();
  void notifyDestroyed(Node& node);
  void notifyDestroyed(Component& component);
  void detach(Node& node);
  // True (with an error line) for a node's rect transform, which cannot be destroyed.
  static bool isRectOf(Component& component);
  std::unique_ptr<Component> takeComponent(Component& component);
  void setRuntime(Node& node, Runtime* runtime);
  void applyPendingKeeps(Node& subtree);
  static bool takePendingKeep(Node& node);

  std::unique_ptr<Scene> scene_;
  std::vector<std::unique_ptr<Node>> persistent_;
  std::vector<SystemEntry> systems_;
  std::vector<Ref<Component>> startQueue_;
  std::vector<Ref<Component>> startsDue_;
  std::vector<Ref<Component>> startsWaiting_;
  std::vector<Node*> pendingNodeDestroys_;
  std::vector<Component*> pendingComponentDestroys_;
  std::vector<std::unique_ptr<Node>> graveyard_;
  std::vector<std::unique_ptr<Component>> componentGraveyard_;
  std::vector<Ref<Component>> updateList_;
  uint64_t updateListVersion_ = 0;
  bool updatesStale_ = true;
  std::vector<Node*> walkStack_;
  // Watched objects destroyed while a subtree is being marked, told to the
  // systems at once when the marking ends.
  std::vector<const Object*> destroyedBatch_;
  std::vector<const Object*> deliveredBatch_;
  int markingDepth_ = 0;
  bool delivering_ = false;
  std::string pendingScene_;
  RoutineScheduler routines_;
  TimerScheduler timers_;
  InputState input_;
  double deltaTime_ = 0;
  double time_ = 0;
  double sceneLoadTime_ = 0;
  uint64_t frameCount_ = 0;
  uint64_t treeVersion_ = 0;
  int screenWidth_;
  int screenHeight_;
  bool quitRequested_ = false;
  bool inFrame_ = false;
  bool endingFrame_ = false;  // loading the scene requested during the frame
};

// The first component of type T on an active node of the scene (then of the
// persistent roots), in tree order; nullptr when there is none. With
// INCLUDEINACTIVE, nodes that are switched off count too (a page not shown yet).
template <class T>
T* findObjectOfType(bool includeInactive = false) {
  Runtime* runtime = Runtime::current();
  if (!runtime) return nullptr;
  for (Node* root : runtime->roots())
    if (root->alive())
      if (T* found = root->getComponentInChildren<T>(includeInactive)) return found;
  return nullptr;
}

template <class T>
std::vector<T*> findObjectsOfType() {
  std::vector<T*> found;
  if (Runtime* runtime = Runtime::current())
    for (Node* root : runtime->roots())
      if (root->alive())
        for (T* component : root->getComponentsInChildren<T>()) found.push_back(component);
  return found;
}

}  // namespace engine
