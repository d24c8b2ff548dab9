#include "app/scenes/TracingPracticeScene.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/reading/Huruf.h"
#include "app/reading/HurufCollections.h"
#include "app/reading/LetterTable.h"
#include "app/reading/TandaBacaLayout.h"
#include "app/scenes/SceneWidgets.h"
#include "app/writing/LatihanMenulis2.h"
#include "app/writing/LatihanMenulisPageManager.h"
#include "app/writing/LetterTracing.h"
#include "app/writing/PilihanHuruf.h"
#include "app/writing/TracingStrokes.h"
#include "app/writing/TracingTemplate.h"
#include "engine/core/Log.h"
#include "engine/core/RectTransform.h"
#include "engine/core/Scene.h"
#include "engine/gfx/Sprite.h"
#include "engine/render/GlyphSprites.h"
#include "engine/ui/Button.h"
#include "engine/ui/GridLayout.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace {

using engine::Color;
using engine::Node;
using engine::Vec2;
using T = Huruf::TandaBaca;

const Color kThemeColor = Color::hex(0x2A9D8F);
const Color kBackground = Color::hex(0xFFF6E3);
const Color kInk = Color::hex(0x264653);
const Color kMarkInk = Color::hex(0xD1495B);
const Color kRestartColor = Color::hex(0xF4A261);

constexpr char32_t kStar = U'\u2605';
constexpr int kStarPixels = 200;

// The picker's grid: five letters a row, read from the right.
constexpr int kColumns = 5;
constexpr Vec2 kCellSize{196, 226};
constexpr Vec2 kCellSpacing{12, 12};
constexpr int kCellLabelSize = 38;
constexpr float kCellPadding = 6;
// Between a mark and the letter, as a share of the glyph size.
constexpr float kMarkGapShare = 0.045f;

constexpr T kForms[] = {T::FATAH, T::KASRAH, T::DOMMAH, T::FATAHTAIN, T::KASRAHTAIN, T::DOMMAHTAIN};

// Owns the detached templates the scene instantiates: the picker's cell and
// every exercise. They live as long as the scene and never run themselves.
class TracingTemplates : public engine::ComponentOf<TracingTemplates> {
 public:
  std::shared_ptr<std::vector<std::unique_ptr<Node>>> shelf =
      std::make_shared<std::vector<std::unique_ptr<Node>>>();

  Node& keep(std::unique_ptr<Node> node) { return *shelf->emplace_back(std::move(node)); }

  void visitFields(engine::FieldVisitor& visitor) override {
    nlohmann::json names = nlohmann::json::array();
    for (const auto& node : *shelf) names.push_back(node->name());
    visitor.shown("templates", names);
  }
};

// The painting canvas's two buttons.
class TracingPracticeButtons : public engine::ComponentOf<TracingPracticeButtons> {
 public:
  engine::Ref<engine::Button> kembaliBtn;
  engine::Ref<engine::Button> ulangiBtn;
  engine::Ref<LatihanMenulisPageManager> pageManager;
  engine::Ref<LatihanMenulis2> latihanMenulis;

  void start() override {
    if (kembaliBtn) kembaliBtn->onClick.addListener(*this, [this] { KembaliClick(); });
    if (ulangiBtn) ulangiBtn->onClick.addListener(*this, [this] { UlangiClick(); });
  }

  void visitFields(engine::FieldVisitor& visitor) override {
    visitor.field("kembaliBtn", kembaliBtn);
    visitor.field("ulangiBtn", ulangiBtn);
    visitor.field("pageManager", pageManager);
    visitor.field("latihanMenulis", latihanMenulis);
  }

 private:
  void KembaliClick() {
    if (pageManager) pageManager->ShowPilihanHuruf();
  }
  void UlangiClick() {
    if (latihanMenulis) latihanMenulis->Reset();
  }
};

struct Content {
  LetterTable table;
  TracingStrokes strokes;
  std::vector<HurufCollection> cells;  // the picker's pictures
  std::array<std::shared_ptr<engine::Sprite>, 7> cellMarks;
  std::shared_ptr<engine::Sprite> cellTasydid;
  int cellGlyphPixels = 0;
  std::vector<HurufCollection> exerciseLetters;
  TracingTemplate::Glyphs exerciseGlyphs;  // without the letter, which varies
};

float heightOf(const std::shared_ptr<engine::Sprite>& sprite) {
  return sprite ? static_cast<float>(sprite->rect().height) : 0;
}

