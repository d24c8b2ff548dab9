#pragma once

#include <gtest/gtest.h>

#include <cctype>
#include <functional>
#include <memory>
#include <string>

#include "app/anim/CanvasAnimation.h"
#include "engine/core/Math.h"
#include "engine/core/RectTransform.h"
#include "engine/core/Scene.h"
#include "engine/host/Player.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "support/host/SceneFixture.h"
#include "tween/Ease.h"

namespace anim_test {

using Posisi = Lumovara::SlideAnimation::Posisi;

// A child NAME of PARENT: SIZE, centred on the parent, resting at POSITION.
inline engine::Node& panel(engine::Node& parent, const std::string& name,
                           engine::Vec2 size = {600, 400}, engine::Vec2 position = {0, 0}) {
  engine::Node& node = parent.addChild(name);
  node.rect().place({0.5f, 0.5f}, position, size);
  return node;
}

// A panel with a facade and the given components beside it, added before the facade.
template <class... Components>
Lumovara::CanvasAnimation& animated(engine::Node& parent, const std::string& name,
                                    engine::Vec2 size = {600, 400},
                                    engine::Vec2 position = {0, 0}) {
  engine::Node& node = panel(parent, name, size, position);
  (node.addComponent<Components>(), ...);
  return node.addComponent<Lumovara::CanvasAnimation>();
}

// A headless player (60 fps, 1080 x 1920 unless told otherwise) over a canvas
// whose panels the test builds; the panels wake when the scene loads, before
// the first frame.
class PanelRig : public ::testing::Test {
 protected:
  void play(std::function<void(engine::Node& canvas)> build, engine::PlayerOptions options = {}) {
    player.reset();  // players nest: the one before goes first
    player = testing_support::playScene(
        [build = std::move(build)](engine::Scene& scene) {
          engine::Node& canvas = scene.createRoot("Canvas");
          canvas.addComponent<engine::Canvas>();
          build(canvas);
        },
        options);
  }

  engine::Node& node(const std::string& path) const {
    engine::Node* found = player->find(path);
    if (!found) throw std::runtime_error("no node " + path);
    return *found;
  }
  template <class T>
  T& component(const std::string& path) const {
    T* found = node(path).getComponent<T>();
    if (!found) throw std::runtime_error("no component on " + path);
    return *found;
  }

  void frames(int n) { player->stepFrames(n); }
  int fps() const { return player->options().fps; }
  // Frames in S seconds at the rig's rate.
  int framesIn(double s) const { return engine::Player::framesFor(s, fps()); }

  static float alphaOf(const engine::Node& node) {
    return node.getComponent<engine::CanvasGroup>()->alpha;
  }
  // Where an eased tween from A to B is at share P of its time.
  static engine::Vec2 eased(tween::Ease ease, engine::Vec2 a, engine::Vec2 b, float p) {
    return engine::lerp(a, b, tween::evaluate(ease, p));
  }

  std::unique_ptr<engine::Player> player;
};

// A case name as a test name: "top right" -> "top_right".
inline std::string testName(std::string name) {
  for (char& c : name)
    if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
  return name;
}

inline void expectNear(engine::Vec2 actual, engine::Vec2 expected, float tolerance = 1e-3f) {
  EXPECT_NEAR(actual.x, expected.x, tolerance);
  EXPECT_NEAR(actual.y, expected.y, tolerance);
}
inline void expectNear(engine::Vec3 actual, engine::Vec3 expected, float tolerance = 1e-3f) {
  EXPECT_NEAR(actual.x, expected.x, tolerance);
  EXPECT_NEAR(actual.y, expected.y, tolerance);
  EXPECT_NEAR(actual.z, expected.z, tolerance);
}

}  // namespace anim_test
