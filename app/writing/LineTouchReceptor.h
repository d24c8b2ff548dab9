#pragma once

#include "engine/core/Component.h"
#include "engine/ui/PointerEvents.h"

class GuidanceLine;

namespace engine {
class Image;
}  // namespace engine

// One touch segment along a stroke: reports to its stroke when the held pointer
// goes down on it or enters it. It takes the pointer only where its own image
// is (a rect, or a disc at the stroke's end and on a dot), while it is shown
// and its stroke lets it.
class LineTouchReceptor : public engine::ComponentOf<LineTouchReceptor>,
                          public engine::PointerDownHandler,
                          public engine::PointerEnterHandler {
 public:
  void start() override;
  void SetAsRaycastTarget(bool b);

  void onPointerDown(const engine::PointerEventData& event) override;
  void onPointerEnter(const engine::PointerEventData& event) override;

 private:
  void Report(const engine::PointerEventData& event);

  engine::Ref<GuidanceLine> guidanceLine;
  engine::Ref<engine::Image> myImage;
};
