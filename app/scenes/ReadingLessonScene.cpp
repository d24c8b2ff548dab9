#include "app/scenes/ReadingLessonScene.h"

#include <algorithm>
#include <string>

#include "app/reading/Huruf.h"
#include "app/reading/LetterTable.h"
#include "app/reading/RozivorAdevudo.h"
#include "app/reading/RozivorAdevudoPageManager.h"
#include "app/reading/TandaBacaLayout.h"
#include "app/scenes/SceneWidgets.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/gfx/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace {

using engine::Color;
using engine::Node;
using engine::Vec2;

const Color kThemeColor = Color::hex(0x2A9D8F);
const Color kBackground = Color::hex(0xFFF6E3);
const Color kBoard = Color::white();
const Color kInk = Color::hex(0x264653);
const Color kMarkInk = Color::hex(0xD1495B);
const Color kNextColor = Color::hex(0xF4A261);

// How one row lays out its views: letters drawn at the row's share of the
// glyph size, side by side, with the Latin label under each letter.
struct RowLook {
  const char* container;
  const char* view;  // element i is named VIEW + i, or VIEW alone for one view
  int count;
  float glyphScale;
  float spacing;  // between view centres
  int labelFontSize;
};

constexpr RowLook kSatu{"satuHurufContainer", "satuHuruf", 1, 1.0f, 0, 120};
constexpr RowLook kDua{"duaHurufContainer", "duaHuruf", 2, 0.72f, 440, 100};
constexpr RowLook kTiga{"tigaHurufContainer", "tigaHuruf", 3, 0.54f, 330, 84};

// Where the letters' baseline sits in the board, from its centre.
constexpr float kBaselineY = 20;
// Between a mark and the letter's ink, in glyph pixels.
constexpr float kMarkGap = 18;

Node& markNode(Node& view, const char* name, const std::shared_ptr<engine::Sprite>& sprite) {
  Node& node = view.addChild(name);
  auto& image = node.addComponent<engine::Image>();
  image.sprite = sprite;
  image.color = kMarkInk;
  image.raycastTarget = false;
  return node;
}

// The lowest ink of any letter with a kasrah under it, in glyph pixels below the baseline.
float deepestReach(const ReadingLessonScene::Content& content) {
  float lowest = 0;
  for (const HurufCollection& record : content.table)
    if (record.hurufSprite) lowest = std::min(lowest, record.hurufSprite->inkOffset.y);
  const auto& kasrah = content.marks[static_cast<size_t>(Huruf::TandaBaca::KASRAH)];
  const float kasrahHeight = kasrah ? static_cast<float>(kasrah->rect().height) : 0;
  return -lowest + kMarkGap + kasrahHeight;
}

engine::Ref<Huruf> buildView(Node& container, const std::string& name, const RowLook& look,
                             float x, const ReadingLessonScene::Content& content) {
  Node& view = container.addChild(name);
  const float glyph = content.glyphPixels * look.glyphScale;
  view.rect().place({0.5f, 0.5f}, {x, kBaselineY}, {glyph, glyph * 1.6f});
  Huruf& huruf = view.addComponent<Huruf>();

  Node& image = view.addChild("hurufImage");
  huruf.hurufImage = &image.addComponent<engine::Image>();
  huruf.hurufImage->color = kInk;
  huruf.hurufImage->raycastTarget = false;

  using T = Huruf::TandaBaca;
  auto mark = [&](const char* markName, T value) -> Node& {
    return markNode(view, markName, content.marks[static_cast<size_t>(value)]);
  };
  huruf.fatah = &mark("fatah", T::FATAH);
  huruf.kasrah = &mark("kasrah", T::KASRAH);
  huruf.dommah = &mark("dommah", T::DOMMAH);
  huruf.fatahtain = &mark("fatahtain", T::FATAHTAIN);
  huruf.kasrahtain = &mark("kasrahtain", T::KASRAHTAIN);
  huruf.dommahtain = &mark("dommahtain", T::DOMMAHTAIN);
  huruf.sukun = &mark("sukun", T::SUKUN);
  huruf.tasydid = &markNode(view, "tasydid", content.tasydid);
  for (Node* shown : {&*huruf.kasrah, &*huruf.dommah, &*huruf.fatahtain, &*huruf.kasrahtain,
                      &*huruf.dommahtain, &*huruf.sukun, &*huruf.tasydid})
    shown->setActive(false);

  Node& label = view.addChild("latinText");
  const float labelY = -deepestReach(content) * look.glyphScale - look.labelFontSize * 0.7f;
  label.rect().place({0.5f, 0.5f}, {0, labelY}, {std::max(glyph, 300.0f), look.labelFontSize * 1.4f});
  label.rect().localScale = {0, 0, 0};
  huruf.latinText = &label.addComponent<engine::Text>();
  huruf.latinText->font = "latin-bold";
  huruf.latinText->fontSize = look.labelFontSize;
  huruf.latinText->color = kThemeColor;

  auto& layout = view.addComponent<TandaBacaLayout>();
  layout.glyphScale = look.glyphScale;
  layout.markGap = kMarkGap;
  return &huruf;
}

// Element 0 is the leftmost view; the rightmost is read first.
std::vector<engine::Ref<Huruf>> buildRow(Node& board, const RowLook& look,
                                         const ReadingLessonScene::Content& content) {
  Node& container = board.addChild(look.container);
  container.rect().stretch();
  std::vector<engine::Ref<Huruf>> views;
  const float first = -look.spacing * (look.count - 1) / 2;
  for (int i = 0; i < look.count; ++i) {
    const std::string name = look.count == 1 ? look.view : look.view + std::to_string(i);
    views.push_back(buildView(container, name, look, first + look.spacing * i, content));
  }
  return views;
}

