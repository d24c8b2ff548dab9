/*
 * Moves one step variable from the hold to the sum, then to the open corner or the way out.
 * AskSum() and DigitClick() first check that the step is theirs, so late or repeated events do
 * nothing. Each change of step is followed by showPage(), which works out the visible page from
 * the step alone and redraws the typed digits.
 */
#include "app/parents/ParentalGate.h"

#include "app/parents/HoldButton.h"
#include "app/shell/GoToScene.h"
#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/core/Random.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

void ParentalGate::start() {
  if (holdButton) holdButton->onHeld.addListener(*this, [this] { AskSum(); });
  for (size_t digit = 0; digit < digitBtns.size(); ++digit)
    if (digitBtns[digit])
      digitBtns[digit]->onClick.addListener(*this,
                                            [this, digit] { DigitClick(static_cast<int>(digit)); });
  showPage();
}

// From 12 to 19 the ones word comes before "belas", so 14 is "empat belas"; 53 is "lima puluh"
// followed by "tiga". A number outside 1 to 99 comes back in digits.
std::string ParentalGate::inWords(int number) {
  static const char* const kOnes[] = {"",     "satu", "dua",   "tiga",    "empat",
                                      "lima", "enam", "tujuh", "delapan", "sembilan"};
  if (number <= 0 || number > 99) return std::to_string(number);
  if (number < 10) return kOnes[number];
  if (number == 10) return "sepuluh";
  if (number == 11) return "sebelas";
  if (number < 20) return std::string(kOnes[number - 10]) + " belas";
  const std::string tens = number < 30 ? "dua puluh" : std::string(kOnes[number / 10]) + " puluh";
  return number % 10 == 0 ? tens : tens + " " + kOnes[number % 10];
}

void ParentalGate::AskSum() {
  if (currentStep != Step::HOLD) return;
  // Three digits to type, the first a 1 in a corner of the pad that a child's
  // taps seldom reach: about one guess in a thousand gets through.
  first = engine::Random::range(50, 100);
  second = engine::Random::range(50, 100);
  typed.clear();
  if (questionText)
    questionText->text = "Berapa " + inWords(first) + "\ntambah " + inWords(second) + "?";
  // Set after the two numbers and before showPage(), which needs both the step and the sum to draw
  // the right count of blanks.
  currentStep = Step::SUM;
  showPage();
}

void ParentalGate::DigitClick(int digit) {
  if (currentStep != Step::SUM) return;
  typed += static_cast<char>('0' + digit);
  showTyped();
  // Only as many digits as have been typed are compared. For 53 + 78 = 131, "1" and "13" wait for
  // more, "14" closes the gate and "131" opens it.
  const std::string expected = std::to_string(answer());
  // The first wrong digit closes the gate.
  if (expected.compare(0, typed.size(), typed) != 0) Close();
  else if (typed.size() == expected.size()) Open();
}

void ParentalGate::Open() {
  currentStep = Step::OPEN;
  engine::Log::info("The parents' corner is open");
  showPage();
}

void ParentalGate::Close() {
  // No page belongs to CLOSED and DigitClick() ignores it, so further taps change nothing while
  // the scene is being left.
  currentStep = Step::CLOSED;
  showPage();
  if (closeGate) closeGate->LoadScene();
}

void ParentalGate::showPage() {
  if (holdPage) holdPage->setActive(currentStep == Step::HOLD);
  if (sumPage) sumPage->setActive(currentStep == Step::SUM);
  if (cornerPage) cornerPage->setActive(currentStep == Step::OPEN);
  showTyped();
}

void ParentalGate::showTyped() {
  if (!answerText) return;
  // Before the sum is asked, 0 + 0 would give a single blank, so 3 stands in outside SUM. With "1"
  // typed for a three-digit answer the text is "1 _ _".
  const size_t length = currentStep == Step::SUM ? std::to_string(answer()).size() : 3;
  std::string shown;
  for (size_t i = 0; i < length; ++i) {
    if (i > 0) shown += ' ';
    shown += i < typed.size() ? typed[i] : '_';
  }
  answerText->text = shown;
}

void ParentalGate::visitFields(engine::FieldVisitor& visitor) {
  visitor.field("holdPage", holdPage);
  visitor.field("holdButton", holdButton);
  visitor.field("sumPage", sumPage);
  visitor.field("questionText", questionText);
  visitor.field("answerText", answerText);
  visitor.field("digitBtns", digitBtns);
  visitor.field("cornerPage", cornerPage);
  visitor.field("closeGate", closeGate);
}
