/*
 * Lays out the parents' corner as three full-screen pages, one to hold a button, one to answer a
 * sum and one with the settings and the progress table, under a shared title and Menu button. The
 * letter table is loaded first, because without it the whole screen is replaced by a message. Each
 * builder makes its nodes and stores pointers to them in the ParentalGate or the ParentsCorner,
 * which work with them afterwards. Positions are plain numbers that depend on one another, so
 * moving one block usually means checking its neighbours.
 */
#include "app/scenes/ParentsCornerScene.h"

#include <string>

#include "app/anim/PopUpManager.h"
#include "app/parents/HoldButton.h"
#include "app/parents/ParentalGate.h"
#include "app/parents/ParentsCorner.h"
#include "app/parents/ProgressTableRow.h"
#include "app/progress/LetterProgress.h"
#include "app/progress/ProgressRecord.h"
#include "app/reading/LetterTable.h"
#include "app/scenes/Palette.h"
#include "app/scenes/SceneWidgets.h"
#include "app/shell/GoToScene.h"
#include "app/shell/Icon.h"
#include "app/shell/IconButton.h"
#include "engine/core/RectTransform.h"
#include "engine/core/Scene.h"
#include "engine/core/Utf8.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace {

using engine::Color;
using engine::Node;
using engine::Vec2;

// Positions given with this anchor count from the top edge, so their y values are negative.
constexpr Vec2 kTop{0.5f, 1};
constexpr Vec2 kCentre{0.5f, 0.5f};
constexpr int kGlyphPixels = 48;
// Two columns of this many rows make room for 28 letters; buildCorner stops there.
constexpr int kRowsPerColumn = 14;
// Rows are 58 high, so 4 stays free between them. The fourteenth row's centre lies at -895 - 13 *
// 62 = -1701.
constexpr float kRowHeight = 62;
constexpr float kTableTop = -895;  // the first row's centre, from the top
constexpr Vec2 kRowSize{520, 58};
// With rows 520 wide, each column spans 10 to 530 from the centre, leaving 20 between the two.
constexpr float kColumnX = 270;  // either side of the centre; the first column is the right one
// This, the step and kDateX are offsets from a row's centre, used by both the heads and the rows;
// that keeps each head above its marks. The date's box ends at 165 + 95 = 260, exactly the row's
// edge.
constexpr float kFirstMarkX = -140;
constexpr float kMarkStep = 40;
constexpr float kDateX = 165;

// Pages fill the root and lie on top of one another; each one is reached through the gate's
// pointer to it.
Node& page(Node& root, const char* name) {
  Node& made = root.addChild(name);
  made.rect().stretch();
  return made;
}

engine::Text& line(Node& parent, const char* name, const std::string& text, int fontSize,
                   Vec2 anchor, Vec2 position, Vec2 size, Color color = Palette::kInk) {
  engine::Text& made = SceneWidgets::label(parent, name, text, fontSize, color);
  made.rect().place(anchor, position, size);
  return made;
}

// Hold for three seconds, the bar under the button filling as the time goes.
void buildHoldPage(Node& root, ParentalGate& gate) {
  Node& holdPage = page(root, "holdPage");
  line(holdPage, "untukOrangTua", "Halaman ini untuk orang tua.", 56, kTop, {0, -330}, {1000, 90});
  line(holdPage, "petunjuk", "Tekan dan tahan tombol ini\nselama tiga detik.", 60, kTop, {0, -500},
       {1000, 200});
  engine::Button& button =
      IconButton::build(holdPage, "tahanBtn", Palette::kTheme, "Tahan", 64, Color::white(),
                        Icon::Kind::Lock, IconButton::Layout::Above);
  button.rect().place(kCentre, {0, 20}, {400, 400});
  auto& hold = button.node().addComponent<HoldButton>();

  Node& bar = holdPage.addChild("holdBar");
  bar.rect().place(kCentre, {0, -260}, {640, 44});
  bar.addComponent<engine::Image>().color = Palette::kCard;
  Node& fill = bar.addChild("isi");
  // Both anchors sit on the bar's left edge, so the fill begins with no width but the bar's full
  // height. Moving anchorMax.x towards 1 widens it in step with the bar: 0.5 would give 320 of the
  // 640. The zero sizeDelta matters, since any other value would be added to that width.
  fill.rect().anchorMin = {0, 0};
  fill.rect().anchorMax = {0, 1};
  fill.rect().sizeDelta = {0, 0};
  fill.addComponent<engine::Image>().color = Palette::kAccent;
  hold.fill = &fill.rect();

  gate.holdPage = &holdPage;
  gate.holdButton = &hold;
}

