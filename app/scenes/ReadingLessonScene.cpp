#include "app/scenes/ReadingLessonScene.h"

#include <algorithm>
#include <initializer_list>
#include <string>

#include "app/ads/SceneAds.h"
#include "app/anim/CanvasAnimation.h"
#include "app/audio/SpeakerButton.h"
#include "app/audio/SyllableSpeaker.h"
#include "app/reading/Huruf.h"
#include "app/reading/LetterTable.h"
#include "app/reading/RozivorAdevudo.h"
#include "app/reading/RozivorAdevudoPageManager.h"
#include "app/reading/TandaBacaLayout.h"
#include "app/scenes/DiagnosticsServices.h"
#include "app/scenes/Palette.h"
#include "app/scenes/SceneWidgets.h"
#include "engine/core/Log.h"
#include "engine/core/RectTransform.h"
#include "engine/core/Scene.h"
#include "engine/gfx/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace {

using engine::Color;
using engine::Node;
using engine::Vec2;
using T = Huruf::TandaBaca;

const Color kThemeColor = Palette::kTheme;
const Color kBackground = Palette::kPaper;
const Color kBoard = Color::white();
const Color kInk = Palette::kInk;
const Color kMarkInk = Palette::kMarkInk;
const Color kNextColor = Palette::kAccent;
const Color kHintColor = Palette::kCard;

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

// The widest letter (shod) still fits between its neighbours in every row.
constexpr RowLook kSatu{"satuHurufContainer", "satuHuruf", 1, 1.0f, 0, 120};
constexpr RowLook kDua{"duaHurufContainer", "duaHuruf", 2, 0.85f, 460, 100};
constexpr RowLook kTiga{"tigaHurufContainer", "tigaHuruf", 3, 0.7f, 330, 88};

constexpr Vec2 kBoardSize{1000, 860};
// Between a mark and the letter's ink, and between tasydid and the vowel on it, in glyph pixels.
constexpr float kMarkGap = 18;
constexpr float kStackGap = 10;

float heightOf(const std::shared_ptr<engine::Sprite>& sprite) {
  return sprite ? static_cast<float>(sprite->rect().height) : 0;
}

// How far any letter with its marks reaches above and below the baseline, in glyph pixels.
struct Reach {
  float above = 0, below = 0;
};

Reach reachOf(const ReadingLessonScene::Content& content) {
  Reach reach;
  for (const HurufCollection& record : content.table)
    if (const auto& sprite = record.hurufSprite) {
      reach.above = std::max(reach.above, sprite->inkOffset.y + heightOf(sprite));
      reach.below = std::max(reach.below, -sprite->inkOffset.y);
    }
  auto tallest = [&](std::initializer_list<T> marks) {
    float height = 0;
    for (T mark : marks)
      height = std::max(height, heightOf(content.marks[static_cast<size_t>(mark)]));
    return height;
  };
  reach.above += kMarkGap + heightOf(content.tasydid) + kStackGap +
                 tallest({T::FATAH, T::DOMMAH, T::FATAHTAIN, T::DOMMAHTAIN, T::SUKUN});
  reach.below += kMarkGap + tallest({T::KASRAH, T::KASRAHTAIN});
  return reach;
}

// Up and down from the board's centre: the baseline of a row's letters and the
// centre of their labels, so that the tallest letter with its marks, the
// deepest and the label under it are centred together.
struct RowHeights {
  float baseline, label;
};

RowHeights heightsOf(const RowLook& look, const Reach& reach) {
  const float labelHeight = look.labelFontSize * 1.3f;
  const float labelGap = look.labelFontSize * 0.3f;
  const float total = (reach.above + reach.below) * look.glyphScale + labelGap + labelHeight;
  const float baseline = total / 2 - reach.above * look.glyphScale;
  return {baseline, baseline - reach.below * look.glyphScale - labelGap - labelHeight / 2};
}

Node& markNode(Node& view, const char* name, const std::shared_ptr<engine::Sprite>& sprite) {
  return SceneWidgets::picture(view, name, sprite, kMarkInk).node();
}

void addMarks(Huruf& huruf, const ReadingLessonScene::Content& content) {
  Node& view = huruf.node();
  const auto marks = huruf.markFields();
  for (size_t i = 0; i < marks.size(); ++i) {
    *marks[i] = &markNode(view, Huruf::kTandaBacaNames[i], content.marks[i]);
    // Until the first letter is set, the view shows plain fatah.
    (*marks[i])->setActive(i == static_cast<size_t>(T::FATAH));
  }
  huruf.tasydid = &markNode(view, "tasydid", content.tasydid);
  huruf.tasydid->setActive(false);
}

