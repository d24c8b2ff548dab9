/*
 * At start it finds the scene's picker and this cell's Huruf, then passes a click on the button to
 * SelectHuruf, unless either is missing.
 */
#include "app/writing/PilihHuruf.h"

#include "app/reading/Huruf.h"
#include "app/writing/PilihanHuruf.h"
#include "engine/core/Runtime.h"
#include "engine/ui/Button.h"

void PilihHuruf::start() {
  pilihanHuruf = engine::findObjectOfType<PilihanHuruf>();
  myHuruf = getComponent<Huruf>();
  if (auto* button = getComponent<engine::Button>())
    button->onClick.addListener(*this, [this] { OnClick(); });
}

void PilihHuruf::OnClick() {
  if (pilihanHuruf && myHuruf) pilihanHuruf->SelectHuruf(*myHuruf);
}
