// Touch, mouse and lifecycle events as SDL delivers them: pushed through SDL's own event queue into
// a hidden window (the offscreen driver), read by Window::PollEvents into the pointer.

#include <SDL.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/platform/PointerDevice.h"
#include "engine/platform/Window.h"
#include "engine/services/Pointer.h"

using namespace snake;

namespace {
using engine::Pointer;

// Unequal sides, so swapped axes give a wrong position. A step of 0.25 is 30 pixels across and 50
// up, which keeps the expected finger positions whole.
constexpr int kWidth = 120;
constexpr int kHeight = 200;
constexpr SDL_TouchID kScreen = 1;

// Sends hand-made SDL events through the real queue. The window is opened once and shared by the
// tests of a suite, while the pointer and its device are new for each test, so whatever a test
// does to the window is met by the next one.
class TouchAndLifecycleEvents : public ::testing::Test {
 protected:
  // Uses EXPECT and returns null on failure because ASSERT only works in functions returning void;
  // the callers assert the result.
  static std::unique_ptr<engine::Window> OpenWindow(bool hiddenIsBackground = false) {
    engine::WindowSettings settings;
    settings.offscreen = true;
    settings.width = kWidth;
    settings.height = kHeight;
    settings.hiddenIsBackground = hiddenIsBackground;
    auto opened = engine::Window::Open(settings);
    EXPECT_TRUE(opened) << opened.error().reason;
    return opened ? std::move(opened).value() : nullptr;
  }
  static void SetUpTestSuite() {
    window() = OpenWindow();
    ASSERT_TRUE(window());
    // The expected positions take a drawable pixel to be one window point; a scaled drawable would
    // shift them.
    ASSERT_EQ(window()->drawableWidth(), kWidth);
  }
  static void TearDownTestSuite() { window().reset(); }
  // Holds the suite's window and returns a reference, so set-up and tear-down can replace it. The
  // derived suite uses the same slot, filled and emptied again for its own run.
  static std::unique_ptr<engine::Window>& window() {
    static std::unique_ptr<engine::Window> w;
    return w;
  }
  void SetUp() override {
    ASSERT_TRUE(window());
    // Drops what opening the window or an earlier test left queued, which could otherwise pause
    // the window or move the pointer in this test.
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
  }

  // The id of the window whose GL context is current, not that of window() as such: with a second
  // window open it follows the context.
  static Uint32 WindowId() { return SDL_GetWindowID(SDL_GL_GetCurrentWindow()); }

  // x and y are SDL's: 0..1 over the window, from the top-left.
  void Finger(Uint32 type, SDL_FingerID finger, float x, float y, SDL_TouchID touch = kScreen) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.touchId = touch;
    e.tfinger.fingerId = finger;
    e.tfinger.x = x;
    e.tfinger.y = y;
    e.tfinger.pressure = 1.0f;
    e.tfinger.windowID = WindowId();
    // 1 means queued; 0 means an event filter dropped it, and a negative number is an error.
    ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
  }
  // In window points from the top-left; `which` SDL_TOUCH_MOUSEID for the ones SDL makes of touches.
  void Mouse(Uint32 type, int x, int y, Uint32 which = 0) {
    SDL_Event e{};
    e.type = type;
    e.common.timestamp = SDL_GetTicks();
    if (type == SDL_MOUSEMOTION) {
      e.motion.windowID = WindowId();
      e.motion.which = which;
      e.motion.x = x;
      e.motion.y = y;
      e.motion.state = SDL_BUTTON_LMASK;
    } else {
      e.button.windowID = WindowId();
      e.button.which = which;
      e.button.button = SDL_BUTTON_LEFT;
      e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
      e.button.clicks = 1;
      e.button.x = x;
      e.button.y = y;
    }
    ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
  }
  void App(Uint32 type) {
    SDL_Event e{};
    e.type = type;
    ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
  }
  void WindowEvent(SDL_WindowEventID id) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = static_cast<Uint8>(id);
    e.window.windowID = WindowId();
    ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
  }
  // What the frame loop does: read the events, then make the pointer current.
  engine::WindowEvents Frame(engine::Window* w = nullptr) {
    const engine::WindowEvents events = (w ? w : window().get())->PollEvents(device);
    pointer.BeginFrame();
    return events;
  }

  Pointer pointer;
  engine::PointerDevice device{pointer};
};