void addLabel(Huruf& huruf, const RowLook& look, float below, float width) {
  Node& label = huruf.node().addChild("latinText");
  label.rect().place({0.5f, 0.5f}, {0, below}, {width, look.labelFontSize * 1.3f});
  label.rect().localScale = {0, 0, 0};
  huruf.latinText = &label.addComponent<engine::Text>();
  huruf.latinText->font = "latin-bold";
  huruf.latinText->fontSize = look.labelFontSize;
  huruf.latinText->color = kThemeColor;
}

engine::Ref<Huruf> buildView(Node& container, const std::string& name, const RowLook& look, float x,
                             const RowHeights& heights,
                             const ReadingLessonScene::Content& content) {
  const float glyph = content.glyphPixels * look.glyphScale;
  const float width = look.spacing > 0 ? look.spacing : glyph;
  Node& view = container.addChild(name);
  // The view's centre is the letter's pen origin on the baseline.
  view.rect().place({0.5f, 0.5f}, {x, heights.baseline}, {width, glyph});
  Huruf& huruf = view.addComponent<Huruf>();

  Node& image = view.addChild("hurufImage");
  huruf.hurufImage = &image.addComponent<engine::Image>();
  huruf.hurufImage->color = kInk;
  huruf.hurufImage->raycastTarget = false;
  addMarks(huruf, content);
  addLabel(huruf, look, heights.label - heights.baseline, width);

  auto& layout = view.addComponent<TandaBacaLayout>();
  layout.glyphScale = look.glyphScale;
  layout.markGap = kMarkGap;
  layout.stackGap = kStackGap;
  return &huruf;
}

// Element 0 is the leftmost view; the rightmost is read first.
std::vector<engine::Ref<Huruf>> buildRow(Node& board, const RowLook& look,
                                         const ReadingLessonScene::Content& content) {
  Node& container = board.addChild(look.container);
  container.rect().stretch();
  const RowHeights heights = heightsOf(look, reachOf(content));
  std::vector<engine::Ref<Huruf>> views;
  const float first = -look.spacing * (look.count - 1) / 2;
  for (int i = 0; i < look.count; ++i) {
    const std::string name = look.count == 1 ? look.view : look.view + std::to_string(i);
    views.push_back(buildView(container, name, look, first + look.spacing * i, heights, content));
  }
  return views;
}

// A choice or mode button with the off look; the controller or the caller turns it on.
engine::Button& toggleButton(Node& parent, const char* name, const char* label, Vec2 anchor,
                             Vec2 position, Vec2 size) {
  engine::Button& button =
      SceneWidgets::boldButton(parent, name, Color::white(), label, 54, kThemeColor);
  button.rect().place(anchor, position, size);
  return button;
}

void showOn(engine::Button& button) {
  button.image()->color = kThemeColor;
  button.getComponentInChildren<engine::Text>()->color = Color::white();
}

void wireButtons(Node& root, RozivorAdevudo& lesson) {
  const Vec2 top{0.5f, 1};
  const Vec2 modeSize{320, 150};
  lesson.satuHurufBtn = &toggleButton(root, "satuHurufBtn", "1 Huruf", top, {-350, -270}, modeSize);
  lesson.duaHurufBtn = &toggleButton(root, "duaHurufBtn", "2 Huruf", top, {0, -270}, modeSize);
  lesson.tigaHurufBtn = &toggleButton(root, "tigaHurufBtn", "3 Huruf", top, {350, -270}, modeSize);

  const Vec2 bottom{0.5f, 0};
  const Vec2 choiceSize{320, 140};
  lesson.fatahBtn = &toggleButton(root, "fatahBtn", Huruf::tandaBacaLabel(T::FATAH), bottom,
                                  {-350, 560}, choiceSize);
  lesson.kasrahBtn = &toggleButton(root, "kasrahBtn", Huruf::tandaBacaLabel(T::KASRAH), bottom,
                                   {0, 560}, choiceSize);
  lesson.dommahBtn = &toggleButton(root, "dommahBtn", Huruf::tandaBacaLabel(T::DOMMAH), bottom,
                                   {350, 560}, choiceSize);
  lesson.tanwinBtn = &toggleButton(root, "tanwinBtn", "Tanwin", bottom, {-350, 400}, choiceSize);
  lesson.sukunBtn = &toggleButton(root, "sukunBtn", Huruf::tandaBacaLabel(T::SUKUN), bottom,
                                  {0, 400}, choiceSize);
  lesson.tasydidBtn = &toggleButton(root, "tasydidBtn", "Tasydid", bottom, {350, 400}, choiceSize);
  // The first choices: fatah only.
  showOn(*lesson.fatahBtn);

  engine::Button& next =
      SceneWidgets::boldButton(root, "nextBtn", kNextColor, "Lanjut", 84, Color::white());
  next.rect().place(bottom, {0, 160}, {640, 190});
  lesson.nextBtn = &next;
}