// How far any letter with its marks reaches above and below the baseline.
struct Reach {
  float above = 0, below = 0;
};

Reach reachOf(const std::vector<HurufCollection>& letters,
              const std::array<std::shared_ptr<engine::Sprite>, 7>& marks, float markGap) {
  Reach reach;
  for (const HurufCollection& letter : letters)
    if (const auto& sprite = letter.hurufSprite) {
      reach.above = std::max(reach.above, sprite->inkOffset.y + heightOf(sprite));
      reach.below = std::max(reach.below, -sprite->inkOffset.y);
    }
  float upper = 0, lower = 0;
  for (T mark : kForms) {
    const float height = heightOf(marks[static_cast<size_t>(mark)]);
    if (mark == T::KASRAH || mark == T::KASRAHTAIN) lower = std::max(lower, height);
    else upper = std::max(upper, height);
  }
  reach.above += markGap + upper;
  reach.below += markGap + lower;
  return reach;
}

// The glyph size at which every letter with any mark and its label fits a cell.
int cellGlyphPixels(const LetterTable& table) {
  constexpr int kTrial = 200;
  const Reach trial = reachOf(table.withSprites("arabic", kTrial),
                              table.markSprites("arabic", kTrial), kMarkGapShare * kTrial);
  const float room = kCellSize.y - 2 * kCellPadding - kCellLabelSize * 1.5f;
  return static_cast<int>(std::floor(kTrial * room / (trial.above + trial.below)));
}

Content loadContent(const std::string& tracingDirectory) {
  Content content;
  content.table = LetterTable::load(LetterTable::defaultPath());
  content.strokes = TracingStrokes::load(tracingDirectory);
  content.cellGlyphPixels = cellGlyphPixels(content.table);
  content.cells = content.table.withSprites("arabic", content.cellGlyphPixels);
  content.cellMarks = content.table.markSprites("arabic", content.cellGlyphPixels);
  content.cellTasydid = content.table.tasydidSprite("arabic", content.cellGlyphPixels);
  const int exercise = TracingPracticeScene::kExerciseGlyphPixels;
  content.exerciseLetters = content.table.withSprites("arabic", exercise);
  content.exerciseGlyphs.marks = content.table.markSprites("arabic", exercise);
  content.exerciseGlyphs.tasydid = content.table.tasydidSprite("arabic", exercise);
  content.exerciseGlyphs.star = engine::GlyphSprites::shared().glyph("latin", kStar, kStarPixels);
  return content;
}

void reportStrokes(const Content& content) {
  for (const std::string& error : content.strokes.errors) engine::Log::error(error);
  std::string missing;
  for (const LetterTable::Letter& letter : content.table.letters)
    if (!content.strokes.usable(letter.huruf))
      missing += (missing.empty() ? "" : ", ") + letter.name;
  if (!missing.empty()) engine::Log::info("Letters that cannot be traced yet: " + missing);
}

std::vector<LetterTracingCollection> buildExercises(const Content& content,
                                                    TracingTemplates& shelf) {
  const TracingLook look = TracingPracticeScene::exerciseLook();
  std::vector<LetterTracingCollection> collections(content.table.letters.size());
  for (size_t i = 0; i < content.table.letters.size(); ++i) {
    const LetterTable::Letter& letter = content.table.letters[i];
    const TracingStrokeList* strokes = content.strokes.lettersFor(letter.huruf);
    if (!strokes || !content.strokes.marksUsable) continue;
    TracingTemplate::Glyphs glyphs = content.exerciseGlyphs;
    glyphs.letter = content.exerciseLetters[i].hurufSprite;
    for (T form : kForms) {
      const std::string name =
          letter.name + "_" + TracingStrokes::markNames()[static_cast<int>(form)];
      Node& root = shelf.keep(TracingTemplate::build(
          name, glyphs, *strokes, content.strokes.marks[static_cast<size_t>(form)], form, look));
      collections[i].letterTracing.push_back(root.getComponent<LetterTracing>());
    }
  }
  return collections;
}

engine::Image& addImage(Node& parent, const char* name,
                        const std::shared_ptr<engine::Sprite>& sprite, Color color) {
  Node& node = parent.addChild(name);
  auto& image = node.addComponent<engine::Image>();
  image.sprite = sprite;
  image.color = color;
  image.raycastTarget = false;
  return image;
}