TEST_F(TouchAndLifecycleEvents, AFingerDragBecomesDrawablePixelsFromTheBottomLeft) {
  // SDL's y runs down and the pointer's up: 0.25 * 120 = 30 and (1 - 0.75) * 200 = 50.
  Finger(SDL_FINGERDOWN, 5, 0.25f, 0.75f);
  Frame();
  EXPECT_TRUE(pointer.pressedThisFrame());
  EXPECT_EQ(pointer.position(), (Vec2{30, 50}));
  Finger(SDL_FINGERMOTION, 5, 0.5f, 0.1f);
  Frame();
  EXPECT_TRUE(pointer.held());
  EXPECT_EQ(pointer.position(), (Vec2{60, 180}));
  Finger(SDL_FINGERUP, 5, 1.0f, 0.0f);
  Frame();
  EXPECT_TRUE(pointer.releasedThisFrame());
  EXPECT_EQ(pointer.position(), (Vec2{120, 200}));
}

TEST_F(TouchAndLifecycleEvents, TheMouseLandsAtTheCentreOfItsPoint) {
  Mouse(SDL_MOUSEBUTTONDOWN, 0, 0);
  Frame();
  EXPECT_TRUE(pointer.pressedThisFrame());
  // Point 0 covers 0 to 1, so its centre is 0.5; measured from the bottom that is 200 - 0.5 =
  // 199.5.
  EXPECT_EQ(pointer.position(), (Vec2{0.5f, kHeight - 0.5f}));
  Mouse(SDL_MOUSEMOTION, kWidth - 1, kHeight - 1);
  Mouse(SDL_MOUSEBUTTONUP, kWidth - 1, kHeight - 1);
  Frame();
  EXPECT_TRUE(pointer.releasedThisFrame());
  EXPECT_EQ(pointer.position(), (Vec2{kWidth - 0.5f, 0.5f}));
}

// SDL sends the echo of a touch or a click before the input itself.
TEST_F(TouchAndLifecycleEvents, TheMouseEventsMadeFromATouchAreNotASecondInput) {
  Mouse(SDL_MOUSEMOTION, 30, 150, SDL_TOUCH_MOUSEID);
  Mouse(SDL_MOUSEBUTTONDOWN, 30, 150, SDL_TOUCH_MOUSEID);
  Finger(SDL_FINGERDOWN, 1, 0.25f, 0.25f);
  Frame();
  ASSERT_TRUE(pointer.pressedThisFrame());
  // The finger's own place. Had the echo pressed first, the mouse's half-point shift would give
  // 30.5, 49.5.
  EXPECT_EQ(pointer.position(), (Vec2{30, 150}));
  Mouse(SDL_MOUSEMOTION, 60, 100, SDL_TOUCH_MOUSEID);
  Mouse(SDL_MOUSEBUTTONUP, 60, 100, SDL_TOUCH_MOUSEID);
  Finger(SDL_FINGERUP, 1, 0.5f, 0.5f);
  Frame();
  EXPECT_TRUE(pointer.releasedThisFrame());
  EXPECT_EQ(pointer.position(), (Vec2{60, 100}));
  // With no finger down, an echo neither moves the pointer nor presses it.
  Mouse(SDL_MOUSEMOTION, 10, 10, SDL_TOUCH_MOUSEID);
  Mouse(SDL_MOUSEBUTTONDOWN, 10, 10, SDL_TOUCH_MOUSEID);
  Frame();
  EXPECT_FALSE(pointer.held());
  EXPECT_EQ(pointer.position(), (Vec2{60, 100}));
}

TEST_F(TouchAndLifecycleEvents, TheTouchesMadeFromTheMouseAreNotASecondInput) {
  // A touch at 0.9, 0.9 would land at 108, 20, far from the mouse, so taking it for input would
  // show in the position.
  Finger(SDL_FINGERDOWN, 0, 0.9f, 0.9f, SDL_MOUSE_TOUCHID);
  Mouse(SDL_MOUSEBUTTONDOWN, 30, 40);
  Frame();
  ASSERT_TRUE(pointer.pressedThisFrame());
  EXPECT_EQ(pointer.position(), (Vec2{30.5f, 159.5f}));
  Finger(SDL_FINGERUP, 0, 0.9f, 0.9f, SDL_MOUSE_TOUCHID);
  Mouse(SDL_MOUSEBUTTONUP, 30, 40);
  Frame();
  EXPECT_TRUE(pointer.releasedThisFrame());
  Finger(SDL_FINGERDOWN, 0, 0.9f, 0.9f, SDL_MOUSE_TOUCHID);
  Frame();
  EXPECT_FALSE(pointer.held());
}

