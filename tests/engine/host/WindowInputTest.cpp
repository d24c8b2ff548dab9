/*
 * Feeds hand-built SDL events to a WindowInput and checks the InputEvent, or the lack of one, that
 * comes of each. The builders fill in the fields a test needs, and expectSteps runs a list through
 * one WindowInput in order, since what an event gives depends on the presses and touches before
 * it.
 */
#include <gtest/gtest.h>

#include <optional>

#include "engine/host/WindowInput.h"

using namespace engine;

namespace {

using Kind = InputEvent::Kind;

SDL_Event mouseButton(Uint32 type, int x, int y, Uint8 button = SDL_BUTTON_LEFT) {
  SDL_Event event{};
  event.type = type;
  event.button.button = button;
  event.button.x = x;
  event.button.y = y;
  return event;
}

SDL_Event mouseMotion(int x, int y) {
  SDL_Event event{};
  event.type = SDL_MOUSEMOTION;
  event.motion.x = x;
  event.motion.y = y;
  return event;
}

SDL_Event finger(Uint32 type, SDL_FingerID id, float x, float y) {
  SDL_Event event{};
  event.type = type;
  event.tfinger.fingerId = id;
  event.tfinger.x = x;
  event.tfinger.y = y;
  return event;
}

SDL_Event keyUp(SDL_Keycode key) {
  SDL_Event event{};
  event.type = SDL_KEYUP;
  event.key.keysym.sym = key;
  return event;
}

// An empty kind means the event must give nothing; the position is then ignored, as it is for the
// Escape kinds.
struct Step {
  SDL_Event event;
  std::optional<Kind> kind;
  Vec2 position;
};

void expectSteps(WindowInput& input, const std::vector<Step>& steps) {
  for (size_t i = 0; i < steps.size(); ++i) {
    const auto result = input.translate(steps[i].event);
    // A failed ASSERT leaves only this helper, skipping the later steps of the list.
    ASSERT_EQ(result.has_value(), steps[i].kind.has_value()) << "step " << i;
    if (!result) continue;
    EXPECT_EQ(result->kind, *steps[i].kind) << "step " << i;
    if (result->kind != Kind::EscapeUp && result->kind != Kind::EscapeDown) {
      EXPECT_NEAR(result->position.x, steps[i].position.x, 1e-3) << "step " << i;
      EXPECT_NEAR(result->position.y, steps[i].position.y, 1e-3) << "step " << i;
    }
  }
}

TEST(WindowInputTest, MouseMapsToOutputPixelsWithYUp) {
  WindowInput input;
  // Window y runs down and output y runs up: (10, 20) becomes x = 10 * 2 = 20 and y = 1920 - 20 *
  // 2 = 1880. The second release gives nothing, as no press is held by then.
  input.setSizes(540, 960, 1080, 1920);  // a high-density screen: two pixels per point
  expectSteps(input,
              {
                  {mouseMotion(10, 20), Kind::Move, {20, 1880}},
                  {mouseButton(SDL_MOUSEBUTTONDOWN, 0, 960), Kind::Press, {0, 0}},
                  {mouseButton(SDL_MOUSEBUTTONDOWN, 5, 5, SDL_BUTTON_RIGHT), std::nullopt, {}},
                  {mouseMotion(540, 0), Kind::Move, {1080, 1920}},
                  {mouseButton(SDL_MOUSEBUTTONUP, 270, 480), Kind::Release, {540, 960}},
                  {mouseButton(SDL_MOUSEBUTTONUP, 270, 480), std::nullopt, {}},
              });
}

TEST(WindowInputTest, OnlyTheFirstFingerIsThePointer) {
  WindowInput input;
  // Touches come as fractions of the window: (0.5, 0.25) lands on x = 0.5 * 540 = 270 and y = 960
  // - 0.25 * 960 = 720. Finger 8 counts only with a new touch after finger 7 lifts.
  input.setSizes(540, 960, 540, 960);
  expectSteps(input, {
                         {finger(SDL_FINGERDOWN, 7, 0.5f, 0.25f), Kind::Press, {270, 720}},
                         {finger(SDL_FINGERDOWN, 8, 0.1f, 0.1f), std::nullopt, {}},
                         {finger(SDL_FINGERMOTION, 8, 0.2f, 0.2f), std::nullopt, {}},
                         {mouseMotion(3, 3), std::nullopt, {}},
                         {finger(SDL_FINGERMOTION, 7, 0.5f, 0.5f), Kind::Move, {270, 480}},
                         {finger(SDL_FINGERUP, 7, 1, 1), Kind::Release, {540, 0}},
                         {finger(SDL_FINGERUP, 8, 0.2f, 0.2f), std::nullopt, {}},
                         {finger(SDL_FINGERDOWN, 8, 0, 0), Kind::Press, {0, 960}},
                     });
}

TEST(WindowInputTest, EscapeAndTheBackKeyGoDownOnceAndUp) {
  WindowInput input;
  SDL_Event escapeDown = keyUp(SDLK_ESCAPE);
  escapeDown.type = SDL_KEYDOWN;
  SDL_Event repeated = escapeDown;
  // SDL marks the presses it repeats while a key is held down.
  repeated.key.repeat = 1;
  expectSteps(input, {
                         {escapeDown, Kind::EscapeDown, {}},
                         {repeated, std::nullopt, {}},
                         {keyUp(SDLK_ESCAPE), Kind::EscapeUp, {}},
                         {keyUp(SDLK_AC_BACK), Kind::EscapeUp, {}},
                         {keyUp(SDLK_SPACE), std::nullopt, {}},
                     });
}

}  // namespace
