/*
 * Builds the tracing scene from loaded content: a picker page and a painting page under one root,
 * with the components that run the practice on a "TracingPractice" node. buildFrom loads the
 * table, strokes and glyphs first and falls back to a message screen if that fails. The content is
 * then shared, read-only, with one factory per traceable letter, which builds an exercise when a
 * form is asked for and puts it on the TracingTemplates shelf. The shelf, the exercise component
 * and the button component have to exist before the pages, because buildPicker and buildPainting
 * fill them in.
 */
#include "app/scenes/TracingPracticeScene.h"

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/ads/SceneAds.h"
#include "app/audio/FeedbackSpeaker.h"
#include "app/audio/SpeakerButton.h"
#include "app/audio/SyllableSpeaker.h"
#include "app/progress/FormStars.h"
#include "app/progress/LetterProgress.h"
#include "app/progress/PickerProgress.h"
#include "app/reading/Huruf.h"
#include "app/reading/HurufCollections.h"
#include "app/reading/LetterTable.h"
#include "app/scenes/LetterGrid.h"
#include "app/scenes/Palette.h"
#include "app/scenes/SceneWidgets.h"
#include "app/shell/Icon.h"
#include "app/shell/IconButton.h"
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
#include "engine/ui/Text.h"

namespace {

using engine::Color;
using engine::Node;
using engine::Vec2;
using T = Huruf::TandaBaca;

const Color kThemeColor = Palette::kTheme;
const Color kBackground = Palette::kPaper;
const Color kRestartColor = Palette::kAccent;
// The colour of the demonstration's pen, which the button sets going.
const Color kExampleColor = Palette::kInk;

constexpr int kStarPixels = 200;

// A form number is a place in this list: makeForm(4) builds KASRAHTAIN. Numbers must stay within 0
// to 5, and reordering the list changes what each one builds.
constexpr T kForms[] = {T::FATAH, T::KASRAH, T::DOMMAH, T::FATAHTAIN, T::KASRAHTAIN, T::DOMMAHTAIN};

// Owns the detached templates the scene instantiates: the picker's cell and
// every exercise. They live as long as the scene and never run themselves.
class TracingTemplates : public engine::ComponentOf<TracingTemplates> {
 public:
  std::shared_ptr<std::vector<std::unique_ptr<Node>>> shelf =
      std::make_shared<std::vector<std::unique_ptr<Node>>>();

  // The reference stays good as the shelf grows: the vector moves its unique pointers, while the
  // nodes stay where they are. NODE must not be null, as it is dereferenced at once.
  Node& keep(std::unique_ptr<Node> node) { return *shelf->emplace_back(std::move(node)); }

  void visitFields(engine::FieldVisitor& visitor) override {
    nlohmann::json names = nlohmann::json::array();
    for (const auto& node : *shelf) names.push_back(node->name());
    visitor.shown("templates", names);
  }
};

// The painting canvas's buttons: back to the picker, show the strokes, start again.
class TracingPracticeButtons : public engine::ComponentOf<TracingPracticeButtons> {
 public:
  engine::Ref<engine::Button> kembaliBtn;
  engine::Ref<engine::Button> contohBtn;
  engine::Ref<engine::Button> ulangiBtn;
  engine::Ref<LatihanMenulisPageManager> pageManager;
  engine::Ref<LatihanMenulis2> latihanMenulis;

  void start() override {
    // buildPainting sets the buttons after this component has been added, so the listeners are
    // attached at start and not on construction. A button left unset is passed over.
    if (kembaliBtn) kembaliBtn->onClick.addListener(*this, [this] { KembaliClick(); });
    if (contohBtn) contohBtn->onClick.addListener(*this, [this] { ContohClick(); });
    if (ulangiBtn) ulangiBtn->onClick.addListener(*this, [this] { UlangiClick(); });
  }

  void visitFields(engine::FieldVisitor& visitor) override {
    visitor.field("kembaliBtn", kembaliBtn);
    visitor.field("contohBtn", contohBtn);
    visitor.field("ulangiBtn", ulangiBtn);
    visitor.field("pageManager", pageManager);
    visitor.field("latihanMenulis", latihanMenulis);
  }

