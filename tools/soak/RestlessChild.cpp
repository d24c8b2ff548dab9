#include "tools/soak/RestlessChild.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "app/shell/GoToScene.h"
#include "app/writing/LineTouchReceptor.h"
#include "app/writing/PixelDuplicator.h"
#include "app/writing/RawImageDrawer.h"
#include "engine/core/Node.h"
#include "engine/core/RectTransform.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"

using engine::Vec2;

namespace {

RestlessChild::Quad quadOf(const engine::Node& node) {
  const auto corners = node.rect().worldCorners();
  return {corners[0].xy(), corners[1].xy(), corners[2].xy(), corners[3].xy()};
}

bool isExit(const engine::Node& node) {
  const auto* go = node.getComponent<GoToScene>();
  if (!go) return false;
  std::string target = go->sceneToLoad;
  std::transform(target.begin(), target.end(), target.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return target == "exit";
}

// A receptor of the stroke being traced takes the pointer now.
bool isLiveReceptor(const engine::Node& node) {
  const auto* image = node.getComponent<engine::Image>();
  return node.getComponent<LineTouchReceptor>() && image && image->raycastTarget &&
         image->enabled();
}

}  // namespace

RestlessChild::RestlessChild(uint64_t seed, int screenWidth, int screenHeight,
                             std::string outputDirectory)
    : random_(seed),
      screen_{static_cast<float>(screenWidth), static_cast<float>(screenHeight)},
      outputDirectory_(std::move(outputDirectory)),
      tour_(engine::SceneManager::sceneNames()) {}

RestlessChild::View RestlessChild::look(const engine::Runtime& runtime) {
  View view;
  std::vector<const engine::Node*> stack;
  for (const engine::Node* root : runtime.roots()) stack.push_back(root);
  std::reverse(stack.begin(), stack.end());
  while (!stack.empty()) {
    const engine::Node* node = stack.back();
    stack.pop_back();
    if (!node->alive() || !node->activeSelf()) continue;
    if (isExit(*node)) view.exits.push_back(quadOf(*node));
    else if (const auto* button = node->getComponent<engine::Button>();
             button && button->isInteractable())
      view.buttons.push_back(node);
    if (isLiveReceptor(*node)) view.receptors.push_back(centre(quadOf(*node)));
    if (node->getComponent<RawImageDrawer>() || node->getComponent<PixelDuplicator>())
      view.canvases.push_back(quadOf(*node));
    for (auto it = node->children().rbegin(); it != node->children().rend(); ++it)
      stack.push_back(it->get());
  }
  return view;
}

std::vector<std::string> RestlessChild::next(const engine::Runtime& runtime) {
  const View view = look(runtime);
  // First a grown-up shows the child every scene, half a minute each, so that
  // the first ten minutes hold all the app has to show.
  if (toured_ < tour_.size() && runtime.time() >= 30.0 * static_cast<double>(toured_ + 1)) {
    streakLeft_ = 0;
    return {"load " + tour_[toured_++]};
  }
  if (streakLeft_ > 0) {
    const bool there = std::any_of(view.buttons.begin(), view.buttons.end(),
                                   [&](const engine::Node* b) { return b->path() == streakPath_; });
    if (there) {
      --streakLeft_;
      const double pause = patient_ ? uniform(1.5, 3) : logUniform(0.1, 1.5);
      return {"tap " + streakPath_, "wait " + seconds(pause)};
    }
    streakLeft_ = 0;  // the button has gone: the tap took the child elsewhere
  }
  // An advert on screen: its close button is found soon enough.
  if (const auto close = std::find_if(view.buttons.begin(), view.buttons.end(),
                                      [](const engine::Node* b) {
                                        return b->path().rfind("AdOverlay/", 0) == 0 &&
                                               b->name() == "closeBtn";
                                      });
      close != view.buttons.end() && chance(0.3))
    return {"tap " + (*close)->path()};
  const double roll = uniform(0, 1);
  if (roll < 0.03 && !view.buttons.empty()) return streak(view);
  if (roll < 0.33) return tapButton(view);
  if (roll < 0.48 && !view.receptors.empty()) return trace(view);
  if (roll < 0.55 && !view.canvases.empty()) return scribble(view);
  if (roll < 0.61) return drag(view);
  if (roll < 0.65) return {"key escape"};
  if (roll < 0.69) return {"tap " + point(anywhere(view))};
  if (roll < 0.71) return loadScene();
  if (roll < 0.714) return shot();
  // A pause: mostly short, now and then a child who wanders off.
  if (chance(0.02)) return {"wait " + seconds(uniform(15, 90))};
  return {"wait " + seconds(logUniform(0.05, 2.5))};
}

// The same button ten or forty times over, as children do, a tap in each call
// while it is there. The big Next button most of all, and that one patiently,
// each new set watched: fifty to seventy taps, which is how the reading
// lesson's advert comes round.
std::vector<std::string> RestlessChild::streak(const View& view) {
  const engine::Node* target = view.buttons[random_() % view.buttons.size()];
  for (const engine::Node* button : view.buttons)
    if (button->name() == "nextBtn" && chance(0.7)) target = button;
  streakPath_ = target->path();
  patient_ = target->name() == "nextBtn";
  streakLeft_ =
      patient_ ? 50 + static_cast<int>(random_() % 21) : 10 + static_cast<int>(random_() % 31);
  return {"tap " + streakPath_};
}

// By path, or as a child hits it: off its centre, sometimes over its edge, and
// the same button again and again.
std::vector<std::string> RestlessChild::tapButton(const View& view) {
  if (view.buttons.empty()) return {"tap " + point(anywhere(view))};
  const engine::Node* target = view.buttons[random_() % view.buttons.size()];
  const auto same = std::find_if(view.buttons.begin(), view.buttons.end(),
                                 [&](const engine::Node* n) { return n->path() == lastButton_; });
  if (same != view.buttons.end() && chance(0.4)) target = *same;
  lastButton_ = target->path();
  const Quad quad = quadOf(*target);
  const bool underAnExit = std::any_of(view.exits.begin(), view.exits.end(), [&](const Quad& q) {
    return engine::quadContains(q, centre(quad));
  });
  if (!underAnExit && chance(0.5)) return {"tap " + lastButton_};
  const float size = std::max(std::fabs(quad[2].x - quad[0].x), std::fabs(quad[2].y - quad[0].y));
  std::vector<std::string> lines;
  const int taps = chance(0.3) ? 2 + static_cast<int>(random_() % 4) : 1;
  for (int i = 0; i < taps; ++i)
    lines.push_back("tap " + point(near(centre(quad), size * 0.6f, view)));
  return lines;
}

// Along the stroke's receptors with a shaky finger, now and then lifted too
// soon or skipping one.
std::vector<std::string> RestlessChild::trace(const View& view) {
  const size_t count = view.receptors.size();
  const size_t first = chance(0.6) ? 0 : random_() % count;
  const size_t last = chance(0.7) ? count : first + 1 + random_() % (count - first);
  const float shake = static_cast<float>(uniform(2, 40));
  std::vector<std::string> lines{"press " + point(near(view.receptors[first], shake, view))};
  for (size_t i = first + 1; i < last; ++i) {
    if (chance(0.05)) continue;
    const Vec2 from = view.receptors[i - 1], to = view.receptors[i];
    const int steps = 1 + static_cast<int>(random_() % 3);
    for (int s = 1; s <= steps; ++s)
      lines.push_back("move " + point(near(engine::lerp(from, to, float(s) / steps), shake, view)));
  }
  lines.push_back("release");
  return lines;
}

// A random walk inside a canvas, running off its edge at times.
std::vector<std::string> RestlessChild::scribble(const View& view) {
  const Quad quad = view.canvases[random_() % view.canvases.size()];
  const Vec2 low{std::min(quad[0].x, quad[2].x), std::min(quad[0].y, quad[2].y)};
  const Vec2 high{std::max(quad[0].x, quad[2].x), std::max(quad[0].y, quad[2].y)};
  Vec2 at{static_cast<float>(uniform(low.x, high.x)), static_cast<float>(uniform(low.y, high.y))};
  std::vector<std::string> lines{"press " + point(near(at, 0, view))};
  const int steps = 3 + static_cast<int>(random_() % 60);
  for (int i = 0; i < steps; ++i) {
    at = near(at, 60, view);
    lines.push_back("move " + point(at));
  }
  lines.push_back("release");
  return lines;
}

// From a frame to half a minute, anywhere, off the screen's edge too.
std::vector<std::string> RestlessChild::drag(const View& view) {
  return {"drag " + point(anywhere(view)) + " " + point(anywhere(view)) + " " +
          seconds(logUniform(1.0 / 60, 30))};
}

std::vector<std::string> RestlessChild::loadScene() {
  const std::vector<std::string> scenes = engine::SceneManager::sceneNames();
  return {"load " + scenes[random_() % scenes.size()]};
}

std::vector<std::string> RestlessChild::shot() {
  char name[32];
  std::snprintf(name, sizeof name, "soak-%03d", shots_++ % 100);
  if (chance(0.2)) return {"dump " + outputDirectory_ + "/" + name + ".json"};
  return {std::string("shot ") + name};
}

double RestlessChild::uniform(double low, double high) {
  return std::uniform_real_distribution<double>(low, high)(random_);
}

double RestlessChild::logUniform(double low, double high) {
  return std::exp(uniform(std::log(low), std::log(high)));
}

bool RestlessChild::chance(double probability) { return uniform(0, 1) < probability; }

Vec2 RestlessChild::near(Vec2 aim, float shake, const View& view) {
  for (;;) {
    const Vec2 p{aim.x + static_cast<float>(uniform(-shake, shake)),
                 aim.y + static_cast<float>(uniform(-shake, shake))};
    const bool onExit = std::any_of(view.exits.begin(), view.exits.end(),
                                    [&](const Quad& q) { return engine::quadContains(q, p); });
    if (!onExit) return p;
    // The aim itself is on a way out: take another point anywhere.
    aim = {static_cast<float>(uniform(0, screen_.x)), static_cast<float>(uniform(0, screen_.y))};
    shake = 0;
  }
}

Vec2 RestlessChild::anywhere(const View& view) {
  const float margin = 40;
  return near({static_cast<float>(uniform(-margin, screen_.x + margin)),
               static_cast<float>(uniform(-margin, screen_.y + margin))},
              0, view);
}

Vec2 RestlessChild::centre(const Quad& quad) {
  return (quad[0] + quad[1] + quad[2] + quad[3]) * 0.25f;
}

std::string RestlessChild::point(Vec2 p) {
  char text[48];
  std::snprintf(text, sizeof text, "%.0f %.0f", p.x, p.y);
  return text;
}

std::string RestlessChild::seconds(double s) {
  char text[32];
  std::snprintf(text, sizeof text, "%.3f", s);
  return text;
}
