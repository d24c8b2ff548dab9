#pragma once

#include <memory>

namespace engine {
class Node;
}  // namespace engine

// The form after the live one, copied from its template off the scene and its
// cover worked out a step a frame while the child traces, so that the frame
// that shows it only has to wake it. A copied owner starts with none.
class UpcomingForm {
 public:
  UpcomingForm() = default;
  UpcomingForm(const UpcomingForm&) {}
  UpcomingForm& operator=(const UpcomingForm&) {
    forget();
    return *this;
  }
  ~UpcomingForm();

  // The next step towards showing form FORM of letter LETTER from TEMPLATE:
  // the copy first, then its cover's picture, in parts, and its start markers.
  void prepare(const engine::Node& templateNode, int letter, int form);
  // The copy of that form, woken under PARENT; null when the one made ahead is
  // another form's or none was, and whatever was made is dropped.
  engine::Node* take(int letter, int form, engine::Node& parent);
  void forget();

 private:
  std::unique_ptr<engine::Node> shelf_;  // off the scene: nothing under it runs
  engine::Node* copy_ = nullptr;
  int letter_ = -1, form_ = -1;
  bool ready_ = false;
};
