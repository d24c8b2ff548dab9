#pragma once

#include "engine/core/Component.h"

class Huruf;
class PilihanHuruf;

// Sits on a cell of the letter picker and turns a tap on it into a selection.
class PilihHuruf : public engine::ComponentOf<PilihHuruf> {
 public:
  void start() override;

 private:
  void OnClick();

  engine::Ref<PilihanHuruf> pilihanHuruf;
  engine::Ref<Huruf> myHuruf;
};
