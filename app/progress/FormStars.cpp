/*
 * Creates the stars and the medal of one picker cell and redraws them from a letter's forms. build
 * runs first: it adds the nodes and stores the colours that show depends on. show then works out
 * the stars, the medal and the tile colour afresh on each call, so a letter can also go back from
 * done to not done.
 */
#include "app/progress/FormStars.h"

#include <string>

#include "app/shell/Icon.h"
#include "engine/core/Node.h"
#include "engine/core/RectTransform.h"
#include "engine/ui/Image.h"

namespace {
constexpr float kStarSize = 26;
constexpr float kStarGap = 4;
constexpr float kMedalSize = 56;
constexpr int kStarPixels = 48;
constexpr int kMedalPixels = 96;
}  // namespace

FormStars& FormStars::build(engine::Node& cell, engine::Color done, engine::Color todo,
                            engine::Color doneTile) {
  auto& strip = cell.addComponent<FormStars>();
  strip.doneColor = done;
  strip.todoColor = todo;
  strip.tile = cell.getComponent<engine::Image>();
  // The cell's own colour has to be read before show runs, because show overwrites it and needs it
  // again when a letter is not complete.
  if (strip.tile) strip.tileColor = strip.tile->color;
  strip.doneTileColor = doneTile;
  // Six stars of 26 and five gaps of 4 make 176.
  const float width =
      ProgressRecord::kFormCount * kStarSize + (ProgressRecord::kFormCount - 1) * kStarGap;
  for (int form = 0; form < ProgressRecord::kFormCount; ++form) {
    engine::Node& star = cell.addChild("bintang" + std::to_string(form));
    // Star 0 has its centre at 88 - 13 = 75, right of the middle; each next one lies 30 further
    // left, so star 5 ends at -75.
    star.rect().place(
        {0.5f, 1},
        {width / 2 - kStarSize / 2 - form * (kStarSize + kStarGap), -kStripHeight / 2 - 2},
        {kStarSize, kStarSize});
    auto& image = star.addComponent<engine::Image>();
    image.raycastTarget = false;
    strip.stars.push_back(&image);
  }
  engine::Node& medal = cell.addChild("lencana");
  medal.rect().place({1, 0}, {-kMedalSize / 2 - 3, kMedalSize / 2 + 3}, {kMedalSize, kMedalSize});
  auto& medalImage = medal.addComponent<engine::Image>();
  medalImage.sprite = Icon::sprite(Icon::Kind::Medal, kMedalPixels);
  medalImage.color = done;
  medalImage.raycastTarget = false;
  strip.badge = &medal;
  // This must come last, since it uses the stars, badge and colours set above.
  strip.show(nullptr);
  return strip;
}

void FormStars::show(const ProgressRecord::Letter* letter) {
  shown_ = 0;
  for (size_t form = 0; form < stars.size(); ++form) {
    const bool traced = letter && form < letter->size() && (*letter)[form].traced();
    // Counted before the reference is checked, so a missing star image does not keep a finished
    // letter from its medal.
    shown_ += traced ? 1 : 0;
    if (!stars[form]) continue;
    stars[form]->sprite =
        Icon::sprite(traced ? Icon::Kind::Star : Icon::Kind::StarOutline, kStarPixels);
    stars[form]->color = traced ? doneColor : todoColor;
  }
  const bool done = shown_ == ProgressRecord::kFormCount;
  if (badge) badge->setActive(done);
  if (tile) tile->color = done ? doneTileColor : tileColor;
}

void FormStars::visitFields(engine::FieldVisitor& visitor) {
  visitor.field("stars", stars);
  visitor.field("badge", badge);
  visitor.field("doneColor", doneColor);
  visitor.field("todoColor", todoColor);
  visitor.field("tile", tile);
  visitor.field("tileColor", tileColor);
  visitor.field("doneTileColor", doneTileColor);
}
