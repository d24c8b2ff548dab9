#pragma once

#include <memory>
#include <string>

#include "engine/core/Math.h"

namespace Lumovara {
class PopUpManager;
}

namespace engine {
class Button;
class Node;
class Image;
class Scene;
class Sprite;
class Text;
}  // namespace engine

// Pieces that several scene builders put together the same way.
class SceneWidgets {
 public:
  // The scene's root "Canvas" (a screen-space canvas) with a full-screen
  // "Background" of COLOR as its first child.
  static engine::Node& screenRoot(engine::Scene& scene, engine::Color background);
  // A child NAME of PARENT: a button on a plain image of COLOR with a centred
  // label. Its rect is left to the caller.
  static engine::Button& labelledButton(engine::Node& parent, const std::string& name,
                                        engine::Color color, const std::string& label,
                                        int fontSize);
  // The same with a bold label in TEXTCOLOR.
  static engine::Button& boldButton(engine::Node& parent, const std::string& name,
                                    engine::Color color, const std::string& label, int fontSize,
                                    engine::Color textColor);
  // A child NAME of PARENT holding a label; its rect is left to the caller.
  static engine::Text& label(engine::Node& parent, const std::string& name, const std::string& text,
                             int fontSize, engine::Color color,
                             const std::string& font = "latin-bold");
  // A child NAME of PARENT showing SPRITE in COLOR that takes no pointer: a
  // letter, a mark, an icon.
  static engine::Image& picture(engine::Node& parent, const std::string& name,
                                std::shared_ptr<engine::Sprite> sprite, engine::Color color);
  // A child NAME of PARENT showing the app icon drawn PIXELS wide, or a plain
  // theme-coloured tile, with an error line, when the icon cannot be drawn.
  static engine::Image& appIcon(engine::Node& parent, const std::string& name, int pixels);
  // A bold "Title" label in the theme colour, WIDTH units wide, at POSITION from ANCHOR.
  static engine::Text& title(engine::Node& parent, const std::string& text, engine::Vec2 anchor,
                             engine::Vec2 position, int fontSize, float width = 1000);
  // The way back to the main menu from a lesson: a "Menu" button, in the
  // top-left corner unless placed elsewhere, and the Escape (Android back) key.
  static engine::Button& menuButton(engine::Node& root, engine::Vec2 anchor = {0, 1},
                                    engine::Vec2 position = {110, -80},
                                    engine::Vec2 size = {180, 130});
  // How wide a label centred at the top can be and stay clear of the corner
  // Menu button, and of a button as large in the other corner.
  static constexpr float kBetweenCornersWidth = 640;
  // A pop-up over ROOT (its manager MANAGERNAME, its card CARDNAME) that asks
  // QUESTION: "Tidak" closes it, and what "Ya" (yaBtn) does is the caller's.
  struct Question {
    Lumovara::PopUpManager& manager;
    engine::Button& yes;
  };
  static Question questionPopUp(engine::Node& root, const std::string& managerName,
                                const std::string& cardName, const std::string& question);
  // A screen that only says SHOWN, for a scene whose content cannot be loaded;
  // REASON goes to the log as an error.
  static void messageScreen(engine::Scene& scene, const std::string& reason,
                            const std::string& shown);
};