TEST_F(TouchAndLifecycleEvents, OnlyTheFirstFingerSteersAndItsLiftReleasesWhileAnotherStaysDown) {
  Finger(SDL_FINGERDOWN, 1, 0.5f, 0.5f);
  Frame();
  Finger(SDL_FINGERDOWN, 2, 0.1f, 0.1f);
  // This would give 24, 160 if it steered; the pointer stays at finger 1's 60, 100.
  Finger(SDL_FINGERMOTION, 2, 0.2f, 0.2f);
  Frame();
  EXPECT_TRUE(pointer.held());
  EXPECT_FALSE(pointer.pressedThisFrame()) << "a second finger is not a new press";
  EXPECT_EQ(pointer.position(), (Vec2{60, 100}));

  Finger(SDL_FINGERUP, 1, 0.75f, 0.5f);
  Frame();
  EXPECT_TRUE(pointer.releasedThisFrame()) << "the first finger's lift releases, the second still down";
  EXPECT_EQ(pointer.position(), (Vec2{90, 100}));

  // The finger still down never pressed: it neither moves the pointer nor lifts it again.
  Finger(SDL_FINGERMOTION, 2, 0.3f, 0.3f);
  Frame();
  Finger(SDL_FINGERUP, 2, 0.3f, 0.3f);
  Frame();
  EXPECT_FALSE(pointer.held());
  EXPECT_FALSE(pointer.releasedThisFrame());
  EXPECT_EQ(pointer.position(), (Vec2{90, 100}));

  // The next finger down is the finger.
  Finger(SDL_FINGERDOWN, 3, 0.0f, 1.0f);
  Frame();
  EXPECT_TRUE(pointer.pressedThisFrame());
  EXPECT_EQ(pointer.position(), (Vec2{0, 0}));
}

TEST_F(TouchAndLifecycleEvents, TwoFingersDownInOneFrameGiveOnePressOfTheFirst) {
  Finger(SDL_FINGERDOWN, 8, 0.25f, 0.5f);
  Finger(SDL_FINGERDOWN, 9, 0.75f, 0.5f);
  // The second finger goes down and up between two frames; its lift must not end the first one's
  // press, which the second Frame confirms.
  Finger(SDL_FINGERUP, 9, 0.75f, 0.5f);
  Frame();
  EXPECT_TRUE(pointer.pressedThisFrame());
  EXPECT_EQ(pointer.position(), (Vec2{30, 100}));
  Frame();
  EXPECT_TRUE(pointer.held());
}

// appEvent decides: nonzero sends an app event and windowEvent goes unused, zero sends the window
// event.
struct InterruptionCase {
  const char* name;
  Uint32 appEvent;                // an SDL_APP_* event, or 0 for...
  SDL_WindowEventID windowEvent;  // ...a window event
};

class WindowInterruptionTest : public TouchAndLifecycleEvents,
                               public ::testing::WithParamInterface<InterruptionCase> {};

// Whatever takes the finger away from the game releases it, and the lift that comes later (or
// never) changes nothing.
TEST_P(WindowInterruptionTest, TheHeldFingerIsReleasedAndItsLateLiftIgnored) {
  Finger(SDL_FINGERDOWN, 4, 0.5f, 0.5f);
  Frame();
  ASSERT_TRUE(pointer.held());
  // The shared window is opened without hiddenIsBackground, so of these interruptions the app
  // events alone count as the background; the rest just pause it.
  const bool background = GetParam().appEvent != 0;
  if (background) App(GetParam().appEvent);
  else WindowEvent(GetParam().windowEvent);
  const engine::WindowEvents events = Frame();
  EXPECT_TRUE(pointer.releasedThisFrame());
  EXPECT_TRUE(window()->paused());
  EXPECT_EQ(events.background, background);

  Finger(SDL_FINGERMOTION, 4, 0.1f, 0.1f);
  Finger(SDL_FINGERUP, 4, 0.1f, 0.1f);
  Frame();
  EXPECT_FALSE(pointer.releasedThisFrame());
  // Still where the finger was at the interruption; its motion to 0.1, 0.1 would have given 12,
  // 180.
  EXPECT_EQ(pointer.position(), (Vec2{60, 100}));

  // Back again: the game goes on, and a new touch is a press.
  App(SDL_APP_DIDENTERFOREGROUND);
  WindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED);
  WindowEvent(SDL_WINDOWEVENT_RESTORED);
  // The same three return events are sent for each row, whichever one ends its interruption.
  // foreground is reported only where the row had gone to the background.
  const engine::WindowEvents back = Frame();
  EXPECT_FALSE(window()->paused());
  EXPECT_EQ(back.foreground, background);
  Finger(SDL_FINGERDOWN, 6, 0.5f, 0.5f);
  Frame();
  EXPECT_TRUE(pointer.pressedThisFrame());
}

