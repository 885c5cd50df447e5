// The keys the window answers, once per press however long the key is held: M turns the sound
// off or on, Esc and a phone's Back ask for the pause card (neither quits). A phone's Back comes
// to the game only while the game asks for it.

#include <SDL.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/platform/PointerDevice.h"
#include "engine/platform/Window.h"
#include "engine/services/Pointer.h"

using namespace snake;

namespace {

void PushKey(SDL_Keycode key, bool repeat = false) {
  SDL_Event e{};
  e.type = SDL_KEYDOWN;
  e.key.keysym.sym = key;
  e.key.keysym.scancode = SDL_GetScancodeFromKey(key);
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

TEST_F(WindowEvents, MTogglesTheSoundAndEscOrBackAskForThePauseOncePerPress) {
  struct Case {
    const char* name;
    SDL_Keycode key;
    bool engine::WindowEvents::*asks;
  };
  const Case cases[] = {{"M", SDLK_m, &engine::WindowEvents::toggleSound},
                        {"Esc", SDLK_ESCAPE, &engine::WindowEvents::pauseKey},
                        {"Back", SDLK_AC_BACK, &engine::WindowEvents::pauseKey}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PushKey(c.key);
    engine::WindowEvents events = Poll();
    EXPECT_TRUE(events.*c.asks);
    EXPECT_FALSE(events.quit) << "no key quits";
    EXPECT_EQ(events.toggleSound && events.pauseKey, false) << "one key asks one thing";

    PushKey(c.key, /*repeat=*/true);
    EXPECT_FALSE(Poll().*c.asks) << "a held key's repeats are not presses";

    PushKey(c.key);
    PushKey(c.key);
    EXPECT_FALSE(Poll().*c.asks) << "two presses in one frame undo each other";
  }
}

TEST_F(WindowEvents, APhonesBackComesToTheGameOnlyWhileItAsks) {
  window->TakeBackKey(true);
  EXPECT_STREQ(SDL_GetHint(SDL_HINT_ANDROID_TRAP_BACK_BUTTON), "1");
  window->TakeBackKey(false);
  EXPECT_STREQ(SDL_GetHint(SDL_HINT_ANDROID_TRAP_BACK_BUTTON), "0");
}

}  // namespace
