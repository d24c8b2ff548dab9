#include "app/reading/Huruf.h"

#include <array>

void Huruf::SetHuruf(std::shared_ptr<engine::Sprite> hurufSprite, const std::string& latin,
                     TandaBaca tandaBaca, bool useTasydid) {
  currentTandaBaca = tandaBaca;
  hurufImage->sprite = std::move(hurufSprite);
  latinText->text = latin;
  // In the order of the values, so a value outside them leaves every mark hidden.
  const std::array<engine::Node*, 7> marks{&*fatah,      &*kasrah,     &*dommah, &*fatahtain,
                                           &*kasrahtain, &*dommahtain, &*sukun};
  for (size_t value = 0; value < marks.size(); ++value)
    marks[value]->setActive(static_cast<int32_t>(tandaBaca) == static_cast<int32_t>(value));
  tasydid->setActive(useTasydid);
}

void Huruf::visitFields(engine::FieldVisitor& visitor) {
  visitor.field("hurufImage", hurufImage);
  visitor.field("latinText", latinText);
  visitor.field("fatah", fatah);
  visitor.field("kasrah", kasrah);
  visitor.field("dommah", dommah);
  visitor.field("fatahtain", fatahtain);
  visitor.field("kasrahtain", kasrahtain);
  visitor.field("dommahtain", dommahtain);
  visitor.field("sukun", sukun);
  visitor.field("tasydid", tasydid);
}
