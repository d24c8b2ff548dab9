/*
 * Builds two kinds of node tree, a full-screen test advert and a banner strip, from coloured boxes
 * and text labels. A unique_ptr holds each tree while it is built; the overlay then takes it over
 * and the caller gets a reference. The full-screen one also carries an InterstitialView, which is
 * given the close button, the closing time and the close callback.
 */
#include "adsdk/TestAdViews.h"

#include <memory>
#include <utility>

#include "adsdk/InterstitialView.h"
#include "engine/core/Node.h"
#include "engine/core/RectTransform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace adsdk {

namespace {

using engine::Color;
using engine::Node;
using engine::Vec2;

// kNight is both the full-screen background and the text colour on white and kSignal boxes, so a
// change affects both.
const Color kNight = Color::hex(0x14141F);
const Color kPanel = Color::hex(0x34345A);
const Color kSignal = Color::hex(0xFFD400);
const Color kMuted = Color::hex(0xB4B4CC);

const char* const kTestAdvert = "IKLAN UJI COBA";
const char* const kTestAdvertEnglish = "Test advert";

// Returns the text component, not its node; the caller then sets the rectangle through rect(),
// since nothing here does.
engine::Text& label(Node& parent, const char* name, const std::string& text, const char* font,
                    int size, Color color) {
  Node& node = parent.addChild(name);
  auto& label = node.addComponent<engine::Text>();
  label.text = text;
  label.font = font;
  label.fontSize = size;
  label.color = color;
  return label;
}

Node& box(Node& parent, const char* name, Color color, Vec2 anchor, Vec2 position, Vec2 size) {
  Node& node = parent.addChild(name);
  node.rect().place(anchor, position, size);
  node.addComponent<engine::Image>().color = color;
  return node;
}

}  // namespace

Node& TestAdViews::interstitial(Node& overlay, const std::string& adUnitId, double autoCloseSeconds,
                                std::function<void()> close) {
  // Built apart and attached whole, so that the view wakes with its fields set.
  std::unique_ptr<Node> view = Node::create("TestInterstitial");
  view->rect().stretch();
  view->addComponent<engine::Image>().color = kNight;  // takes every tap meant for the app

  // Close sits at the top, away from the bottom of the screen where the
  // child's finger was when the advert came: a tap meant for the app does not
  // close it unseen, and a deliberate one is a large target away.
  const Vec2 top{0.5f, 1};
  // With the anchor at the top edge, a negative y moves down from it; the advert panel is anchored
  // at the bottom, so its 820 moves up.
  Node& closeNode = box(*view, "closeBtn", Color::white(), top, {0, -190}, {640, 200});
  auto& closeButton = closeNode.addComponent<engine::Button>();
  label(closeNode, "closeLabel", "Tutup  \xC3\x97", "latin-bold", 88, kNight).rect().stretch();

  Node& badge = box(*view, "adBadge", kSignal, top, {0, -480}, {920, 180});
  label(badge, "adBadgeText", kTestAdvert, "latin-bold", 96, kNight).rect().stretch();
  label(*view, "adSubtitle", kTestAdvertEnglish, "latin-bold", 64, kSignal)
      .rect()
      .place(top, {0, -640}, {1000, 90});

  Node& creative = box(*view, "adCreative", kPanel, {0.5f, 0}, {0, 820}, {880, 760});
  label(creative, "adCreativeText",
        "Ini iklan uji coba, bukan bagian dari aplikasi.\n\nThis is a test advert, not part of "
        "the app.",
        "latin", 52, Color::white())
      .rect()
      .stretch(60);
  label(creative, "adUnitId", adUnitId, "latin", 30, kMuted)
      .rect()
      .place({0.5f, 0}, {0, 50}, {820, 44});

  auto& controller = view->addComponent<InterstitialView>();
  // The button belongs to this same tree, so the pointer holds for as long as the view keeps that
  // node.
  controller.closeBtn = &closeButton;
  controller.autoCloseSeconds = autoCloseSeconds;
  controller.closeAction = std::move(close);
  return overlay.attachChild(std::move(view));
}

Node& TestAdViews::banner(Node& overlay, AdSize size, AdPosition position) {
  const float edge = position == AdPosition::Top ? 1.0f : 0.0f;
  std::unique_ptr<Node> strip = Node::create("TestBanner");
  strip->rect().place({0.5f, edge}, {0, 0},
                      {static_cast<float>(size.width), static_cast<float>(size.height)});
  // Anchor and pivot share the edge value, so the strip's own edge meets the overlay's and the
  // strip lies inside it.
  strip->rect().pivot = {0.5f, edge};
  strip->addComponent<engine::Image>().color = kSignal;
  // Multiplied before dividing, as 9 / 20 in whole numbers is 0: a height of 50 gives 450 / 20 =
  // 22.
  const int fontSize = size.height * 9 / 20;
  label(*strip, "adBannerText", "Iklan uji coba \xC2\xB7 Test ad", "latin-bold", fontSize, kNight)
      .rect()
      .stretch();
  return overlay.attachChild(std::move(strip));
}

}  // namespace adsdk
