/*
 * Puts together the start screen's node tree and hands its changing parts to two components on the
 * root: SplashScreen gets the icon's CanvasGroup, and VersionTracker the version label, which is
 * created empty. The diagnostics services and the advert initializer go into the scene before the
 * screen's own nodes.
 */
#include "app/scenes/SplashScene.h"

#include "app/ads/SceneAds.h"
#include "app/scenes/DiagnosticsServices.h"
#include "app/scenes/Palette.h"
#include "app/scenes/SceneWidgets.h"
#include "app/shell/SplashScreen.h"
#include "app/shell/VersionTracker.h"
#include "engine/core/RectTransform.h"
#include "engine/core/Scene.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace {

using engine::Color;
using engine::Node;

const Color kBackground = Palette::kPaper;
const Color kTitle = Palette::kTheme;
const Color kVersion = Palette::kMuted;
constexpr int kIconPixels = 560;

Node& buildIcon(Node& root) {
  // Without the font the splash still runs its three seconds, on a plain tile.
  Node& icon = SceneWidgets::appIcon(root, "iconImage", kIconPixels).node();
  icon.rect().place({0.5f, 0.5f}, {0, 140}, {kIconPixels, kIconPixels});
  // The icon starts at nine tenths of its size and fully transparent, the state from which it
  // grows and fades in.
  icon.rect().localScale = {0.9f, 0.9f, 0.9f};
  icon.addComponent<engine::CanvasGroup>().alpha = 0;
  return icon;
}

}  // namespace

void SplashScene::build(engine::Scene& scene) {
  DiagnosticsServices::build(scene);
  SceneAds::addInitializer(scene);  // the first scene: before any advert is asked for
  Node& root = SceneWidgets::screenRoot(scene, kBackground);
  Node& icon = buildIcon(root);
  // buildIcon has to run first, since it adds the CanvasGroup that is looked up here.
  root.addComponent<SplashScreen>().iconImage = icon.getComponent<engine::CanvasGroup>();

  engine::Text& title = SceneWidgets::label(root, "Title", "Hijaiyah", 120, kTitle, "latin-bold");
  title.rect().place({0.5f, 0.5f}, {0, -290}, {1000, 180});
  engine::Text& tagline =
      SceneWidgets::label(root, "Tagline", "Belajar huruf Arab", 64, kVersion, "latin");
  tagline.rect().place({0.5f, 0.5f}, {0, -420}, {1000, 100});

  engine::Text& version = SceneWidgets::label(root, "versionText", "", 44, kVersion, "latin");
  version.rect().place({0.5f, 0}, {0, 90}, {1000, 70});
  root.addComponent<VersionTracker>().versionText = &version;
}