// One cell of the picker: a white tile with the letter, its mark and the Latin
// reading under it, the whole tile a button.
Huruf& buildCell(const Content& content, TracingTemplates& shelf) {
  Node& cell = shelf.keep(Node::create("huruf"));
  cell.rect().sizeDelta = kCellSize;
  cell.addComponent<engine::Image>().color = Color::white();
  cell.addComponent<engine::Button>();
  Huruf& huruf = cell.addComponent<Huruf>();

  const float gap = kMarkGapShare * content.cellGlyphPixels;
  const Reach reach = reachOf(content.cells, content.cellMarks, gap);
  const float labelHeight = kCellLabelSize * 1.3f;
  const float total = reach.above + reach.below + labelHeight;
  const float baseline = total / 2 - reach.above;

  huruf.hurufImage = &addImage(cell, "hurufImage", content.cells.front().hurufSprite, kInk);
  const char* names[] = {"fatah",      "kasrah",     "dommah", "fatahtain",
                         "kasrahtain", "dommahtain", "sukun"};
  engine::Ref<Node>* marks[] = {&huruf.fatah,     &huruf.kasrah,     &huruf.dommah,
                                &huruf.fatahtain, &huruf.kasrahtain, &huruf.dommahtain,
                                &huruf.sukun};
  for (size_t i = 0; i < std::size(marks); ++i)
    *marks[i] = &addImage(cell, names[i], content.cellMarks[i], kMarkInk).node();
  huruf.tasydid = &addImage(cell, "tasydid", content.cellTasydid, kMarkInk).node();

  Node& label = cell.addChild("latinText");
  label.rect().place({0.5f, 0.5f}, {0, baseline - reach.below - labelHeight / 2},
                     {kCellSize.x, labelHeight});
  huruf.latinText = &label.addComponent<engine::Text>();
  huruf.latinText->font = "latin-bold";
  huruf.latinText->fontSize = kCellLabelSize;
  huruf.latinText->color = kThemeColor;

  auto& layout = cell.addComponent<TandaBacaLayout>();
  layout.baseline = {0, baseline};
  layout.markGap = gap;
  huruf.SetHuruf(content.cells.front().hurufSprite, "", T::FATAH, false);
  return huruf;
}

engine::Button& boldButton(Node& parent, const char* name, Color color, const char* label,
                           int fontSize, Color textColor) {
  engine::Button& button = SceneWidgets::labelledButton(parent, name, color, label, fontSize);
  auto* text = button.getComponentInChildren<engine::Text>();
  text->font = "latin-bold";
  text->color = textColor;
  return button;
}

void addTitle(Node& parent, const std::string& title, Vec2 anchor, Vec2 position, int fontSize) {
  Node& node = parent.addChild("Title");
  node.rect().place(anchor, position, {1000, fontSize * 1.5f});
  auto& text = node.addComponent<engine::Text>();
  text.text = title;
  text.font = "latin-bold";
  text.fontSize = fontSize;
  text.color = kThemeColor;
}

Node& buildPicker(Node& root, const Content& content, TracingTemplates& shelf) {
  Node& canvas = root.addChild("pilihanHurufCanvas");
  canvas.rect().stretch();
  addTitle(canvas, "Pilih Huruf", {0.5f, 1}, {0, -100}, 84);

  const int rows = (static_cast<int>(content.table.letters.size()) + kColumns - 1) / kColumns;
  const Vec2 gridSize{kColumns * kCellSize.x + (kColumns - 1) * kCellSpacing.x,
                      rows * kCellSize.y + (rows - 1) * kCellSpacing.y};
  Node& container = canvas.addChild("hurufContainer");
  container.rect().place({0.5f, 1}, {0, -180 - gridSize.y / 2}, gridSize);
  auto& grid = container.addComponent<engine::GridLayout>();
  grid.cellSize = kCellSize;
  grid.spacing = kCellSpacing;
  grid.columns = kColumns;
  grid.startCorner = engine::GridLayout::Corner::UpperRight;

  auto& picker = canvas.addComponent<PilihanHuruf>();
  picker.hurufTemplate = &buildCell(content, shelf);
  picker.hurufContainer = &container;
  picker.themeColor = kThemeColor;
  const Vec2 bottom{0.5f, 0};
  const Vec2 size{340, 120};
  struct MarkButton {
    engine::Ref<engine::Button>& field;
    const char* name;
    const char* label;
    Vec2 position;
  };
  const MarkButton buttons[] = {
      {picker.fatahBtn, "fatahBtn", "Fathah", {352, 240}},
      {picker.kasrahBtn, "kasrahBtn", "Kasrah", {0, 240}},
      {picker.dommahBtn, "dommahBtn", "Dhommah", {-352, 240}},
      {picker.fatahtainBtn, "fatahtainBtn", "Fathatain", {352, 100}},
      {picker.kasrahtainBtn, "kasrahtainBtn", "Kasratain", {0, 100}},
      {picker.dommahtainBtn, "dommahtainBtn", "Dhommatain", {-352, 100}},
  };
  for (const MarkButton& b : buttons) {
    engine::Button& button = boldButton(canvas, b.name, Color::white(), b.label, 46, kThemeColor);
    button.rect().place(bottom, b.position, size);
    b.field = &button;
  }
  return canvas;
}

