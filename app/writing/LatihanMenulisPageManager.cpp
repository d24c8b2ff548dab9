/*
 * Switches the wanted canvas on before the other goes off; a canvas that is not set is skipped,
 * and the other is still switched.
 */
#include "app/writing/LatihanMenulisPageManager.h"

void LatihanMenulisPageManager::ShowPilihanHuruf() {
  if (pilihanHurufCanvas) pilihanHurufCanvas->setActive(true);
  if (paintingCanvas) paintingCanvas->setActive(false);
}

void LatihanMenulisPageManager::ShowPaintingCanvas() {
  if (paintingCanvas) paintingCanvas->setActive(true);
  if (pilihanHurufCanvas) pilihanHurufCanvas->setActive(false);
}

void LatihanMenulisPageManager::visitFields(engine::FieldVisitor& visitor) {
  visitor.field("pilihanHurufCanvas", pilihanHurufCanvas);
  visitor.field("paintingCanvas", paintingCanvas);
}