// A choice or mode button with the off look; the controller or the caller turns it on.
engine::Button& toggleButton(Node& parent, const char* name, const char* label, Vec2 anchor,
                             Vec2 position, Vec2 size) {
  engine::Button& button = SceneWidgets::labelledButton(parent, name, Color::white(), label, 60);
  button.rect().place(anchor, position, size);
  auto* text = button.getComponentInChildren<engine::Text>();
  text->font = "latin-bold";
  text->color = kThemeColor;
  return button;
}

void showOn(engine::Button& button) {
  button.image()->color = kThemeColor;
  button.getComponentInChildren<engine::Text>()->color = Color::white();
}

Node& canvasWithBackground(engine::Scene& scene) {
  Node& root = scene.createRoot("Canvas");
  root.addComponent<engine::Canvas>();
  Node& background = root.addChild("Background");
  background.rect().stretch();
  background.addComponent<engine::Image>().color = kBackground;
  return root;
}

void buildTitle(Node& root, const std::string& title, Vec2 anchor, Vec2 position, int fontSize) {
  Node& node = root.addChild("Title");
  node.rect().place(anchor, position, {1000, fontSize * 1.5f});
  auto& text = node.addComponent<engine::Text>();
  text.text = title;
  text.font = "latin-bold";
  text.fontSize = fontSize;
  text.color = kThemeColor;
}

void wireButtons(Node& root, RozivorAdevudo& lesson) {
  const Vec2 modeSize{320, 150};
  lesson.satuHurufBtn = &toggleButton(root, "satuHurufBtn", "1 Huruf", {0.5f, 1}, {-350, -270}, modeSize);
  lesson.duaHurufBtn = &toggleButton(root, "duaHurufBtn", "2 Huruf", {0.5f, 1}, {0, -270}, modeSize);
  lesson.tigaHurufBtn = &toggleButton(root, "tigaHurufBtn", "3 Huruf", {0.5f, 1}, {350, -270}, modeSize);

  const Vec2 choiceSize{320, 140};
  lesson.fatahBtn = &toggleButton(root, "fatahBtn", "Fathah", {0.5f, 0}, {-350, 560}, choiceSize);
  lesson.kasrahBtn = &toggleButton(root, "kasrahBtn", "Kasrah", {0.5f, 0}, {0, 560}, choiceSize);
  lesson.dommahBtn = &toggleButton(root, "dommahBtn", "Dhommah", {0.5f, 0}, {350, 560}, choiceSize);
  lesson.tanwinBtn = &toggleButton(root, "tanwinBtn", "Tanwin", {0.5f, 0}, {-350, 400}, choiceSize);
  lesson.sukunBtn = &toggleButton(root, "sukunBtn", "Sukun", {0.5f, 0}, {0, 400}, choiceSize);
  lesson.tasydidBtn = &toggleButton(root, "tasydidBtn", "Tasydid", {0.5f, 0}, {350, 400}, choiceSize);
  // The first choices: fatah only.
  showOn(*lesson.fatahBtn);

  engine::Button& next = SceneWidgets::labelledButton(root, "nextBtn", kNextColor, "Lanjut", 84);
  next.rect().place({0.5f, 0}, {0, 160}, {640, 190});
  auto* nextText = next.getComponentInChildren<engine::Text>();
  nextText->font = "latin-bold";
  nextText->color = Color::white();
  lesson.nextBtn = &next;
}

void buildMessage(engine::Scene& scene, const std::string& reason) {
  engine::Log::error("The reading lesson cannot start: " + reason);
  Node& root = canvasWithBackground(scene);
  buildTitle(root, "Huruf belum bisa dimuat.", {0.5f, 0.5f}, {0, 0}, 70);
}

}  // namespace

ReadingLessonScene::Content ReadingLessonScene::loadContent() {
  const LetterTable table = LetterTable::load(LetterTable::defaultPath());
  Content content;
  content.glyphPixels = kGlyphPixels;
  content.table = table.withSprites("arabic", kGlyphPixels);
  content.marks = table.markSprites("arabic", kGlyphPixels);
  content.tasydid = table.tasydidSprite("arabic", kGlyphPixels);
  return content;
}

void ReadingLessonScene::build(engine::Scene& scene) {
  Content content;
  try {
    content = loadContent();
  } catch (const std::exception& e) {
    buildMessage(scene, e.what());
    return;
  }
  buildWith(scene, content);
}

void ReadingLessonScene::buildWith(engine::Scene& scene, const Content& content) {
  if (content.table.empty()) {
    buildMessage(scene, "the letter table is empty");
    return;
  }
  Node& root = canvasWithBackground(scene);
  buildTitle(root, "Ayo Membaca!", {0.5f, 1}, {0, -110}, 84);

  Node& board = root.addChild("Board");
  board.rect().place({0.5f, 0}, {0, 1115}, {1000, 860});
  board.addComponent<engine::Image>().color = kBoard;
  const engine::Ref<Huruf> satu = buildRow(board, kSatu, content).front();
  std::vector<engine::Ref<Huruf>> dua = buildRow(board, kDua, content);
  std::vector<engine::Ref<Huruf>> tiga = buildRow(board, kTiga, content);

  Node& lessonNode = root.addChild("ReadingLesson");
  auto& lesson = lessonNode.addComponent<RozivorAdevudo>();
  lesson.hurufCollections = content.table;
  lesson.themeColor = kThemeColor;
  wireButtons(root, lesson);

  auto& pages = lessonNode.addComponent<RozivorAdevudoPageManager>();
  pages.satuHurufContainer = board.find(kSatu.container);
  pages.duaHurufContainer = board.find(kDua.container);
  pages.tigaHurufContainer = board.find(kTiga.container);
  pages.setViews(satu, std::move(dua), std::move(tiga));
}
