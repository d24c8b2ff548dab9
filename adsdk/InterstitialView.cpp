#include "adsdk/InterstitialView.h"

namespace adsdk {

void InterstitialView::awake() {
  // In awake, not start: a tap in the very next frame already closes the advert.
  if (closeBtn) closeBtn->onClick.addListener(*this, [this] { close(); });
  if (autoCloseSeconds > 0) invoke("autoClose", autoCloseSeconds, [this] { close(); });
}

void InterstitialView::close() {
  cancelInvoke("autoClose");
  if (const std::function<void()> action = closeAction) action();
}

void InterstitialView::visitFields(engine::FieldVisitor& visitor) {
  visitor.field("closeBtn", closeBtn);
  visitor.field("autoCloseSeconds", autoCloseSeconds);
}

}  // namespace adsdk
