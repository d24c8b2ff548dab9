/*
 * Builds the copy practice as two pages under one screen root: a letter picker and a painting page
 * that starts hidden. The table and pictures are loaded first, and a failure there leaves only a
 * message screen. The shared components sit on a separate "CopyPractice" node, and the page
 * builders connect them to the views: the page manager gets both pages, LatihanMenulis the letter
 * view and step buttons, CopyPracticeButtons the pad and its two buttons.
 */
#include "app/scenes/CopyPracticeScene.h"

#include <string>

#include "app/ads/SceneAds.h"
#include "app/audio/SpeakerButton.h"
#include "app/audio/SyllableSpeaker.h"
#include "app/progress/LetterProgress.h"
#include "app/reading/HurufCollections.h"
#include "app/reading/LetterTable.h"
#include "app/scenes/LetterGrid.h"
#include "app/scenes/Palette.h"
#include "app/scenes/SceneWidgets.h"
#include "app/shell/IconButton.h"
#include "app/writing/CopyLetterChooser.h"
#include "app/writing/LatihanMenulis.h"
#include "app/writing/LatihanMenulisPageManager.h"
#include "app/writing/RawImageDrawer.h"
#include "engine/core/RectTransform.h"
#include "engine/core/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/Text.h"

namespace {

using engine::Color;
using engine::Node;
using engine::Vec2;

// The card starts below the Menu button in the corner, so everything under it
// is a little shorter than the screen would otherwise allow.
constexpr float kCardTop = 165;
constexpr Vec2 kCardSize{1000, 640};
// The pad spans 235 to 945 above the bottom edge. The upper button row starts at 970 and the lower
// one ends at 210, so a taller pad or moved buttons must keep clear of both.
constexpr Vec2 kPadSize{1000, 710};
constexpr int kViewLabelSize = 96;
const Color kBrush = Color::hex(0x264653);

struct Content {
  LetterTable table;
  LetterGrid::Pictures cells;
  LetterGrid::Pictures large;  // the view's marks; letters are drawn when chosen
};

// Can throw while reading the table or drawing glyphs, so build() calls it before creating any
// node.
Content loadContent() {
  Content content;
  content.table = LetterTable::load(LetterTable::defaultPath());
  content.cells = LetterGrid::pictures(content.table);
  // Keeps 60 units of the card's height free: letter, marks and label share 580 of its 640.
  content.large = LetterGrid::picturesFitting(content.table, kCardSize.y - 60, kViewLabelSize);
  return content;
}

// Owns the grid's cell template, which the chooser copies and which never runs.
class CopyTemplates : public engine::ComponentOf<CopyTemplates> {
 public:
  // A unique_ptr member alone would make the component impossible to copy; through the shared_ptr,
  // copies of the component share the one template.
  std::shared_ptr<std::unique_ptr<Node>> cell = std::make_shared<std::unique_ptr<Node>>();
};

// The painting page's own buttons: back to the grid, and a clean canvas.
class CopyPracticeButtons : public engine::ComponentOf<CopyPracticeButtons> {
 public:
  engine::Ref<engine::Button> pilihBtn;
  engine::Ref<engine::Button> hapusBtn;
  engine::Ref<LatihanMenulisPageManager> pageManager;
  engine::Ref<RawImageDrawer> drawer;