// The button that says the last syllable again, right of Next.
void addSpeaker(Node& root, Node& lessonNode) {
  auto& speaker = lessonNode.addComponent<SyllableSpeaker>();
  engine::Button& button = SpeakerButton::build(root, "speakerBtn", kThemeColor, Color::white());
  button.rect().place({0.5f, 0}, {435, 160}, {170, 190});
  speaker.speakerBtn = &button;
}

// The reading hint: it rests in the title's strip, between the top of the
// screen and the mode buttons, so it covers neither letters nor buttons.
Lumovara::CanvasAnimation& buildHint(Node& root) {
  Node& panel = root.addChild("petunjukBaca");
  panel.rect().place({0.5f, 1}, {0, -97}, {1040, 164});
  auto& background = panel.addComponent<engine::Image>();
  background.color = kHintColor;
  background.raycastTarget = false;
  auto& hint = panel.addComponent<Lumovara::CanvasAnimation>();
  hint.addOrRemoveSlideAnimation();

  Node& arrow = panel.addChild("panah");
  arrow.rect().place({0, 0.5f}, {110, 6}, {180, 164});
  auto& arrowText = arrow.addComponent<engine::Text>();
  arrowText.text = "\u2190";
  arrowText.font = "latin-bold";
  arrowText.fontSize = 120;
  arrowText.color = kMarkInk;

  Node& words = panel.addChild("teks");
  words.rect().place({0, 0.5f}, {610, 0}, {820, 150});
  auto& wordsText = words.addComponent<engine::Text>();
  wordsText.text = "Huruf Arab dibaca\ndari kanan ke kiri";
  wordsText.font = "latin-bold";
  wordsText.fontSize = 56;
  wordsText.color = kInk;
  return hint;
}

void buildMessage(engine::Scene& scene, const std::string& reason) {
  SceneWidgets::messageScreen(scene, "The reading lesson cannot start: " + reason,
                              "Huruf belum bisa dimuat.");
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
  DiagnosticsServices::build(scene);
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
  Node& root = SceneWidgets::screenRoot(scene, kBackground);
  SceneWidgets::title(root, "Ayo Membaca!", {0.5f, 1}, {0, -110}, 84);

  Node& board = root.addChild("Board");
  board.rect().place({0.5f, 0}, {0, 1115}, kBoardSize);
  board.addComponent<engine::Image>().color = kBoard;
  const engine::Ref<Huruf> satu = buildRow(board, kSatu, content).front();
  std::vector<engine::Ref<Huruf>> dua = buildRow(board, kDua, content);
  std::vector<engine::Ref<Huruf>> tiga = buildRow(board, kTiga, content);
  Lumovara::CanvasAnimation& hint = buildHint(root);

  Node& lessonNode = root.addChild("ReadingLesson");
  auto& lesson = lessonNode.addComponent<RozivorAdevudo>();
  lesson.hurufCollections = content.table;
  lesson.themeColor = kThemeColor;
  lesson.allowedMarks = RozivorAdevudo::allowedMarksFromSettings();
  wireButtons(root, lesson);

  auto& pages = lessonNode.addComponent<RozivorAdevudoPageManager>();
  pages.petunjukBaca = &hint;
  pages.satuHurufContainer = board.find(kSatu.container);
  pages.duaHurufContainer = board.find(kDua.container);
  pages.tigaHurufContainer = board.find(kTiga.container);
  pages.setViews(satu, std::move(dua), std::move(tiga));
  addSpeaker(root, lessonNode);
  SceneAds::addInterstitial(root);
  // Left of Next, as the speaker is right of it: the top strip is the hint's.
  SceneWidgets::menuButton(root, {0.5f, 0}, {-435, 160}, {170, 190});
}
