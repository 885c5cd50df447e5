/*
 * Checks what depends on the device: the data folder, the window's orientation and screen saver,
 * the mapping of pointer positions to pixels, and the screen edges kept clear. The first two tests
 * work on process-wide state, the environment and SDL's hints, while the others compare tables of
 * inputs with results worked out by hand.
 */
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "engine/platform/DeviceProfile.h"
#include "engine/platform/PointerMapping.h"
#include "engine/platform/Window.h"
#include "support/SceneTestContext.h"

using namespace snake;

namespace {
using engine::DeviceProfile;
using engine::PixelSize;

TEST(DeviceProfile, APhoneKeepsItsDataInTheFolderTheSystemGivesTheApp) {
  testing_support::TempDir home;
  const char* old = std::getenv("XDG_DATA_HOME");
  // A copy is needed because setenv may invalidate the pointer that getenv returned.
  const std::string saved = old ? old : "";
  ::setenv("XDG_DATA_HOME", home.path().c_str(), 1);
  const auto phone = DeviceProfile::Phone().DataFolder();
  const auto desktop = DeviceProfile::Desktop().DataFolder();
  // The variable is put back before the first ASSERT, which would leave the test early and keep
  // the temporary folder set for later tests.
  if (old) ::setenv("XDG_DATA_HOME", saved.c_str(), 1);
  else ::unsetenv("XDG_DATA_HOME");

  ASSERT_TRUE(phone);
  // Here SDL's preferences path lies under the XDG data folder; on a phone it is the app's own.
  EXPECT_EQ(phone->string().rfind(home.path().string(), 0), 0u) << phone->string();
  EXPECT_TRUE(std::filesystem::is_directory(*phone));
  EXPECT_FALSE(desktop) << "a desktop keeps the program's own folder rule";
}

TEST(DeviceProfile, APortraitWindowAsksForPortraitOnlyAndKeepsTheScreenAwakeWhenTold) {
  // Clears hints left by earlier tests, so the orientations read below come from this Open.
  SDL_ResetHints();
  engine::WindowSettings settings;
  settings.offscreen = true;
  settings.width = 16;
  settings.height = 16;
  settings.portraitOnly = true;
  auto opened = engine::Window::Open(settings);
  ASSERT_TRUE(opened) << opened.error().reason;
  const auto window = std::move(opened).value();
  const char* orientations = SDL_GetHint(SDL_HINT_ORIENTATIONS);
  ASSERT_NE(orientations, nullptr);
  EXPECT_STREQ(orientations, "Portrait PortraitUpsideDown");
  // SDL's screen saver state is the reverse of keeping awake; starting with false makes the later
  // true a real change.
  window->KeepAwake(false);
  EXPECT_TRUE(SDL_IsScreenSaverEnabled());
  window->KeepAwake(true);
  EXPECT_FALSE(SDL_IsScreenSaverEnabled());
}

struct MappingCase {
  const char* name;
  PixelSize window;
  PixelSize drawable;
  int x, y;  // window points from the top-left
  Vec2 expected;
};

// A high-DPI screen has more drawable pixels than window points; the pointer lands on the pixels.
TEST(PointerMapping, MousePointsLandOnTheDrawablesPixelsFromTheBottomLeft) {
  // A point maps to the centre of its area, and y is flipped: for twice the pixels, x = (10 + 0.5)
  // * 2 = 21 and y = 400 - (20 + 0.5) * 2 = 359.
  const MappingCase cases[] = {
      {"same size, top-left point", {100, 200}, {100, 200}, 0, 0, {0.5f, 199.5f}},
      {"same size, bottom-right point", {100, 200}, {100, 200}, 99, 199, {99.5f, 0.5f}},
      {"twice the pixels", {100, 200}, {200, 400}, 10, 20, {21.0f, 359.0f}},
      {"one and a half", {100, 200}, {150, 300}, 0, 199, {0.75f, 0.75f}},
  };
  for (const MappingCase& c : cases) {
    EXPECT_EQ(engine::WindowPointToDrawable(c.x, c.y, c.window, c.drawable), c.expected) << c.name;
  }
  // Touch positions are fractions of the screen from the top-left, with no half point added: 0.25
  // * 200 = 50 and 400 - 0.25 * 400 = 300.
  EXPECT_EQ(engine::TouchPointToDrawable(0.25f, 0.25f, {200, 400}), (Vec2{50, 300})) << "a finger, twice the pixels";
}

}  // namespace

namespace {
// SDL tells no safe area, so a phone keeps clear what a notch and a gesture bar take on the tall
// shape that has them, and nothing elsewhere.
TEST(DeviceProfile, APhoneOfTheTallShapeKeepsItsEdgesClearAndNothingElseDoes) {
  struct Case {
    const char* what;
    DeviceProfile profile;
    int width, height;
    engine::Insets insets;
  };
  // Insets run top, right, bottom, left. The expected values match 12% of the short side at the
  // top and 9% at the bottom, in whole pixels: 1170 gives 140 and 105. Turned on its side, the
  // phone has 140 at both left and right. The tall shape starts at exactly 2:1, so a height of
  // 1999 for a width of 1000 gives none.
  const Case cases[] = {
      {"a 19.5:9 phone", DeviceProfile::Phone(), 1170, 2532, {140, 0, 105, 0}},
      {"exactly 2:1", DeviceProfile::Phone(), 1000, 2000, {120, 0, 90, 0}},
      {"just short of 2:1", DeviceProfile::Phone(), 1000, 1999, {}},
      {"a 16:9 phone", DeviceProfile::Phone(), 1080, 1920, {}},
      {"a tall phone turned", DeviceProfile::Phone(), 2532, 1170, {0, 140, 0, 140}},
      {"a desktop window of a phone's shape", DeviceProfile::Desktop(), 1170, 2532, {}},
      {"no screen yet", DeviceProfile::Phone(), 0, 0, {}},
  };
  for (const Case& c : cases) {
    const engine::Insets got = c.profile.SafeAreaFor(c.width, c.height);
    EXPECT_EQ(got, c.insets) << c.what << ": " << got.top << "," << got.right << "," << got.bottom << "," << got.left;
  }
}
}  // namespace