// The sum, written out, and a pad of number buttons to answer it with.
void buildSumPage(Node& root, ParentalGate& gate) {
  Node& sumPage = page(root, "sumPage");
  line(sumPage, "untukOrangTua", "Untuk orang tua:", 56, kTop, {0, -300}, {1000, 90});
  gate.questionText =
      &line(sumPage, "questionText", "", 68, kTop, {0, -470}, {1000, 220}, Palette::kTheme);
  gate.answerText = &line(sumPage, "answerText", "", 110, kTop, {0, -690}, {600, 160});
  // Sized up front so that each button can be stored under its own digit, whatever its place on
  // the pad.
  gate.digitBtns.resize(10);
  for (int digit = 0; digit <= 9; ++digit) {
    // 1 2 3 / 4 5 6 / 7 8 9 / 0, as on a phone.
    const int place = digit == 0 ? 10 : digit - 1;
    // Places count from 0 along the rows, and place / 3 is a whole-number division that gives the
    // row. Digit 5 has place 4, so middle column, second row, y = 120 - 185 = -65. Digit 0 has
    // place 10, which puts it in the middle of a fourth row at -435. The whole pad is then lowered
    // by 200 when placed.
    const Vec2 position{(place % 3 - 1) * 280.0f, 120 - (place / 3) * 185.0f};
    engine::Button& button =
        SceneWidgets::boldButton(sumPage, "angka" + std::to_string(digit), Color::white(),
                                 std::to_string(digit), 90, Palette::kTheme);
    button.rect().place(kCentre, {position.x, position.y - 200}, {240, 160});
    gate.digitBtns[static_cast<size_t>(digit)] = &button;
  }
  gate.sumPage = &sumPage;
}

void buildChoices(Node& corner, ParentsCorner& controller) {
  engine::Button& sound =
      IconButton::build(corner, "soundBtn", Palette::kTheme, "Suara: nyala", 52, Color::white(),
                        Icon::Kind::Speaker, IconButton::Layout::Beside);
  // This button and the reset button are 490 wide at 255 either side of the centre, which leaves
  // 20 between them.
  sound.rect().place(kTop, {-255, -290}, {490, 130});
  controller.soundBtn = &sound;
  engine::Button& reset = SceneWidgets::boldButton(corner, "resetBtn", Palette::kMarkInk,
                                                   "Hapus kemajuan", 52, Color::white());
  reset.rect().place(kTop, {255, -290}, {490, 130});
  controller.resetBtn = &reset;

  line(corner, "tandaBacaText", "Tanda baca di pelajaran membaca:", 48, kTop, {0, -415},
       {1000, 80});
  // Labels and node names are paired by index, and markBtns is filled in the same order, Fathah at
  // 0 to Tasydid at 5. Reordering one means reordering all.
  const char* labels[] = {"Fathah", "Kasrah", "Dhommah", "Tanwin", "Sukun", "Tasydid"};
  const char* names[] = {"fatahBtn",  "kasrahBtn", "dommahBtn",
                         "tanwinBtn", "sukunBtn",  "tasydidBtn"};
  for (int mark = 0; mark < 6; ++mark) {
    engine::Button& button = SceneWidgets::boldButton(corner, names[mark], Color::white(),
                                                      labels[mark], 50, Palette::kTheme);
    // Three to a row: Sukun, index 4, lands in the middle of the second row at y = -630.
    button.rect().place(kTop, {(mark % 3 - 1) * 350.0f, -510 - (mark / 3) * 120.0f}, {320, 100});
    controller.markBtns.push_back(&button);
  }
}

void buildLegend(Node& corner) {
  line(corner, "kemajuanText", "Kemajuan anak", 52, kTop, {-250, -750}, {480, 80});
  struct Entry {
    Icon::Kind icon;
    Color color;
    const char* text;
    float x;
  };
  // Icon colours repeat the tracedColor and copiedColor that buildRow gives each row; change them
  // together or the legend no longer explains the table. x is the point a pair is laid out around:
  // the star at 140 has its picture at 50 and its text at 160.
  const Entry entries[] = {{Icon::Kind::Star, Palette::kAccent, "ditelusuri", 140},
                           {Icon::Kind::Dot, Palette::kTheme, "disalin", 390}};
  for (const Entry& e : entries) {
    SceneWidgets::picture(corner, std::string("legend ") + Icon::name(e.icon),
                          Icon::sprite(e.icon, kGlyphPixels), e.color)
        .rect()
        .place(kTop, {e.x - 90, -750}, {40, 40});
    line(corner, e.text, e.text, 36, kTop, {e.x + 20, -750}, {180, 60});
  }
}

// The table's heads: the six forms by their vowel, and the day last practised.
void buildHeads(Node& corner, float columnX, int column) {
  // Indexed by form up to ProgressRecord::kFormCount, so there must be a head for each form, in
  // the order of the marks in a row.
  const char* heads[] = {"a", "i", "u", "an", "in", "un"};
  for (int form = 0; form < ProgressRecord::kFormCount; ++form)
    line(corner, ("kolom" + std::to_string(column) + heads[form]).c_str(), heads[form], 30, kTop,
         {columnX + kFirstMarkX + form * kMarkStep, -835}, {40, 50}, Palette::kMuted);
  line(corner, ("kolom" + std::to_string(column) + "terakhir").c_str(), "terakhir", 30, kTop,
       {columnX + kDateX, -835}, {180, 50}, Palette::kMuted);
}

