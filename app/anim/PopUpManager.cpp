/*
 * Shows and hides pop-up contents over a shared backdrop. awake prepares the sliding contents;
 * start finds the backdrop and hides the lot, this node included. show and hide check that they
 * may run, raise isBusy and hand over to a routine that waits briefly, animates and polls until
 * the animation ends. isBusy turns further calls away meanwhile, and onDisable lowers it because
 * the routines end with the node. setup builds the backdrop and stretches the node over its
 * parent.
 */
#include "app/anim/PopUpManager.h"

#include <string>

#include "app/anim/CanvasAnimation.h"
#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/core/RectTransform.h"

namespace Lumovara {

namespace {

constexpr const char* kBackdropName = "PopUp";
// Both routines wait this long before they touch the content or the backdrop.
constexpr double kSettleSeconds = 0.1;
constexpr float kBackdropInSeconds = 1.5f;
constexpr float kBackdropOutSeconds = 0.5f;
constexpr float kContentSlideSeconds = 1;

}  // namespace

// Gives the side a mode slides by, or nothing for BOUNCE and for a value outside the cases, so
// callers use the result as the test for a sliding mode.
std::optional<SlideAnimation::Posisi> PopUpManager::sideOf(Mode mode) {
  using P = SlideAnimation::Posisi;
  switch (mode) {
    case Mode::SLIDE_UP: return P::ATAS;
    case Mode::SLIDE_DOWN: return P::BAWAH;
    case Mode::SLIDE_RIGHT: return P::KANAN;
    case Mode::SLIDE_LEFT: return P::KIRI;
    case Mode::BOUNCE: break;
  }
  return std::nullopt;
}

void PopUpManager::awake() {
  // Every sliding content gets a facade and a slide of one second.
  for (size_t i = 0; i < content.size(); ++i) {
    const PopUpContent& entry = content[i];
    // Bouncing contents are skipped: for them the backdrop does the animating and the content is
    // just switched on.
    if (!sideOf(entry.mode)) continue;
    engine::Node* object = entry.objectContent.get();
    if (!object) {
      engine::Log::warning("PopUpManager on \"" + node().path() + "\": content " +
                           std::to_string(i) + " has no object");
      continue;
    }
    auto* facade = object->getComponent<CanvasAnimation>();
    if (!facade) facade = &object->addComponent<CanvasAnimation>();
    auto* slide = object->getComponent<SlideAnimation>();
    if (!slide) {
      slide = &object->addComponent<SlideAnimation>();
      // A facade made before this slide has recorded its resting values already.
      slide->setDefaultPosition(object->rect().anchoredPosition);
    }
    slide->duration = kContentSlideSeconds;
    // A facade that was already awake looked up its components before a slide added here existed,
    // so it is handed the reference.
    facade->slideAnimation = slide;
  }
}

// findObjects comes first because initialize switches off the backdrop it finds.
void PopUpManager::start() {
  findObjects();
  initialize();
}

void PopUpManager::findObjects() {
  engine::Node* child = node().find(kBackdropName);
  popUp = child ? child->getComponent<CanvasAnimation>() : nullptr;
  if (!popUp)
    engine::Log::warning("PopUpManager on \"" + node().path() +
                         "\" has no child \"PopUp\" with a CanvasAnimation; run setup");
}

void PopUpManager::initialize() {
  hideAllContent();
  // Hidden until a show begins, the first as every later one: otherwise the
  // first show's wait would flash the dimmer whole before it pops in.
  if (popUp) popUp->node().setActive(false);
  node().setActive(false);
}

void PopUpManager::hideAllContent() {
  for (const PopUpContent& entry : content)
    if (entry.objectContent) entry.objectContent->setActive(false);
}

void PopUpManager::onDisable() {
  // Whatever routine ran ended with the object.
  isBusy = false;
}

// A call made while a show or hide runs is dropped, not queued. That also keeps currentContentId
// fixed for the running routine.
void PopUpManager::show(int contentId) {
  if (isBusy) return;
  if (contentId < 0 || contentId >= static_cast<int>(content.size())) {
    engine::Log::warning("PopUpManager on \"" + node().path() + "\": there is no content " +
                         std::to_string(contentId) + " to show (it has " +
                         std::to_string(content.size()) + ")");
    return;
  }
  currentContentId = contentId;
  isBusy = true;
  // The routine runs on this node, so the node must be active first. Under an inactive parent it
  // cannot be, and both steps are undone so that a later show can try again.
  node().setActive(true);
  if (!node().activeInHierarchy()) {
    engine::Log::warning("PopUpManager on \"" + node().path() +
                         "\" cannot show: its parent is not active");
    node().setActive(false);
    isBusy = false;
    return;
  }
  startRoutine(showRoutine());
}

void PopUpManager::hide() {
  // Not showing: the hide has nothing to do and nowhere to run.
  if (isBusy || !node().activeInHierarchy()) return;
  isBusy = true;
  startRoutine(hideRoutine());
}

// Null, after a warning, for an entry without an object; the routines then leave the content out
// but still run to their end. An index outside the list makes at throw.
engine::Node* PopUpManager::currentObject() const {
  engine::Node* object = content.at(currentContentId).objectContent.get();
  if (!object)
    engine::Log::warning("PopUpManager on \"" + node().path() + "\": content " +
                         std::to_string(currentContentId) + " has no object");
  return object;
}

// Returns a bare pointer; a routine that waits on the backdrop across frames puts it in a Ref, so
// that it notices if the backdrop is destroyed.
CanvasAnimation* PopUpManager::backdrop() const {
  if (!popUp)
    engine::Log::warning("PopUpManager on \"" + node().path() +
                         "\" has no backdrop \"PopUp\" to show; run setup");
  return popUp.get();
}

// BOUNCE pops the backdrop in and waits for it. The sliding modes show the backdrop at its resting
// scale and wait for the content's slide instead. A missing object or backdrop skips its own part,
// and isBusy still comes down at the end.
engine::Routine PopUpManager::showRoutine() {
  co_await engine::waitSeconds(kSettleSeconds);
  const Mode mode = content.at(currentContentId).mode;
  engine::Node* object = currentObject();
  if (mode == Mode::BOUNCE) {
    if (object) object->setActive(true);
    if (engine::Ref<CanvasAnimation> shown = backdrop()) {
      shown->node().setActive(true);
      // Set again at each bouncing show because hideRoutine shortens the same field to 0.5 s.
      if (shown->bounceAnimation) shown->bounceAnimation->duration = kBackdropInSeconds;
      shown->bounceIn(true, true);
      while (shown && shown->isPlaying()) co_await engine::waitFrame();
    }
  } else if (const auto side = sideOf(mode)) {
    if (object) object->setActive(true);
    if (CanvasAnimation* dim = backdrop()) {
      dim->node().setActive(true);
      // A bouncing pop-up left the backdrop at nothing; this one wants it whole.
      if (dim->bounceAnimation) dim->bounceAnimation->stopAnimation();
    }
    engine::Ref<CanvasAnimation> sliding =
        object ? object->getComponent<CanvasAnimation>() : nullptr;
    if (sliding) {
      sliding->slideIn(*side, false);
      while (sliding && sliding->isPlaying()) co_await engine::waitFrame();
    }
  }
  isBusy = false;
}

// Mirrors showRoutine. The ends are read from activeSelf, and this node is switched off last
// because its routines stop with it.
engine::Routine PopUpManager::hideRoutine() {
  co_await engine::waitSeconds(kSettleSeconds);
  const Mode mode = content.at(currentContentId).mode;
  if (mode == Mode::BOUNCE) {
    engine::Ref<CanvasAnimation> shown = backdrop();
    if (shown && shown->bounceAnimation) {
      shown->bounceAnimation->duration = kBackdropOutSeconds;
      shown->bounceOut(false, true);
      // The pop-out deactivates the backdrop when it is done.
      while (shown && shown->node().activeSelf()) co_await engine::waitFrame();
    } else if (shown) {
      shown->bounceOut(false, true);  // warns that there is no bounce
      shown->node().setActive(false);
    }
    hideAllContent();
    node().setActive(false);
  } else if (const auto side = sideOf(mode)) {
    engine::Ref<engine::Node> object = currentObject();
    if (object) {
      // The wait below ends when the content turns inactive, so it has to be active before the
      // slide starts.
      object->setActive(true);
      auto* sliding = object->getComponent<CanvasAnimation>();
      if (sliding && sliding->slideAnimation) {
        sliding->slideOut(*side);
        // The slide-out deactivates the content when it is done.
        while (object && object->activeSelf()) co_await engine::waitFrame();
      } else {
        engine::Log::warning("PopUpManager on \"" + node().path() + "\": content " +
                             std::to_string(currentContentId) + " has no slide to leave with");
        object->setActive(false);
      }
    }
    // The backdrop is not animated in these modes; it stays up until the content has left and is
    // then switched off.
    if (popUp) popUp->node().setActive(false);
    node().setActive(false);
  } else {
    node().setActive(false);
  }
  isBusy = false;
}

// May be run again: an existing backdrop child is left as it is, and the node's own placement is
// set to the same values.
void PopUpManager::setup() {
  engine::RectTransform& own = rect();
  if (!node().find(kBackdropName)) {
    // Read before this node is resized below, so the backdrop gets the sizeDelta the node had when
    // setup was called.
    const engine::Vec2 sizeDelta = own.sizeDelta;
    engine::Node& backdropNode = node().addChild(kBackdropName);
    auto& facade = backdropNode.addComponent<CanvasAnimation>();
    // On a new node this adds the bounce and sets the facade's reference, which the next line
    // relies on.
    facade.addOrRemoveBounceAnimation();
    facade.bounceAnimation->duration = kBackdropInSeconds;
    // Keeps onEnable from setting the backdrop's alpha to 0: the sliding modes just switch it on,
    // with no animation to bring it back at once.
    facade.disableTransparent = true;
    engine::RectTransform& backdropRect = backdropNode.rect();
    backdropRect.anchorMin = {0, 0};
    backdropRect.anchorMax = {1, 1};
    backdropRect.sizeDelta = sizeDelta;
    backdropRect.setLocalPosition({0, 0, 0});
    backdropRect.localScale = {1, 1, 1};
  }
  // Over the whole parent, 5 units beyond it on every side.
  const engine::Vec2 offsetMin{-5, -5};
  const engine::Vec2 offsetMax{5, 5};
  own.anchorMin = {0, 0};
  own.anchorMax = {1, 1};
  // Gives (10, 10): with the anchors at the parent's corners, this is how much larger than the
  // parent the node is.
  own.sizeDelta = offsetMax - offsetMin;
  // The position depends on the pivot: a centred one gives -5 + 10 * 0.5 = 0 on both axes, while a
  // pivot of (0, 1) gives (-5, 5).
  own.anchoredPosition = offsetMin + own.sizeDelta * own.pivot;
}

void PopUpManager::visitFields(engine::FieldVisitor& visitor) {
  // The contents as two lists of one length: their objects and their modes.
  std::vector<engine::Ref<engine::Node>> objects;
  std::vector<int> modes;
  for (const PopUpContent& entry : content) {
    objects.push_back(entry.objectContent);
    modes.push_back(static_cast<int>(entry.mode));
  }
  // The visitor may change the lists, so the entries are read back from them afterwards, object
  // and mode paired by index.
  visitor.field("content", objects);
  visitor.field("contentMode", modes);
  for (size_t i = 0; i < content.size() && i < objects.size() && i < modes.size(); ++i) {
    content[i].objectContent = objects[i];
    content[i].mode = static_cast<Mode>(modes[i]);
  }
  visitor.field("popUp", popUp);
}

}  // namespace Lumovara
