// The keys the window answers: Esc quits, M turns the sound off or on (once per press, however
// long the key is held).

#include <SDL.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/platform/PointerDevice.h"
#include "engine/platform/Window.h"
#include "engine/services/Pointer.h"

namespace {

void PushKey(SDL_Keycode key, bool repeat = false) {
  SDL_Event e{};
  e.type = SDL_KEYDOWN;
  e.key.keysym.sym = key;
  e.key.repeat = repeat ? 1 : 0;
  SDL_PushEvent(&e);
}

class WindowEvents : public testing::Test {
 protected:
  void SetUp() override {
    engine::WindowSettings settings;
    settings.offscreen = true;
    settings.width = 64;
    settings.height = 64;
    auto opened = engine::Window::Open(settings);
    ASSERT_TRUE(opened) << opened.error().reason;
    window = std::move(opened).value();
    window->PollEvents(device);  // whatever opening the window queued
  }
  engine::WindowEvents Poll() { return window->PollEvents(device); }

  engine::Pointer pointer;
  engine::PointerDevice device{pointer};
  std::unique_ptr<engine::Window> window;
};

TEST_F(WindowEvents, EscapeQuitsAndMTogglesTheSoundOncePerPress) {
  PushKey(SDLK_m);
  engine::WindowEvents events = Poll();
  EXPECT_TRUE(events.toggleSound);
  EXPECT_FALSE(events.quit);

  PushKey(SDLK_m, /*repeat=*/true);
  EXPECT_FALSE(Poll().toggleSound) << "a held key's repeats are not presses";

  PushKey(SDLK_m);
  PushKey(SDLK_m);
  EXPECT_FALSE(Poll().toggleSound) << "two presses in one frame leave the sound as it was";

  PushKey(SDLK_ESCAPE);
  events = Poll();
  EXPECT_TRUE(events.quit);
  EXPECT_FALSE(events.toggleSound);
}

}  // namespace
