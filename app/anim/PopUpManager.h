#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "app/anim/SlideAnimation.h"
#include "engine/core/Component.h"
#include "engine/core/Routine.h"

namespace Lumovara {

class CanvasAnimation;

// Shows one of several pop-up contents over a backdrop, and hides it again:
// either the backdrop (the child "PopUp", made by setup) pops in and out with
// the content inside it, or the content slides in from a side over the
// backdrop and out again. The manager's object is active exactly while a
// pop-up shows or hides; a show or hide asked for while one runs is ignored.
//
//   state       manager   busy   left by
//   hidden      inactive  no     show -> showing-in
//   showing-in  active    yes    end of the show -> shown
//   shown       active    no     hide -> hiding
//   hiding      active    yes    end of the hide -> hidden
class PopUpManager : public engine::ComponentOf<PopUpManager> {
 public:
  class PopUpContent {
   public:
    enum class Mode : int32_t {
      BOUNCE = 0,
      SLIDE_UP = 1,
      SLIDE_DOWN = 2,
      SLIDE_RIGHT = 3,
      SLIDE_LEFT = 4,
    };

    engine::Ref<engine::Node> objectContent;
    Mode mode = Mode::BOUNCE;
  };

  // The scene gives the contents once, when it is built.
  void setContent(std::vector<PopUpContent> contents) { content = std::move(contents); }

  void show(int contentId);
  void hide();
  bool isShowing() const { return node().activeSelf(); }
  bool IsBusy() const { return isBusy; }
  // Authoring command: makes the backdrop "PopUp" if there is none, and
  // stretches the manager over its parent with 5 units to spare on each side.
  void setup();

  void awake() override;
  void start() override;
  void onDisable() override;
  void visitFields(engine::FieldVisitor& visitor) override;

 private:
  using Mode = PopUpContent::Mode;

  void findObjects();
  void initialize();
  void hideAllContent();
  engine::Routine showRoutine();
  engine::Routine hideRoutine();
  // The side a slide mode comes from and goes to; none for BOUNCE.
  static std::optional<SlideAnimation::Posisi> sideOf(Mode mode);
  // The current content's object, or nullptr with a warning when it is gone.
  engine::Node* currentObject() const;
  // The backdrop's facade, or nullptr with a warning when there is none.
  CanvasAnimation* backdrop() const;

  std::vector<PopUpContent> content;
  engine::Ref<CanvasAnimation> popUp;
  int32_t currentContentId = 0;
  bool isBusy = false;
};

}  // namespace Lumovara
