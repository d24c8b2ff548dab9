/*
 * Gives the tween tests a small canvas scene and a player that they step by hand. SetUp builds it
 * anew for each test, and the panel pointers lead into that scene, so they are good only while the
 * player lives.
 */
#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "engine/core/FrameDriver.h"
#include "engine/core/RectTransform.h"
#include "engine/core/Scene.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "support/core/SceneFixture.h"
#include "tween/Tweens.h"

// A headless player at 60 fps with two panels, a and b; a carries a canvas group.
class TweenTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The default ease outlasts a test, so it is set here and put back in TearDown.
    tween::setDefaultEase(tween::Ease::OutQuad);
    player = testing_support::driveScene([this](engine::Scene& scene) {
      engine::Node& canvas = scene.createRoot("Canvas");
      canvas.addComponent<engine::Canvas>();
      a = &canvas.addChild("a").rect();
      b = &canvas.addChild("b").rect();
      group = &a->node().addComponent<engine::CanvasGroup>();
    });
  }
  void TearDown() override { tween::setDefaultEase(tween::Ease::OutQuad); }

  std::unique_ptr<engine::FrameDriver> player;
  engine::RectTransform* a = nullptr;
  engine::RectTransform* b = nullptr;
  engine::CanvasGroup* group = nullptr;
};
