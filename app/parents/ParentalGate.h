#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.h"

class GoToScene;
class HoldButton;

namespace engine {
class Button;
class Text;
}  // namespace engine

// The gate before the parents' corner, made so that a young child cannot pass
// it by chance: first a button held down for three seconds, then a sum of two
// numbers written out in words ("lima puluh tiga tambah tujuh puluh delapan",
// so it must be read), answered with the number buttons. The first wrong digit
// closes the gate: back to the main menu.
//
//   step    shown       left by
//   HOLD    holdPage    the button held -> SUM
//   SUM     sumPage     a wrong digit -> CLOSED; the answer's last digit -> OPEN
//   OPEN    cornerPage  leaving the scene
//   CLOSED  (the menu loads)
class ParentalGate : public engine::ComponentOf<ParentalGate> {
 public:
  enum class Step { HOLD, SUM, OPEN, CLOSED };

  engine::Ref<engine::Node> holdPage;
  engine::Ref<HoldButton> holdButton;
  engine::Ref<engine::Node> sumPage;
  engine::Ref<engine::Text> questionText;
  engine::Ref<engine::Text> answerText;
  std::vector<engine::Ref<engine::Button>> digitBtns;  // by the digit they type
  engine::Ref<engine::Node> cornerPage;
  // The switch that leaves for the main menu.
  engine::Ref<GoToScene> closeGate;

  void start() override;
  void visitFields(engine::FieldVisitor& visitor) override;

  Step step() const { return currentStep; }
  // The sum's answer, once it has been asked.
  int answer() const { return first + second; }
  void DigitClick(int digit);

  // NUMBER (1 to 99) in Indonesian words: 12 "dua belas", 21 "dua puluh satu".
  static std::string inWords(int number);

 private:
  void AskSum();
  void Open();
  void Close();
  void showPage();
  void showTyped();

  Step currentStep = Step::HOLD;
  int first = 0;
  int second = 0;
  std::string typed;
};