// The last argument names each test after its row: param is gtest's info object and its param
// member is the row. The names have to be unique and fit in a test name.
INSTANTIATE_TEST_SUITE_P(Interruptions, WindowInterruptionTest,
                         ::testing::Values(InterruptionCase{"WillEnterBackground", SDL_APP_WILLENTERBACKGROUND, {}},
                                           InterruptionCase{"DidEnterBackground", SDL_APP_DIDENTERBACKGROUND, {}},
                                           InterruptionCase{"FocusLost", 0, SDL_WINDOWEVENT_FOCUS_LOST},
                                           InterruptionCase{"Minimised", 0, SDL_WINDOWEVENT_MINIMIZED},
                                           InterruptionCase{"Hidden", 0, SDL_WINDOWEVENT_HIDDEN}),
                         [](const auto& param) { return std::string(param.param.name); });

// A browser hides the page's window when its tab is hidden or the phone locks: that is the
// background (the finger lifted, the progress saved, nothing drawn), and showing it the foreground.
TEST_F(TouchAndLifecycleEvents, AHiddenBrowserTabIsTheBackgroundAndShowingItTheForeground) {
  // A second window beside the suite's. The events below carry its id as long as its GL context is
  // the current one.
  const std::unique_ptr<engine::Window> tab = OpenWindow(true);
  ASSERT_TRUE(tab);
  int savesAtOnce = 0;
  tab->SetOnHidden([&] { ++savesAtOnce; });
  Finger(SDL_FINGERDOWN, 4, 0.5f, 0.5f);
  Frame(tab.get());
  ASSERT_TRUE(pointer.held());

  WindowEvent(SDL_WINDOWEVENT_HIDDEN);
  EXPECT_EQ(savesAtOnce, 1) << "told as the page is hidden, before the next look at the events";
  const engine::WindowEvents hidden = Frame(tab.get());
  EXPECT_TRUE(hidden.background);
  EXPECT_TRUE(pointer.releasedThisFrame());
  EXPECT_TRUE(tab->inBackground());
  EXPECT_TRUE(tab->paused());
  // The callback runs for this second hide too, hence the 2 at the end, while the background flag
  // marks only the change and stays false.
  WindowEvent(SDL_WINDOWEVENT_HIDDEN);
  EXPECT_FALSE(Frame(tab.get()).background) << "hidden twice is still one trip to the background";

  WindowEvent(SDL_WINDOWEVENT_SHOWN);
  const engine::WindowEvents shown = Frame(tab.get());
  EXPECT_TRUE(shown.foreground);
  EXPECT_FALSE(tab->inBackground());
  EXPECT_FALSE(tab->paused());
  WindowEvent(SDL_WINDOWEVENT_SHOWN);
  EXPECT_FALSE(Frame(tab.get()).foreground);
  EXPECT_EQ(savesAtOnce, 2);
}

// The same callback on a window opened without hiddenIsBackground: that setting is what turns a
// hide into a trip to the background.
TEST_F(TouchAndLifecycleEvents, ADesktopWindowHiddenIsNotTheBackgroundAndSavesNothingAtOnce) {
  int savesAtOnce = 0;
  window()->SetOnHidden([&] { ++savesAtOnce; });
  WindowEvent(SDL_WINDOWEVENT_HIDDEN);
  const engine::WindowEvents hidden = Frame();
  EXPECT_EQ(savesAtOnce, 0);
  EXPECT_FALSE(hidden.background);
  EXPECT_FALSE(window()->inBackground());
  WindowEvent(SDL_WINDOWEVENT_SHOWN);
  // Reads the SHOWN event, which ends the pause, so the shared window is left running for the next
  // test.
  Frame();
  EXPECT_FALSE(window()->paused());
}

TEST_F(TouchAndLifecycleEvents, LowMemoryAndTheEndOfTheAppAreReported) {
  App(SDL_APP_LOWMEMORY);
  const engine::WindowEvents low = Frame();
  EXPECT_TRUE(low.lowMemory);
  EXPECT_FALSE(low.quit);

  Finger(SDL_FINGERDOWN, 1, 0.5f, 0.5f);
  Frame();
  // Ending the app sets both flags and lifts the finger in the same poll, so the release is seen
  // even if no later frame comes.
  App(SDL_APP_TERMINATING);
  const engine::WindowEvents ending = Frame();
  EXPECT_TRUE(ending.terminating);
  EXPECT_TRUE(ending.quit);
  EXPECT_TRUE(pointer.releasedThisFrame());
}

}  // namespace
