/*
 * Drives the animation components on one panel and adds the ordering between panels. On creation
 * it looks the components up and records the panel's resting placement into them; on enable it
 * hides the panel through its CanvasGroup. An immediate call checks for its component and starts
 * it and, apart from the fade and the phase query, also turns the panel opaque. A queued call
 * polls another panel's isPlaying in a routine and then makes the matching immediate call, so both
 * forms end in the same code. stopAnimation drops those routines, and the optional forced stop
 * goes through it too.
 */
#include "app/anim/CanvasAnimation.h"

#include <utility>

#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/core/RectTransform.h"
#include "engine/ui/CanvasGroup.h"

namespace Lumovara {

namespace {

// A queued distance this close to zero means the move's own distance.
constexpr float kZeroDistanceSquared = 1e-10f;

// The panel's resting placement, recorded into a component of it.
void restAt(SlideAnimation& slide, const engine::RectTransform& panel) {
  slide.setDefaultPosition(panel.anchoredPosition);
}
void restAt(BounceAnimation& bounce, const engine::RectTransform& panel) {
  bounce.setDefaultScale(panel.localScale.xy());
}
void restAt(MoveAnimation& move, const engine::RectTransform& panel) {
  move.setDefaultPosition(panel.anchoredPosition);
}
// A fade has no placement to record. The empty overload is here because addOrRemove calls restAt
// for whichever component type it has just added.
void restAt(FadeAnimation&, const engine::RectTransform&) {}
void restAt(FlipAnimation& flip, const engine::RectTransform& panel) {
  flip.setDefaultRotation(panel.localEulerAngles.xy());
}

template <class T>
void restIfPresent(const engine::Ref<T>& component, const engine::RectTransform& panel) {
  if (component) restAt(*component, panel);
}

template <class T>
void destroyIfPresent(const engine::Ref<T>& component) {
  if (component) engine::destroyImmediate(*component);
}

}  // namespace

// The group carries the panel's transparency: onEnable and alphaToMax write to it and quietly skip
// the write where it is absent. One that is already there is kept.
void CanvasAnimation::attached() {
  if (!node().getComponent<engine::CanvasGroup>()) node().addComponent<engine::CanvasGroup>();
}

// The order matters: initialize records into the references that findObject has just set, and
// created goes up last, telling addOrRemove that later components have missed this recording.
void CanvasAnimation::awake() {
  findObject();
  initialize();
  created = true;
}

// Looked up afresh, so a reference set beforehand is replaced by what the panel really carries, or
// by null.
void CanvasAnimation::findObject() {
  slideAnimation = getComponent<SlideAnimation>();
  bounceAnimation = getComponent<BounceAnimation>();
  moveAnimation = getComponent<MoveAnimation>();
  fadeAnimation = getComponent<FadeAnimation>();
  flipAnimation = getComponent<FlipAnimation>();
}

void CanvasAnimation::initialize() {
  // The resting values are the panel's as the scene has it now; never again.
  const engine::RectTransform& panel = rect();
  restIfPresent(slideAnimation, panel);
  restIfPresent(bounceAnimation, panel);
  restIfPresent(moveAnimation, panel);
  restIfPresent(flipAnimation, panel);
}

// The two flags act apart. With neither set, alpha drops to 0 and the delayed call brings it back
// after 1 second, unless a queued call cancels it. With keepTransparent alone, alpha stays at 0
// until an operation calls alphaToMax. With disableTransparent, alpha is left as it was.
void CanvasAnimation::onEnable() {
  auto* group = getComponent<engine::CanvasGroup>();
  if (!disableTransparent && group) group->alpha = 0;
  if (!keepTransparent) invoke(kAlphaToMax, 1, [this] { alphaToMax(); });
}

void CanvasAnimation::alphaToMax() {
  if (auto* group = getComponent<engine::CanvasGroup>()) group->alpha = 1;
}

// Hands back the test it was given, so a caller can guard itself in one line; operation and
// componentName serve the warning alone.
bool CanvasAnimation::has(bool present, const char* operation, const char* componentName) const {
  if (!present)
    engine::Log::warning("CanvasAnimation on \"" + node().path() + "\": " + operation +
                         " needs a " + componentName + " on the panel; nothing was done");
  return present;
}

void CanvasAnimation::forceStopAnimation() {
  // Never cancelled: each armed stop fires, whatever has started since.
  if (forceStopAnimationAfterSecond > 0)
    invoke("forceStopAnimation", forceStopAnimationAfterSecond, [this] { stopAnimation(); });
}

// ---- immediate operations ----

void CanvasAnimation::slideIn(Posisi posisi, bool bounce) {
  // The pattern of the immediate calls: without the component nothing changes; otherwise the
  // animation starts, the panel turns opaque without waiting for the delay set in onEnable, and
  // the forced stop is armed.
  if (!has(static_cast<bool>(slideAnimation), "slideIn", "SlideAnimation")) return;
  slideAnimation->slideIn(posisi, bounce);
  alphaToMax();
  forceStopAnimation();
}

void CanvasAnimation::slideOut(Posisi posisi) {
  if (!has(static_cast<bool>(slideAnimation), "slideOut", "SlideAnimation")) return;
  slideAnimation->slideOut(posisi);
  alphaToMax();
  forceStopAnimation();
}

void CanvasAnimation::bounceIn(bool membesar, bool isBouncing) {
  if (!has(static_cast<bool>(bounceAnimation), "bounceIn", "BounceAnimation")) return;
  bounceAnimation->bounceIn(membesar, isBouncing);
  alphaToMax();
  forceStopAnimation();
}

void CanvasAnimation::bounceOut(bool membesar, bool isBouncing) {
  if (!has(static_cast<bool>(bounceAnimation), "bounceOut", "BounceAnimation")) return;
  bounceAnimation->bounceOut(membesar, isBouncing);
  alphaToMax();
  forceStopAnimation();
}

// Moves do not arm the forced stop, though one armed by another animation can still end them.
void CanvasAnimation::moveToSet() {
  if (!has(static_cast<bool>(moveAnimation), "moveToSet", "MoveAnimation")) return;
  moveAnimation->moveToDistanceSet();
  alphaToMax();
}

// The distance counts from the recorded resting position, not from where the panel is: with a rest
// of (100, 0), calling this twice with (50, 0) leaves the panel at (150, 0).
void CanvasAnimation::moveToSet(engine::Vec2 distance) {
  if (!has(static_cast<bool>(moveAnimation), "moveToSet", "MoveAnimation")) return;
  moveAnimation->moveToDistanceSet(distance);
  alphaToMax();
}

void CanvasAnimation::moveToDefault() {
  if (!has(static_cast<bool>(moveAnimation), "moveToDefault", "MoveAnimation")) return;
  moveAnimation->moveToDefaultPos();
  alphaToMax();
}

void CanvasAnimation::autoFade() {
  // The transparency is the pulse's from here on.
  if (!has(static_cast<bool>(fadeAnimation), "autoFade", "FadeAnimation")) return;
  fadeAnimation->fadeInAndOut();
}

void CanvasAnimation::flip(FlipDirection direction) {
  if (!has(static_cast<bool>(flipAnimation), "flip", "FlipAnimation")) return;
  flipAnimation->flip(direction);
  alphaToMax();
  forceStopAnimation();
}

// A missing FlipAnimation reads as NONE, the same as an idle one, and logs a warning at each call.
CanvasAnimation::FlipPhase CanvasAnimation::getFlipPhase() const {
  if (!has(static_cast<bool>(flipAnimation), "getFlipPhase", "FlipAnimation"))
    return FlipPhase::NONE;
  return flipAnimation->getPhase();
}

// ---- queued operations ----

void CanvasAnimation::slideIn(Posisi posisi, CanvasAnimation& playAfter, bool bounce) {
  // The lambda holds its arguments by value because it runs in a later frame. It calls the
  // immediate overload, which tests for the component again, since that may have been removed
  // during the wait.
  queue("slideIn", static_cast<bool>(slideAnimation), "SlideAnimation", playAfter,
        WhileWaiting::StayTransparent, [this, posisi, bounce] { slideIn(posisi, bounce); });
}

// A panel that is leaving is on show already, so it is turned opaque at the call and stays visible
// through the wait.
void CanvasAnimation::slideOut(Posisi posisi, CanvasAnimation& playAfter) {
  queue("slideOut", static_cast<bool>(slideAnimation), "SlideAnimation", playAfter,
        WhileWaiting::TurnOpaque, [this, posisi] { slideOut(posisi); });
}

void CanvasAnimation::bounceIn(bool membesar, CanvasAnimation& playAfter, bool isBouncing) {
  queue("bounceIn", static_cast<bool>(bounceAnimation), "BounceAnimation", playAfter,
        WhileWaiting::StayTransparent,
        [this, membesar, isBouncing] { bounceIn(membesar, isBouncing); });
}

void CanvasAnimation::bounceOut(bool membesar, CanvasAnimation& playAfter, bool isBouncing) {
  queue("bounceOut", static_cast<bool>(bounceAnimation), "BounceAnimation", playAfter,
        WhileWaiting::TurnOpaque,
        [this, membesar, isBouncing] { bounceOut(membesar, isBouncing); });
}

// Zero selects the move's own distance, which is read when the wait ends, so a change made to it
// meanwhile counts.
void CanvasAnimation::moveToSet(CanvasAnimation& playAfter) { moveToSet({0, 0}, playAfter); }

void CanvasAnimation::moveToSet(engine::Vec2 distance, CanvasAnimation& playAfter) {
  queue("moveToSet", static_cast<bool>(moveAnimation), "MoveAnimation", playAfter,
        WhileWaiting::TurnOpaque, [this, distance] {
          // Compared as squares, so the limit is a length of about 0.00001: (0.000001, 0) gives
          // 1e-12 and uses the move's own distance, while (0.001, 0) gives 1e-6 and is taken as
          // passed. To queue a move back to rest, use moveToDefault.
          if (distance.x * distance.x + distance.y * distance.y < kZeroDistanceSquared) moveToSet();
          else moveToSet(distance);
        });
}

void CanvasAnimation::moveToDefault(CanvasAnimation& playAfter) {
  queue("moveToDefault", static_cast<bool>(moveAnimation), "MoveAnimation", playAfter,
        WhileWaiting::TurnOpaque, [this] { moveToDefault(); });
}

void CanvasAnimation::autoFade(CanvasAnimation& playAfter) {
  queue("autoFade", static_cast<bool>(fadeAnimation), "FadeAnimation", playAfter,
        WhileWaiting::StayTransparent, [this] { autoFade(); });
}

void CanvasAnimation::flip(FlipDirection direction, CanvasAnimation& playAfter) {
  queue("flip", static_cast<bool>(flipAnimation), "FlipAnimation", playAfter,
        WhileWaiting::StayTransparent, [this, direction] { flip(direction); });
}

// Both refusals come before any state changes, so a dropped call leaves the flag, the transparency
// and the delayed alphaToMax as they were.
void CanvasAnimation::queue(const char* operation, bool componentPresent, const char* componentName,
                            CanvasAnimation& playAfter, WhileWaiting whileWaiting,
                            std::function<void()> run) {
  if (!has(componentPresent, operation, componentName)) return;
  // The wait runs on this panel, which cannot wait while it is inactive.
  if (!node().activeInHierarchy()) {
    engine::Log::warning("CanvasAnimation on \"" + node().path() + "\": the queued " + operation +
                         " was dropped: the panel is not active");
    return;
  }
  queueing = true;
  // Left running, the delayed call from onEnable would show the panel while it still waits for its
  // turn.
  if (whileWaiting == WhileWaiting::StayTransparent) cancelInvoke(kAlphaToMax);
  else alphaToMax();
  // The routine outlives this call, hence a Ref that notices when playAfter is destroyed.
  startRoutine(waitThenRun(engine::Ref<CanvasAnimation>(playAfter), operation, std::move(run)));
}

// Waiting for the start first is what makes chains work. If B is queued behind A and C behind B, B
// is idle while A plays; testing for idle alone would let C run at once. The parameters are taken
// by value so that the suspended routine owns them.
engine::Routine CanvasAnimation::waitThenRun(engine::Ref<CanvasAnimation> playAfter,
                                             std::string operation, std::function<void()> run) {
  // First for playAfter to start, then for it to finish; the first test is made at once.
  while (!(playAfter && playAfter->isPlaying())) {
    if (!playAfter) {
      engine::Log::warning("CanvasAnimation on \"" + node().path() + "\": the queued " + operation +
                           " was dropped: the panel it waited for was destroyed");
      co_return;
    }
    co_await engine::waitFrame();
  }
  // A panel destroyed while it plays has finished as far as this call goes.
  while (playAfter && playAfter->isPlaying()) co_await engine::waitFrame();
  // Goes through the immediate call, which for slides, bounces and flips also arms the forced
  // stop.
  run();
  queueing = false;
}

// An absent component counts as idle. Since the fade is left out, a call queued behind a panel
// that merely fades does not get past its first wait.
bool CanvasAnimation::isPlaying() const {
  return (slideAnimation && slideAnimation->isPlaying()) ||
         (bounceAnimation && bounceAnimation->isPlaying()) ||
         (moveAnimation && moveAnimation->isPlaying()) ||
         (flipAnimation && flipAnimation->isPlaying());
}

// Routines go first, so a queued call cannot start an animation after the stop. MoveAnimation has
// no stop to call; its isPlaying turns false when one of these stops kills its tween.
void CanvasAnimation::stopAnimation() {
  stopAllRoutines();
  if (slideAnimation) slideAnimation->stopAnimation();
  if (bounceAnimation) bounceAnimation->stopAnimation();
  if (fadeAnimation) fadeAnimation->stopAnimation();
  if (flipAnimation) flipAnimation->stopAnimation();
}

// ---- authoring commands ----

void CanvasAnimation::remove() {
  // Works through the references, so a component that none of them points to stays on the panel.
  destroyIfPresent(slideAnimation);
  destroyIfPresent(bounceAnimation);
  destroyIfPresent(moveAnimation);
  destroyIfPresent(fadeAnimation);
  destroyIfPresent(flipAnimation);
  // Last: outside a running scene this frees the facade at once.
  engine::destroyImmediate(*this);
}

// Asks the node, not the reference, whether the component exists, so an unset reference cannot
// lead to a second one. Calling this twice on a panel that has the component leaves a fresh one
// with default settings in place of the old.
template <class T>
void CanvasAnimation::addOrRemove(engine::Ref<T>& reference) {
  if (T* present = getComponent<T>()) {
    engine::destroyImmediate(*present);
    reference = nullptr;
    return;
  }
  T& added = node().template addComponent<T>();
  reference = &added;
  // Before awake there is no need to record: initialize does it for the components found by then.
  if (created) restAt(added, rect());
}

void CanvasAnimation::addOrRemoveSlideAnimation() { addOrRemove(slideAnimation); }
void CanvasAnimation::addOrRemoveBounceAnimation() { addOrRemove(bounceAnimation); }
void CanvasAnimation::addOrRemoveMoveAnimation() { addOrRemove(moveAnimation); }
void CanvasAnimation::addOrRemoveFadeAnimation() { addOrRemove(fadeAnimation); }
void CanvasAnimation::addOrRemoveFlipAnimaion() { addOrRemove(flipAnimation); }

// queueing and created are runtime state and are not visited.
void CanvasAnimation::visitFields(engine::FieldVisitor& visitor) {
  visitor.field("forceStopAnimationAfterSecond", forceStopAnimationAfterSecond);
  visitor.field("disableTransparent", disableTransparent);
  visitor.field("keepTransparent", keepTransparent);
  visitor.field("slideAnimation", slideAnimation);
  visitor.field("bounceAnimation", bounceAnimation);
  visitor.field("moveAnimation", moveAnimation);
  visitor.field("fadeAnimation", fadeAnimation);
  visitor.field("flipAnimation", flipAnimation);
}

}  // namespace Lumovara