Node& buildPainting(Node& root, LatihanMenulis2& latihan, TracingPracticeButtons& buttons) {
  Node& canvas = root.addChild("paintingCanvas");
  canvas.rect().stretch();

  Node& label = canvas.addChild("latinText");
  label.rect().place({0.5f, 1}, {0, -135}, {1000, 190});
  auto& text = label.addComponent<engine::Text>();
  text.font = "latin-bold";
  text.fontSize = 130;
  text.color = kThemeColor;
  latihan.latinText = &text;

  const TracingLook look = TracingPracticeScene::exerciseLook();
  Node& area = canvas.addChild("drawContainer");
  area.rect().place({0.5f, 0}, {0, 360 + look.area.y / 2}, look.area);
  latihan.drawContainer = &area;

  engine::Button& back =
      boldButton(canvas, "kembaliBtn", kThemeColor, "Kembali", 66, Color::white());
  back.rect().place({0.5f, 0}, {-265, 175}, {480, 180});
  engine::Button& again =
      boldButton(canvas, "ulangiBtn", kRestartColor, "Ulangi", 66, Color::white());
  again.rect().place({0.5f, 0}, {265, 175}, {480, 180});
  buttons.kembaliBtn = &back;
  buttons.ulangiBtn = &again;
  return canvas;
}

void buildMessage(engine::Scene& scene, const std::string& reason) {
  engine::Log::error("The tracing practice cannot start: " + reason);
  Node& root = SceneWidgets::screenRoot(scene, kBackground);
  addTitle(root, "Huruf belum bisa dimuat.", {0.5f, 0.5f}, {0, 0}, 70);
}

}  // namespace

TracingLook TracingPracticeScene::exerciseLook() {
  TracingLook look;
  look.markGap = kMarkGapShare * kExerciseGlyphPixels;
  return look;
}

TracingTemplate::Glyphs TracingPracticeScene::exerciseGlyphs(const LetterTable& table,
                                                             size_t letter) {
  TracingTemplate::Glyphs glyphs;
  glyphs.letter = engine::GlyphSprites::shared().glyph("arabic", table.letters.at(letter).huruf,
                                                       kExerciseGlyphPixels);
  glyphs.marks = table.markSprites("arabic", kExerciseGlyphPixels);
  glyphs.tasydid = table.tasydidSprite("arabic", kExerciseGlyphPixels);
  glyphs.star = engine::GlyphSprites::shared().glyph("latin", kStar, kStarPixels);
  return glyphs;
}

void TracingPracticeScene::build(engine::Scene& scene) {
  buildFrom(scene, TracingStrokes::defaultDirectory());
}

void TracingPracticeScene::buildFrom(engine::Scene& scene, const std::string& tracingDirectory) {
  Content content;
  try {
    content = loadContent(tracingDirectory);
  } catch (const std::exception& e) {
    buildMessage(scene, e.what());
    return;
  }
  if (content.table.letters.empty()) {
    buildMessage(scene, "the letter table is empty");
    return;
  }
  reportStrokes(content);

  Node& root = SceneWidgets::screenRoot(scene, kBackground);
  Node& practice = root.addChild("TracingPractice");
  auto& shelf = practice.addComponent<TracingTemplates>();
  practice.addComponent<HurufCollections>().collection = content.cells;
  auto& latihan = practice.addComponent<LatihanMenulis2>();
  latihan.letterTracingCollections = buildExercises(content, shelf);
  auto& pages = practice.addComponent<LatihanMenulisPageManager>();
  auto& buttons = practice.addComponent<TracingPracticeButtons>();
  buttons.pageManager = &pages;
  buttons.latihanMenulis = &latihan;

  pages.pilihanHurufCanvas = &buildPicker(root, content, shelf);
  pages.paintingCanvas = &buildPainting(root, latihan, buttons);
  pages.paintingCanvas->setActive(false);
}
