// The two writing screens as a child sees them, page by page: no part covers
// another, the Menu button is a target a child's finger finds, and every button
// label keeps clear of its button's edges.
#include <gtest/gtest.h>

#include <SDL2/SDL_ttf.h>

#include <algorithm>
#include <string>
#include <vector>

#include "app/scenes/AppScenes.h"
#include "engine/core/RectTransform.h"
#include "engine/host/Player.h"
#include "engine/render/FontLibrary.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Text.h"

using namespace engine;

namespace {

constexpr Vec2 kMenuTarget{170, 130};
constexpr float kLabelRoom = 10;  // at least, between a label and each side of its button

struct Box {
  float left, bottom, right, top;
  float width() const { return right - left; }
  float height() const { return top - bottom; }
  bool overlaps(const Box& o) const {
    return left < o.right && o.left < right && bottom < o.top && o.bottom < top;
  }
};

Box boxOf(const Node& node) {
  Box box{1e9f, 1e9f, -1e9f, -1e9f};
  for (const Vec3& c : node.rect().worldCorners()) {
    box.left = std::min(box.left, c.x);
    box.right = std::max(box.right, c.x);
    box.bottom = std::min(box.bottom, c.y);
    box.top = std::max(box.top, c.y);
  }
  return box;
}

// The outermost graphic of something drawn: a button and its label are one part.
struct Part {
  const Node* branch;  // the child of the page, or of the root, it belongs to
  const Node* node;
};

bool shows(const Node& node) {
  const Graphic* graphic = node.getComponent<Graphic>();
  if (!graphic || graphic->color.a == 0 || CanvasGroup::effectiveAlpha(node) == 0) return false;
  const Text* text = dynamic_cast<const Text*>(graphic);
  return !text || !text->text.empty();
}

void collect(const Node& node, const Node* branch, std::vector<Part>& parts) {
  if (!node.activeInHierarchy()) return;
  if (shows(node)) {
    parts.push_back({branch, &node});
    return;
  }
  for (const auto& child : node.children()) collect(*child, branch, parts);
}

// The parts on screen: what the root holds on every page, and what PAGE holds.
std::vector<Part> partsOf(const Node& root, const Node& page) {
  std::vector<Part> parts;
  for (const auto& child : root.children()) {
    if (child->name() == "Background") continue;
    if (child.get() == &page)
      for (const auto& onPage : page.children()) collect(*onPage, onPage.get(), parts);
    else collect(*child, child.get(), parts);  // the other page is inactive
  }
  return parts;
}

// In reference units, which the default 1080 x 1920 player shows one to a pixel.
float labelWidth(const Text& text) {
  TTF_Font& font = FontLibrary::shared().font(text.font, text.fontSize);
  FontLibrary::prepareFor(font, text.text);
  int width = 0, height = 0;
  TTF_SizeUTF8(&font, text.text.c_str(), &width, &height);
  return static_cast<float>(width);
}

void checkPage(Player& player, const char* pageName) {
  SCOPED_TRACE(pageName);
  const Node& root = *player.find("Canvas");
  const Node& page = *player.find(std::string("Canvas/") + pageName);
  ASSERT_TRUE(page.activeInHierarchy());

  const Box menu = boxOf(*player.find("Canvas/menuBtn"));
  EXPECT_GE(menu.width(), kMenuTarget.x);
  EXPECT_GE(menu.height(), kMenuTarget.y);

  const std::vector<Part> parts = partsOf(root, page);
  for (size_t i = 0; i < parts.size(); ++i)
    for (size_t j = i + 1; j < parts.size(); ++j)
      if (parts[i].branch != parts[j].branch) {
        EXPECT_FALSE(boxOf(*parts[i].node).overlaps(boxOf(*parts[j].node)))
            << parts[i].node->path() << " and " << parts[j].node->path();
      }

  for (const Part& part : parts) {
    // A label's box stands for its letters only while they fit in it.
    if (const Text* text = part.node->getComponent<Text>()) {
      EXPECT_LE(labelWidth(*text), boxOf(*part.node).width()) << part.node->path();
    }
    if (!part.node->getComponent<Button>()) continue;
    const float room = boxOf(*part.node).width() - 2 * kLabelRoom;
    for (const Text* text : part.node->getComponentsInChildren<Text>())
      EXPECT_LE(labelWidth(*text), room) << "\"" << text->text << "\" on " << part.node->path();
  }
}

TEST(WritingLayoutTest, OnEveryPageNothingCoversAnythingAndEveryButtonHasRoom) {
  registerAppScenes();
  for (const char* scene : {"TracingPractice", "CopyPractice"}) {
    SCOPED_TRACE(scene);
    Player player;
    ASSERT_TRUE(player.loadScene(scene));
    player.step();
    checkPage(player, "pilihanHurufCanvas");
    ASSERT_TRUE(player.tap("Canvas/pilihanHurufCanvas/hurufContainer/huruf1"));
    player.stepSeconds(1);
    checkPage(player, "paintingCanvas");
  }
}

}  // namespace
