#pragma once

#include <array>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "TracingSupport.h"
#include "app/reading/HurufCollections.h"
#include "app/writing/LatihanMenulis2.h"
#include "app/writing/LatihanMenulisPageManager.h"
#include "app/writing/LetterTracing.h"
#include "app/writing/RawImageDrawer.h"
#include "app/writing/TracingTemplate.h"
#include "engine/core/Scene.h"
#include "engine/core/Settings.h"
#include "engine/gfx/Sprite.h"
#include "engine/host/Player.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/Text.h"
#include "support/host/SceneFixture.h"

namespace tracing_test {

// Plain blocks in place of glyphs: a 400 x 400 letter and 120 x 50 marks, so
// a stroke's unit box is easy to read.
inline engine::Vec2 kLetterSize{400, 400};

inline std::shared_ptr<engine::Sprite> block(engine::Vec2 size, const std::string& name) {
  auto texture =
      std::make_shared<engine::Texture>(static_cast<int>(size.x), static_cast<int>(size.y));
  return engine::Sprite::fromTexture(texture, name);
}

inline TracingTemplate::Glyphs blockGlyphs() {
  TracingTemplate::Glyphs glyphs;
  glyphs.letter = block(kLetterSize, "letter");
  for (auto& mark : glyphs.marks) mark = block({120, 50}, "mark");
  glyphs.tasydid = block({60, 40}, "tasydid");
  glyphs.star = block({100, 100}, "star");
  return glyphs;
}

// A stroke across the letter's middle from right to left: 320 units, so five
// receptors one brush width (80) apart.
inline TracingStroke across(float height = 0.5f) { return {"", {{0.9f, height}, {0.1f, height}}}; }

// The Latin reading of form K of letter I.
inline std::string latinOf(int letter, int form) {
  return "L" + std::to_string(letter) + "F" + std::to_string(form);
}

struct RigSetup {
  int letters = 4;
  TracingStrokeList letter{across()};
  // Each form's mark strokes; empty, a form is the letter's strokes alone.
  std::array<TracingStrokeList, 6> marks{};
  std::set<int> untraceable;  // letters without templates
  TracingLook look;
  // A letter's first form shows its strokes first (the setting tracing.demo).
  bool demo = false;
};

// A headless tracing practice over block glyphs: the controller and page
// manager of the scene, the two canvases, and a button off the canvas.
class TracingRig {
 public:
  explicit TracingRig(RigSetup setup = {}) : setup_(std::move(setup)) {
    engine::Settings::global().set("tracing.demo", setup_.demo);
    for (int i = 0; i < setup_.letters; ++i) {
      LetterTracingCollection forms;
      if (!setup_.untraceable.count(i))
        for (int k = 0; k < 6; ++k) {
          templates_.push_back(TracingTemplate::build(
              "tracing" + std::to_string(i) + "_" + std::to_string(k), blockGlyphs(), setup_.letter,
              setup_.marks[k], static_cast<Huruf::TandaBaca>(k), setup_.look));
          forms.letterTracing.push_back(templates_.back()->getComponent<LetterTracing>());
        }
      collections_.push_back(forms);
    }
    player = testing_support::playScene([this](engine::Scene& scene) { build(scene); });
    player->step();
  }
  // The scene's button listener holds this rig.
  TracingRig(const TracingRig&) = delete;
  TracingRig& operator=(const TracingRig&) = delete;

  // The exercise under the painting area that is not being destroyed.
  LetterTracing* live() const {
    LetterTracing* found = nullptr;
    for (const auto& child : drawContainer->children())
      if (child->alive())
        if (auto* tracing = child->getComponent<LetterTracing>()) found = tracing;
    return found;
  }
  int exercisesAlive() const {
    int count = 0;
    for (const auto& child : drawContainer->children()) count += child->alive() ? 1 : 0;
    return count;
  }
  GuidanceLine& line(int stroke) const { return *live()->guidanceLines.at(stroke); }
  engine::Texture& canvas() const {
    return *live()->node().find("canvas")->getComponent<engine::RawImage>()->texture;
  }
  // The canvas pixel under a screen point (the canvas is one pixel a unit).
  engine::Color paintAt(engine::Vec2 screen) const {
    const engine::Vec3 corner = live()->node().find("canvas")->rect().worldCorners()[0];
    return canvas().getPixel(static_cast<int>(screen.x - corner.x),
                             static_cast<int>(screen.y - corner.y));
  }
  engine::Node* star(int index) const {
    const engine::Ref<engine::Node> stars[] = {live()->star1, live()->star2, live()->star3};
    return stars[index].get();
  }

  std::unique_ptr<engine::Player> player;
  LatihanMenulis2* latihan = nullptr;
  LatihanMenulisPageManager* pages = nullptr;
  engine::Node* picker = nullptr;
  engine::Node* painting = nullptr;
  engine::Node* drawContainer = nullptr;
  engine::Text* latinText = nullptr;
  engine::Button* button = nullptr;
  engine::Vec2 buttonCentre{540, 150};
  int clicks = 0;

 private:
  void build(engine::Scene& scene) {
    engine::Node& root = scene.createRoot("Canvas");
    root.addComponent<engine::Canvas>();
    engine::Node& practice = root.addChild("practice");
    auto& table = practice.addComponent<HurufCollections>();
    for (int i = 0; i < setup_.letters; ++i) {
      HurufCollection r;
      r.latinFatah = latinOf(i, 0);
      r.latinKasrah = latinOf(i, 1);
      r.latinDommah = latinOf(i, 2);
      r.latinFatahTain = latinOf(i, 3);
      r.latinKasrahTain = latinOf(i, 4);
      r.latinDommahTain = latinOf(i, 5);
      r.latinSukun = "sukun";
      table.collection.push_back(r);
    }
    latihan = &practice.addComponent<LatihanMenulis2>();
    latihan->letterTracingCollections = collections_;
    pages = &practice.addComponent<LatihanMenulisPageManager>();

    picker = &root.addChild("pilihanHurufCanvas");
    picker->rect().stretch();
    painting = &root.addChild("paintingCanvas");
    painting->rect().stretch();
    drawContainer = &painting->addChild("drawContainer");
    drawContainer->rect().place({0.5f, 0.5f}, {0, 0}, setup_.look.area);
    latinText = &painting->addChild("latinText").addComponent<engine::Text>();
    latihan->drawContainer = drawContainer;
    latihan->latinText = latinText;
    pages->pilihanHurufCanvas = picker;
    pages->paintingCanvas = painting;
    painting->setActive(false);

    engine::Node& buttonNode = root.addChild("button");
    buttonNode.rect().place({0, 0}, buttonCentre, {300, 150});
    buttonNode.addComponent<engine::Image>();
    button = &buttonNode.addComponent<engine::Button>();
    button->onClick.addListener(*button, [this] { ++clicks; });
  }

  RigSetup setup_;
  std::vector<std::unique_ptr<engine::Node>> templates_;
  std::vector<LetterTracingCollection> collections_;
};

}  // namespace tracing_test