  void start() override {
    // A button has to be set before start() to get its listener, while the page manager and the
    // drawer are looked up at each click and may be set later or stay null.
    if (pilihBtn)
      pilihBtn->onClick.addListener(*this, [this] {
        if (pageManager) pageManager->ShowPilihanHuruf();
      });
    if (hapusBtn)
      hapusBtn->onClick.addListener(*this, [this] {
        if (drawer) drawer->ResetCanvas();
      });
  }
  void visitFields(engine::FieldVisitor& visitor) override {
    visitor.field("pilihBtn", pilihBtn);
    visitor.field("hapusBtn", hapusBtn);
    visitor.field("pageManager", pageManager);
    visitor.field("drawer", drawer);
  }
};

Node& buildPicker(Node& root, const Content& content, CopyTemplates& templates) {
  Node& canvas = root.addChild("pilihanHurufCanvas");
  canvas.rect().stretch();
  SceneWidgets::title(canvas, "Salin Huruf", {0.5f, 1}, {0, -100}, 84,
                      SceneWidgets::kBetweenCornersWidth);
  // The container's height follows from the number of letters, so the table must be loaded by now.
  Node& container =
      LetterGrid::container(canvas, static_cast<int>(content.table.letters.size()), 180);
  *templates.cell = LetterGrid::cell(content.cells);
  auto& chooser = canvas.addComponent<CopyLetterChooser>();
  // Points into the detached cell, which therefore has to be stored in the templates component
  // first.
  chooser.hurufTemplate = (*templates.cell)->getComponent<Huruf>();
  chooser.hurufContainer = &container;
  for (const LetterTable::Letter& letter : content.table.letters)
    chooser.characters.push_back(letter.huruf);
  // The large size, not the cells', because a chosen letter is drawn for the card.
  chooser.pictureGlyphPixels = content.large.glyphPixels;
  return canvas;
}

Huruf& buildLetterCard(Node& page, const Content& content, SyllableSpeaker& speaker) {
  Node& card = page.addChild("Card");
  // The position is that of the card's centre, 165 + 320 = 485 below the top of the page.
  card.rect().place({0.5f, 1}, {0, -kCardTop - kCardSize.y / 2}, kCardSize);
  card.addComponent<engine::Image>().color = Color::white();
  Node& view = card.addChild("viewHuruf");
  view.rect().sizeDelta = kCardSize;
  // The label size must be the one loadContent() passed for the large pictures, since their glyph
  // size was worked out with room for that label.
  Huruf& huruf = LetterGrid::dressView(view, content.large, kCardSize, kViewLabelSize);
  // Says the letter with its mark again, in the card's corner.
  engine::Button& speakerBtn =
      SpeakerButton::build(card, "speakerBtn", Palette::kTheme, Color::white());
  // The centre lies 105 in from the card's top and right edges; half the button is 85, which
  // leaves a margin of 20.
  speakerBtn.rect().place({1, 1}, {-105, -105}, {170, 170});
  speaker.speakerBtn = &speakerBtn;
  return huruf;
}

RawImageDrawer& buildPad(Node& page) {
  Node& pad = page.addChild("drawingPad");
  // The centre is at 235 + 355 = 590, so 235 is the height of the pad's bottom edge.
  pad.rect().place({0.5f, 0}, {0, 235 + kPadSize.y / 2}, kPadSize);
  pad.addComponent<engine::RawImage>();
  auto& drawer = pad.addComponent<RawImageDrawer>();
  drawer.brushSize = 44;
  drawer.brushColor = kBrush;
  return drawer;
}

// Fills in the references of latihan, speaker and buttons as it goes, so those components must
// exist already. The page is returned active; the caller hides it.
Node& buildPainting(Node& root, const Content& content, LatihanMenulis& latihan,
                    SyllableSpeaker& speaker, CopyPracticeButtons& buttons) {
  Node& page = root.addChild("paintingCanvas");
  page.rect().stretch();
  latihan.viewHuruf = &buildLetterCard(page, content, speaker);
  buttons.drawer = &buildPad(page);

  // Returns a pointer so the result can be assigned straight to the component references below.
  auto button = [&](const char* name, const char* label, Color color, Vec2 position, Vec2 size) {
    engine::Button& made = SceneWidgets::boldButton(page, name, color, label, 58, Color::white());
    made.rect().place({0.5f, 0}, position, size);
    return &made;
  };
  // The way back to the grid, and the two steps, say where they go in pictures too.
  auto pictured = [&](const char* name, const char* label, Color color, Icon::Kind icon,
                      IconButton::Layout layout, Vec2 position, Vec2 size) {
    engine::Button& made =
        IconButton::build(page, name, color, label, 50, Color::white(), icon, layout);
    made.rect().place({0.5f, 0}, position, size);
    return &made;
  };
  using Layout = IconButton::Layout;
  // The two buttons of this row span -490 to -10 and 10 to 490 across, leaving 20 between them.
  buttons.pilihBtn = pictured("pilihBtn", "Pilih Huruf", Palette::kTheme, Icon::Kind::Grid,
                              Layout::Beside, {-250, 1030}, {480, 120});
  buttons.hapusBtn = button("hapusBtn", "Hapus", Palette::kMarkInk, {250, 1030}, {480, 120});
  // The step buttons span -500 to -30 and 30 to 500 across, and 40 to 210 above the bottom edge.
  latihan.prevBtn = pictured("prevBtn", "Sebelumnya", Palette::kTheme, Icon::Kind::ArrowLeft,
                             Layout::Beside, {-265, 125}, {470, 170});
  latihan.nextBtn = pictured("nextBtn", "Berikutnya", Palette::kAccent, Icon::Kind::ArrowRight,
                             Layout::After, {265, 125}, {470, 170});
  return page;
}

}  // namespace

void CopyPracticeScene::build(engine::Scene& scene) {
  // Declared outside the try block because the rest of the method uses it.
  Content content;
  try {
    content = loadContent();
  } catch (const std::exception& e) {
    SceneWidgets::messageScreen(scene, std::string("The copy practice cannot start: ") + e.what(),
                                "Huruf belum bisa dimuat.");
    // Nothing of the practice has been built yet, so the message screen stands alone.
    return;
  }
  Node& root = SceneWidgets::screenRoot(scene, Palette::kPaper);
  // A sibling of both pages, so hiding a page does not deactivate the components that control it.
  Node& practice = root.addChild("CopyPractice");
  auto& templates = practice.addComponent<CopyTemplates>();
  practice.addComponent<HurufCollections>().collection = content.cells.letters;
  practice.addComponent<LetterProgress>().hurufNames = LetterProgress::namesOf(content.table);
  auto& latihan = practice.addComponent<LatihanMenulis>();
  auto& pages = practice.addComponent<LatihanMenulisPageManager>();
  auto& buttons = practice.addComponent<CopyPracticeButtons>();
  buttons.pageManager = &pages;

  pages.pilihanHurufCanvas = &buildPicker(root, content, templates);
  // Has to exist before the painting page is built, since the letter card stores its speaker
  // button in it.
  auto& speaker = practice.addComponent<SyllableSpeaker>();
  pages.paintingCanvas = &buildPainting(root, content, latihan, speaker, buttons);
  // Hidden once everything on it is connected, which leaves the picker as the page shown first.
  pages.paintingCanvas->setActive(false);
  SceneAds::addInterstitial(root);
  SceneWidgets::menuButton(root);
}