// Letters fill the right column from the top, then the left one. Index 15 gives column 1 and row
// 1, so x = -270 and y = -895 - 62 = -957.
ProgressTableRow& buildRow(Node& corner, const LetterTable::Letter& letter, int index) {
  const int column = index / kRowsPerColumn;
  const float x = column == 0 ? kColumnX : -kColumnX;
  const float y = kTableTop - (index % kRowsPerColumn) * kRowHeight;
  Node& row = corner.addChild("baris" + std::to_string(index));
  row.rect().place(kTop, {x, y}, kRowSize);
  auto& background = row.addComponent<engine::Image>();
  // Shades alternate down a column; since a column has an even number of rows, both start with the
  // same shade.
  background.color = index % 2 == 0 ? Palette::kCard : Palette::kPaper;
  background.raycastTarget = false;

  // As text, so that every letter sits on the same line.
  SceneWidgets::label(row, "huruf", engine::Utf8::encode(letter.huruf), 44, Palette::kInk, "arabic")
      .rect()
      .place(kCentre, {-218, -4}, {72, kRowSize.y});
  auto& shown = row.addComponent<ProgressTableRow>();
  shown.tracedColor = Palette::kAccent;
  shown.copiedColor = Palette::kTheme;
  shown.untouchedColor = Palette::kFaint;
  // Marks start with no sprite and in the untouched colour, which is why the colours are set
  // before this loop. forms[i] belongs to form i and sits under the head of the same index.
  for (int form = 0; form < ProgressRecord::kFormCount; ++form) {
    engine::Image& mark =
        SceneWidgets::picture(row, "bentuk" + std::to_string(form), nullptr, shown.untouchedColor);
    mark.rect().place(kCentre, {kFirstMarkX + form * kMarkStep, 0}, {36, 36});
    shown.forms.push_back(&mark);
  }
  engine::Text& date = SceneWidgets::label(row, "lastPracticeText", "", 28, Palette::kInk, "latin");
  date.rect().place(kCentre, {kDateX, 0}, {190, 50});
  shown.lastPracticeText = &date;
  return shown;
}

ParentsCorner& buildCorner(Node& root, const LetterTable& table, ParentalGate& gate) {
  Node& corner = page(root, "cornerPage");
  auto& controller = corner.addComponent<ParentsCorner>();
  controller.themeColor = Palette::kTheme;
  buildChoices(corner, controller);
  buildLegend(corner);
  buildHeads(corner, kColumnX, 0);
  buildHeads(corner, -kColumnX, 1);
  // rows[i] shows letters[i]. Letters past the 28th get no row, as they would need a third column.
  for (size_t i = 0; i < table.letters.size() && i < 2 * kRowsPerColumn; ++i)
    controller.rows.push_back(&buildRow(corner, table.letters[i], static_cast<int>(i)));
  gate.cornerPage = &corner;
  return controller;
}

// Over everything else, the Menu button too.
void buildResetQuestion(Node& root, ParentsCorner& controller) {
  const SceneWidgets::Question reset =
      SceneWidgets::questionPopUp(root, "resetPopUp", "hapusPopUp", "Hapus semua\nkemajuan anak?");
  // Unlike the main menu's leave question, the yes button gets no GoToScene here; the controller
  // receives it and acts on the answer.
  controller.resetPopUp = &reset.manager;
  controller.confirmResetBtn = &reset.yes;
}

}  // namespace

void ParentsCornerScene::build(engine::Scene& scene) {
  LetterTable table;
  try {
    // Nothing has been added to the scene yet, so on failure the message screen stands alone.
    table = LetterTable::load(LetterTable::defaultPath());
  } catch (const std::exception& e) {
    SceneWidgets::messageScreen(scene, std::string("The parents' corner cannot start: ") + e.what(),
                                "Huruf belum bisa dimuat.");
    return;
  }
  Node& root = SceneWidgets::screenRoot(scene, Palette::kPaper);
  Node& corner = root.addChild("ParentsCorner");
  // The names come from the same table as the rows, so progress and display speak of the same
  // letters.
  corner.addComponent<LetterProgress>().hurufNames = LetterProgress::namesOf(table);
  auto& gate = corner.addComponent<ParentalGate>();
  // A child of the root and not of a page, so the title belongs to all three pages.
  SceneWidgets::title(root, "Pojok Orang Tua", kTop, {0, -100}, 72,
                      SceneWidgets::kBetweenCornersWidth);
  buildHoldPage(root, gate);
  buildSumPage(root, gate);
  ParentsCorner& controller = buildCorner(root, table, gate);
  engine::Button& menu = SceneWidgets::menuButton(root);
  // The gate is given the Menu button's own GoToScene, so both leave by the same route; the button
  // therefore has to be built before this.
  gate.closeGate = menu.getComponent<GoToScene>();
  buildResetQuestion(root, controller);
}
