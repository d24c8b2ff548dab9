/*
 * Keeps one copy under a shelf node that owns it: repeated prepare calls advance it, take moves it
 * out, and forget destroys it along with the shelf.
 */
#include "app/writing/UpcomingForm.h"

#include "app/writing/LetterTracing.h"
#include "app/writing/ShapeMask.h"
#include "engine/core/Node.h"

// Defaulted here, where Node is complete, as deleting the shelf requires.
UpcomingForm::~UpcomingForm() = default;

void UpcomingForm::prepare(const engine::Node& templateNode, int letter, int form) {
  if (copy_ && (letter_ != letter || form_ != form)) forget();
  if (!copy_) {
    if (!shelf_) shelf_ = engine::Node::create("upcomingForm");
    copy_ = &engine::instantiate(templateNode, shelf_.get());
    letter_ = letter;
    form_ = form;
    ready_ = false;
    return;
  }
  if (ready_) return;
  ShapeMask* mask = copy_->getComponentInChildren<ShapeMask>(true);
  // False means the mask needs further calls, so the markers are placed once, after the last.
  ready_ = !mask || mask->prepare(*copy_);
  if (!ready_) return;
  if (auto* tracing = copy_->getComponent<LetterTracing>()) tracing->PlaceStartMarkers();
}

engine::Node* UpcomingForm::take(int letter, int form, engine::Node& parent) {
  if (!copy_ || letter_ != letter || form_ != form) {
    forget();
    return nullptr;
  }
  engine::Node* copy = copy_;
  // Cleared so the next prepare makes a new copy on the kept shelf.
  copy_ = nullptr;
  copy->setParent(parent, false);
  return copy;
}

void UpcomingForm::forget() {
  shelf_.reset();
  copy_ = nullptr;
  letter_ = form_ = -1;
  ready_ = false;
}
