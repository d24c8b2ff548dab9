#pragma once

#include <array>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "engine/core/Math.h"

namespace engine {
class Node;
class Runtime;
}  // namespace engine

// A restless child at the screen, as script lines. Each call looks at the app
// as it is now and does what a small child might do next: taps a button on
// screen, often the same one again and often beside it; traces the stroke
// being practised with a shaky finger, lifting it too soon; scribbles on a
// canvas; drags across the screen for a moment or for half a minute; presses
// back; waits, or wanders off for a while. First a grown-up shows it every
// scene in turn; later one now and then loads another scene, takes a
// screenshot or dumps the tree. It never presses what
// quits the app (the menu's Keluar, the pop-up's Ya), so that a run goes on.
// The same seed gives the same lines for the same app.
class RestlessChild {
 public:
  using Quad = std::array<engine::Vec2, 4>;  // a node's corners on the screen

  // Shots and dumps go into OUTPUTDIRECTORY.
  RestlessChild(uint64_t seed, int screenWidth, int screenHeight, std::string outputDirectory);

  // The next lines for the app as it is in RUNTIME; more than one for a trace.
  std::vector<std::string> next(const engine::Runtime& runtime);

 private:
  // What is on screen now.
  struct View {
    std::vector<const engine::Node*> buttons;
    std::vector<engine::Vec2> receptors;  // of the stroke being traced, in order
    std::vector<Quad> canvases;
    std::vector<Quad> exits;
  };
  static View look(const engine::Runtime& runtime);

  std::vector<std::string> tapButton(const View& view);
  std::vector<std::string> streak(const View& view);
  std::vector<std::string> trace(const View& view);
  std::vector<std::string> scribble(const View& view);
  std::vector<std::string> drag(const View& view);
  std::vector<std::string> loadScene();
  std::vector<std::string> shot();

  double uniform(double low, double high);
  double logUniform(double low, double high);
  bool chance(double probability);
  // A point near AIM, shaken by up to SHAKE pixels, never on a way out of the app.
  engine::Vec2 near(engine::Vec2 aim, float shake, const View& view);
  engine::Vec2 anywhere(const View& view);
  static engine::Vec2 centre(const Quad& quad);
  static std::string point(engine::Vec2 p);
  static std::string seconds(double s);

  std::mt19937_64 random_;
  engine::Vec2 screen_;
  std::string outputDirectory_;
  std::string lastButton_;
  std::string streakPath_;
  int streakLeft_ = 0;
  bool patient_ = false;
  int shots_ = 0;
  std::vector<std::string> tour_;  // every scene, in turn, at the start
  size_t toured_ = 0;
};