 private:
  void KembaliClick() {
    if (pageManager) pageManager->ShowPilihanHuruf();
  }
  void ContohClick() {
    if (latihanMenulis) latihanMenulis->Demonstrate();
  }
  void UlangiClick() {
    if (latihanMenulis) latihanMenulis->Reset();
  }
};

// Everything loaded before the first node is built. exerciseGlyphs runs parallel to table.letters,
// so one index serves for both.
struct Content {
  LetterTable table;
  std::shared_ptr<const TracingStrokes> strokes;
  LetterGrid::Pictures cells;                           // the picker's
  std::vector<TracingTemplate::Glyphs> exerciseGlyphs;  // by letter
};

Content loadContent(const std::string& tracingDirectory) {
  Content content;
  content.table = LetterTable::load(LetterTable::defaultPath());
  content.strokes =
      tracingDirectory == TracingStrokes::defaultDirectory()
          ? TracingStrokes::shipped()
          : std::make_shared<const TracingStrokes>(TracingStrokes::load(tracingDirectory));
  content.cells = LetterGrid::pictures(content.table, FormStars::kStripHeight);
  for (size_t i = 0; i < content.table.letters.size(); ++i)
    content.exerciseGlyphs.push_back(TracingPracticeScene::exerciseGlyphs(content.table, i));
  return content;
}

// Logs each stroke error on its own line, then one info line with the names of the letters that
// lack usable strokes, joined by commas. If there are none, that line is left out.
void reportStrokes(const Content& content) {
  for (const std::string& error : content.strokes->errors) engine::Log::error(error);
  std::string missing;
  for (const LetterTable::Letter& letter : content.table.letters)
    if (!content.strokes->usable(letter.huruf))
      missing += (missing.empty() ? "" : ", ") + letter.name;
  if (!missing.empty()) engine::Log::info("Letters that cannot be traced yet: " + missing);
}

// The strokes are dereferenced without a test, because buildExercises makes a factory only for
// letters where lettersFor finds some. The mark's strokes are indexed by the value of FORM itself,
// not by its place in kForms.
std::unique_ptr<Node> buildExercise(const Content& content, size_t letter, T form) {
  const LetterTable::Letter& shown = content.table.letters[letter];
  const TracingStrokeList& strokes = *content.strokes->lettersFor(shown.huruf);
  return TracingTemplate::build(shown.name + "_" + Huruf::tandaBacaName(form),
                                content.exerciseGlyphs[letter], strokes,
                                content.strokes->marks[static_cast<size_t>(form)], form,
                                TracingPracticeScene::exerciseLook());
}

// Each letter's forms are built when first wanted (a letter picked, its
// next form made ready), not here: all 168 took two frames of the load.
std::vector<LetterTracingCollection> buildExercises(std::shared_ptr<const Content> content,
                                                    TracingTemplates& shelf) {
  // One entry for each letter, in table order. A letter that cannot be traced keeps its entry with
  // makeForm left unset, so index i means the same letter here as in the table.
  std::vector<LetterTracingCollection> collections(content->table.letters.size());
  // Each form is a letter with a mark, so without usable mark strokes no letter gets a factory.
  if (!content->strokes->marksUsable) return collections;
  for (size_t i = 0; i < content->table.letters.size(); ++i) {
    if (!content->strokes->lettersFor(content->table.letters[i].huruf)) continue;
    // The closure holds its own share of the content, which keeps the table, strokes and glyphs
    // alive after buildFrom returns. The shelf is held only as a Ref, so it is tested at each
    // call.
    collections[i].makeForm = [content, i, shelf = engine::Ref<TracingTemplates>(&shelf)](
                                  int form) -> engine::Ref<LetterTracing> {
      if (!shelf) return {};
      // Shelved first, so that the node has an owner before a reference to its LetterTracing is
      // handed out. Each call builds a new exercise; form 2 gives the letter with DOMMAH.
      return shelf->keep(buildExercise(*content, i, kForms[form])).getComponent<LetterTracing>();
    };
  }
  return collections;
}

Node& buildPicker(Node& root, const Content& content, TracingTemplates& shelf) {
  Node& canvas = root.addChild("pilihanHurufCanvas");
  canvas.rect().stretch();
  SceneWidgets::title(canvas, "Pilih Huruf", {0.5f, 1}, {0, -100}, 84,
                      SceneWidgets::kBetweenCornersWidth);

  Node& container =
      LetterGrid::container(canvas, static_cast<int>(content.table.letters.size()), 180);

  auto& picker = canvas.addComponent<PilihanHuruf>();
  // The cell is a template that stays on the shelf, outside the canvas. The stars are built into
  // it so that cells made from it have them too.
  Node& cell = shelf.keep(LetterGrid::cell(content.cells));
  FormStars::build(cell, Palette::kAccent, Palette::kFaint, Palette::kCard);
  picker.hurufTemplate = cell.getComponent<Huruf>();
  canvas.addComponent<PickerProgress>();
  picker.hurufContainer = &container;
  picker.themeColor = kThemeColor;
  const Vec2 bottom{0.5f, 0};
  const Vec2 size{340, 120};
  // Ties a button to the picker's field for it. FIELD is a reference, so the loop below fills the
  // picker itself although the array is const.
  struct MarkButton {
    engine::Ref<engine::Button>& field;
    const char* name;
    T form;
    Vec2 position;
  };
  // Rows run from the right, so FATAH is at +352. Buttons 340 wide at steps of 352 leave gaps of
  // 12; rows at 240 and 100, each 120 tall, leave 20 between them.
  const MarkButton buttons[] = {
      {picker.fatahBtn, "fatahBtn", T::FATAH, {352, 240}},
      {picker.kasrahBtn, "kasrahBtn", T::KASRAH, {0, 240}},
      {picker.dommahBtn, "dommahBtn", T::DOMMAH, {-352, 240}},
      {picker.fatahtainBtn, "fatahtainBtn", T::FATAHTAIN, {352, 100}},
      {picker.kasrahtainBtn, "kasrahtainBtn", T::KASRAHTAIN, {0, 100}},
      {picker.dommahtainBtn, "dommahtainBtn", T::DOMMAHTAIN, {-352, 100}},
  };
  for (const MarkButton& b : buttons) {
    // Small enough that the longest, "Dhommatain", keeps clear of the edges.
    engine::Button& button = SceneWidgets::boldButton(
        canvas, b.name, Color::white(), Huruf::tandaBacaLabel(b.form), 40, kThemeColor);
    button.rect().place(bottom, b.position, size);
    b.field = &button;
  }
  return canvas;
}

Node& buildPainting(Node& root, LatihanMenulis2& latihan, TracingPracticeButtons& buttons) {
  Node& canvas = root.addChild("paintingCanvas");
  canvas.rect().stretch();

  Node& label = canvas.addChild("latinText");
  label.rect().place({0.5f, 1}, {0, -135}, {SceneWidgets::kBetweenCornersWidth, 190});
  auto& text = label.addComponent<engine::Text>();
  text.font = "latin-bold";
  text.fontSize = 130;
  text.color = kThemeColor;
  latihan.latinText = &text;

  const TracingLook look = TracingPracticeScene::exerciseLook();
  Node& area = canvas.addChild("drawContainer");
  // Placed by its centre, so half the height is added to keep the lower edge at 360: an area 900
  // tall would have its centre at 810.
  area.rect().place({0.5f, 0}, {0, 360 + look.area.y / 2}, look.area);
  latihan.drawContainer = &area;

  // Between the exercise and the buttons: the word of praise for a finished form.
  Node& praise = canvas.addChild("praiseText");
  // Its 96 units centred on 313 reach from 265, the top edge of the buttons below (175 plus half
  // of 180), to 361, about where the drawing area begins.
  praise.rect().place({0.5f, 0}, {0, 313}, {SceneWidgets::kBetweenCornersWidth, 96});
  auto& praiseText = praise.addComponent<engine::Text>();
  praiseText.font = "latin-bold";
  praiseText.fontSize = 76;
  praiseText.color = Palette::kMarkInk;
  latihan.praiseText = &praiseText;

  const Vec2 buttonSize{330, 180};
  engine::Button& back =
      IconButton::build(canvas, "kembaliBtn", kThemeColor, "Kembali", 46, Color::white(),
                        Icon::Kind::Grid, IconButton::Layout::Above);
  back.rect().place({0.5f, 0}, {-350, 175}, buttonSize);
  engine::Button& example =
      SceneWidgets::boldButton(canvas, "contohBtn", kExampleColor, "Contoh", 60, Color::white());
  example.rect().place({0.5f, 0}, {0, 175}, buttonSize);
  engine::Button& again =
      SceneWidgets::boldButton(canvas, "ulangiBtn", kRestartColor, "Ulangi", 60, Color::white());
  again.rect().place({0.5f, 0}, {350, 175}, buttonSize);
  buttons.kembaliBtn = &back;
  buttons.contohBtn = &example;
  buttons.ulangiBtn = &again;

  // Says the form's syllable again, beside its reading.
  engine::Button& speakerBtn =
      SpeakerButton::build(canvas, "speakerBtn", kThemeColor, Color::white());
  speakerBtn.rect().place({1, 1}, {-130, -135}, {170, 170});
  latihan.node().addComponent<SyllableSpeaker>().speakerBtn = &speakerBtn;
  latihan.node().addComponent<FeedbackSpeaker>();
  return canvas;
}

void buildMessage(engine::Scene& scene, const std::string& reason) {
  SceneWidgets::messageScreen(scene, "The tracing practice cannot start: " + reason,
                              "Huruf belum bisa dimuat.");
}

}  // namespace

TracingLook TracingPracticeScene::exerciseLook() {
  TracingLook look;
  // The gap is a share of the glyph size, taken from the letter grid, so it grows in proportion at
  // the exercise size. The other fields keep their defaults.
  look.markGap = LetterGrid::kMarkGapShare * kExerciseGlyphPixels;
  return look;
}

TracingTemplate::Glyphs TracingPracticeScene::exerciseGlyphs(const LetterTable& table,
                                                             size_t letter) {
  TracingTemplate::Glyphs glyphs;
  // at() throws when LETTER is past the end of the table, where plain indexing would read out of
  // bounds.
  glyphs.letter = engine::GlyphSprites::shared().glyph("arabic", table.letters.at(letter).huruf,
                                                       kExerciseGlyphPixels);
  glyphs.marks = table.markSprites("arabic", kExerciseGlyphPixels);
  glyphs.tasydid = table.tasydidSprite("arabic", kExerciseGlyphPixels);
  glyphs.star = Icon::sprite(Icon::Kind::Star, kStarPixels);
  return glyphs;
}

void TracingPracticeScene::build(engine::Scene& scene) {
  buildFrom(scene, TracingStrokes::defaultDirectory());
}

void TracingPracticeScene::buildFrom(engine::Scene& scene, const std::string& tracingDirectory) {
  auto loaded = std::make_shared<Content>();
  try {
    *loaded = loadContent(tracingDirectory);
  } catch (const std::exception& e) {
    buildMessage(scene, e.what());
    return;
  }
  const std::shared_ptr<const Content> shared = loaded;
  const Content& content = *shared;
  // Both early exits come before screenRoot, since the message screen makes a root canvas of its
  // own.
  if (content.table.letters.empty()) {
    buildMessage(scene, "the letter table is empty");
    return;
  }
  reportStrokes(content);

  Node& root = SceneWidgets::screenRoot(scene, kBackground);
  Node& practice = root.addChild("TracingPractice");
  auto& shelf = practice.addComponent<TracingTemplates>();
  practice.addComponent<HurufCollections>().collection = content.cells.letters;
  practice.addComponent<LetterProgress>().hurufNames = LetterProgress::namesOf(content.table);
  auto& latihan = practice.addComponent<LatihanMenulis2>();
  latihan.letterTracingCollections = buildExercises(shared, shelf);
  auto& pages = practice.addComponent<LatihanMenulisPageManager>();
  auto& buttons = practice.addComponent<TracingPracticeButtons>();
  buttons.pageManager = &pages;
  buttons.latihanMenulis = &latihan;

  pages.pilihanHurufCanvas = &buildPicker(root, content, shelf);
  pages.paintingCanvas = &buildPainting(root, latihan, buttons);
  // The picker is the page seen first; the painting page is switched off once its parts are in
  // place.
  pages.paintingCanvas->setActive(false);
  SceneAds::addInterstitial(root);
  // A child of the root and not of either page, so the way back to the menu stays while the pages
  // change.
  SceneWidgets::menuButton(root);
}
