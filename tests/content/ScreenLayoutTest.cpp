// The game's screens laid out on portrait phones, a tablet, landscape desktop windows and a tiny
// one, each with and without the edges a notch or a gesture bar may hide: every visible UI element
// stays on the screen and every button and the bar inside the safe area, the parts of a screen
// (title, buttons, hint, bar, badges) do not overlap one another (the shapes of one figure may),
// text fits the button or badge it sits in, buttons and cards keep a finger's width apart, and
// neither the start screen nor a button nor the bar (as it shows at the first tap) covers the
// snake, a platform or the portal. The camera frames the first level up to its portal and the
// play area from wall to wall on every screen, and the title hangs under the floor alike
// everywhere. The progress bar hides what is behind it.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include "GameRun.h"
#include "OffscreenContext.h"
#include "engine/graphics/Bitmap.h"
#include "engine/graphics/Camera.h"
#include "engine/graphics/Material.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Require.h"
#include "engine/scene/Scene.h"
#include "engine/services/Services.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Icon.h"
#include "engine/ui/PauseCard.h"
#include "engine/ui/PauseOverlay.h"
#include "engine/ui/RectLayout.h"
#include "engine/ui/TextLabel.h"
#include "game/GameManager.h"
#include "widgets/RoundedRect.h"

using namespace snake;

namespace {
using content_test::GameRun;
using engine::services;
using engine::Transform;

constexpr float kSlack = 0.5f;  // canvas units a rectangle may stray, for rounding

struct ScreenSize {
  int width, height;
};
// Phones from 9:16 to 9:21, a landscape desktop window and a small one, a 3:4 tablet, a tiny window.
const ScreenSize kSizes[] = {{720, 1280},  {1080, 1920}, {1170, 2532}, {1080, 2520},
                             {1920, 1080}, {960, 540},   {1536, 2048}, {300, 500}};

// What a notch, rounded corners or a gesture bar may hide: on a phone screen twice as long as it
// is wide what the platform assumes there (12 % of the width at the top, 9 % at the bottom), on
// any other shape 4 % of the shorter side all round.
engine::Insets InsetsFor(ScreenSize size) {
  if (size.height >= 2 * size.width) {
    return {static_cast<int>(size.width * 0.12 + 0.5), 0, static_cast<int>(size.width * 0.09 + 0.5), 0};
  }
  const int edge = static_cast<int>(std::min(size.width, size.height) * 0.04 + 0.5);
  return {edge, edge, edge, edge};
}
const bool kWithInsets[] = {false, true};

// A finger's width: 9 mm on a phone screen of 460 dpi that is 1080 pixels wide (59.6 mm, narrower
// than most phones), where the canvas is 1080 units wide: 163 units. The smallest touch target and
// the least gap between two buttons or cards.
constexpr float kFinger = 163.0f;

enum class Shown { Start, Playing, LevelComplete, GameOver, Paused, PauseCard };
const Shown kScreens[] = {Shown::Start,    Shown::Playing, Shown::LevelComplete,
                          Shown::GameOver, Shown::Paused,  Shown::PauseCard};
const char* Name(Shown s) {
  switch (s) {
    case Shown::Start:
      return "the start screen";
    case Shown::Playing:
      return "the game screen";
    case Shown::LevelComplete:
      return "the level-complete caption";
    case Shown::GameOver:
      return "the game-over screen";
    case Shown::Paused:
      return "the paused overlay";
    case Shown::PauseCard:
      return "the pause card";
  }
  return "?";
}

// Brings the real game to the screen, each animation at its widest: the tap card at the top of
// its pulse, the caption at the top of its pop, the game-over card come in.
void Show(GameRun& run, Shown screen) {
  if (screen == Shown::Start) {
    run.Frames(43);
    return;
  }
  run.Frames(2);
  if (screen == Shown::Paused) {
    engine::ShowPauseOverlays(run.scene(), true);
    return;
  }
  run.Tap({10, 10});
  run.Frames(3);
  if (screen == Shown::PauseCard) {
    engine::ShowPauseCards(run.scene(), true);
  } else if (screen == Shown::LevelComplete) {
    run.manager().LevelComplete();
    run.Frames(13);
  } else if (screen == Shown::GameOver) {
    run.manager().GameOver();
    run.Frames(120);
  }
}

bool Empty(RectF r) {
  return !(r.width > kSlack && r.height > kSlack);
}
RectF Intersection(RectF a, RectF b) {
  const float x = std::max(a.x, b.x);
  const float y = std::max(a.y, b.y);
  return {x, y, std::min(a.xMax(), b.xMax()) - x, std::min(a.yMax(), b.yMax()) - y};
}
RectF Union(RectF a, RectF b) {
  if (Empty(a)) return b;
  if (Empty(b)) return a;
  const float x = std::min(a.x, b.x);
  const float y = std::min(a.y, b.y);
  return {x, y, std::max(a.xMax(), b.xMax()) - x, std::max(a.yMax(), b.yMax()) - y};
}
bool Inside(RectF inner, RectF outer) {
  return inner.x >= outer.x - kSlack && inner.y >= outer.y - kSlack && inner.xMax() <= outer.xMax() + kSlack &&
         inner.yMax() <= outer.yMax() + kSlack;
}
// The smallest rectangle around the points added.
struct Bounds {
  void Add(Vec2 p) {
    lo = {std::min(lo.x, p.x), std::min(lo.y, p.y)};
    hi = {std::max(hi.x, p.x), std::max(hi.y, p.y)};
  }
  RectF rect() const { return lo.x > hi.x ? RectF{} : RectF{lo.x, lo.y, hi.x - lo.x, hi.y - lo.y}; }
  Vec2 lo{1e30f, 1e30f};
  Vec2 hi{-1e30f, -1e30f};
};

std::string Describe(RectF r) {
  std::ostringstream s;
  s << "(" << r.x << ", " << r.y << ") " << r.width << " x " << r.height;
  return s.str();
}

// A graphic the player sees: on, not transparent, not scaled away.
engine::Graphic* SeenGraphic(const Transform& t) {
  if (!t.object().activeInHierarchy()) return nullptr;
  auto* g = t.object().GetComponent<engine::Graphic>();
  if (!g || !g->enabled() || g->color().a < 0.01f) return nullptr;
  if (Empty(g->rectLayout().CanvasRect())) return nullptr;
  return g;
}

// What a text draws, in canvas space: its glyphs may reach beyond its rectangle.
RectF GlyphBounds(engine::TextLabel& text) {
  const engine::RectLayout& layout = text.rectLayout();
  Bounds bounds;
  for (const engine::UIVertex& v : text.Mesh().vertices())
    bounds.Add(layout.LocalToCanvasPoint({v.position.x, v.position.y}));
  return bounds.rect();
}

// Everything seen of an object and what lies below it.
RectF SeenExtent(const Transform& t) {
  if (!t.object().activeInHierarchy()) return {};
  RectF extent{};
  if (engine::Graphic* g = SeenGraphic(t)) extent = g->rectLayout().CanvasRect();
  for (const Transform* child : t.children()) extent = Union(extent, SeenExtent(*child));
  return extent;
}

// A layer covers its parent whole (a screen, a dimmed backdrop): layers stack on purpose.
bool IsLayer(const Transform& t) {
  const auto* layout = t.object().GetComponent<engine::RectLayout>();
  return layout && layout->anchorMin == Vec2{0, 0} && layout->anchorMax == Vec2{1, 1} &&
         layout->sizeDelta == Vec2{0, 0};
}

bool HasText(const Transform& t) {
  if (!t.object().activeInHierarchy()) return false;
  if (dynamic_cast<engine::TextLabel*>(SeenGraphic(t))) return true;
  for (const Transform* child : t.children()) {
    if (HasText(*child)) return true;
  }
  return false;
}

// Takes a press of its own: a button, or the pause control the platform watches.
bool IsButton(const Transform& t) {
  const auto* button = t.object().GetComponent<engine::Button>();
  const auto* pause = t.object().GetComponent<engine::PauseButton>();
  return (button && button->Accepts()) || (pause && pause->IsActiveAndEnabled());
}

bool HasButton(const Transform& t) {
  if (IsButton(t)) return true;
  for (const Transform* child : t.children()) {
    if (HasButton(*child)) return true;
  }
  return false;
}

std::string PathOf(const Transform& t) {
  return t.object().Path();
}

class LayoutCheck {
 public:
  LayoutCheck(RectF screen, std::string where) : screen_(screen), where_(std::move(where)) {}

  void Walk(const Transform& t) {
    if (!t.object().activeInHierarchy()) return;
    if (engine::Graphic* g = SeenGraphic(t)) {
      const RectF r = g->rectLayout().CanvasRect();
      if (!Inside(r, screen_)) Fail(PathOf(t) + " leaves the screen: " + Describe(r));
      if (auto* text = dynamic_cast<engine::TextLabel*>(g)) CheckText(t, *text);
    }
    std::vector<std::pair<const Transform*, RectF>> parts;
    // A figure drawn of shapes alone (a finger over a ring) overlaps itself on purpose; its parts
    // still have to stay on the screen.
    const bool figure = !HasText(t) && !HasButton(t);
    for (const Transform* child : t.children()) {
      if (figure) break;
      if (IsLayer(*child)) continue;
      const RectF extent = SeenExtent(*child);
      if (!Empty(extent)) parts.push_back({child, extent});
    }
    for (std::size_t i = 0; i < parts.size(); ++i) {
      for (std::size_t j = i + 1; j < parts.size(); ++j) {
        if (!Empty(Intersection(parts[i].second, parts[j].second))) {
          Fail(PathOf(*parts[i].first) + " " + Describe(parts[i].second) + " overlaps " + PathOf(*parts[j].first) +
               " " + Describe(parts[j].second));
        }
      }
    }
    for (const Transform* child : t.children()) Walk(*child);
  }

  const std::vector<std::string>& failures() const { return failures_; }

 private:
  void CheckText(const Transform& t, engine::TextLabel& text) {
    const RectF glyphs = GlyphBounds(text);
    if (Empty(glyphs)) return;
    if (!Inside(glyphs, screen_)) Fail("the text of " + PathOf(t) + " leaves the screen: " + Describe(glyphs));
    // Text in its own button or badge must fit in it (a text behind a text is a shadow).
    const Transform* parent = t.parent();
    engine::Graphic* holder = parent ? SeenGraphic(*parent) : nullptr;
    if (holder && !dynamic_cast<engine::TextLabel*>(holder) && !Inside(glyphs, holder->rectLayout().CanvasRect())) {
      Fail("the text of " + PathOf(t) + " " + Describe(glyphs) + " spills out of " + PathOf(*parent) + " " +
           Describe(holder->rectLayout().CanvasRect()));
    }
  }
  void Fail(const std::string& what) { failures_.push_back(where_ + ": " + what); }

  RectF screen_;
  std::string where_;
  std::vector<std::string> failures_;
};

std::string Where(ScreenSize size, bool insets, Shown screen) {
  return std::to_string(size.width) + "x" + std::to_string(size.height) + (insets ? " with insets" : "") + ", " +
         Name(screen);
}
std::string Where(ScreenSize size, bool insets) {
  return std::to_string(size.width) + "x" + std::to_string(size.height) + (insets ? " with insets" : "");
}

engine::Screen ScreenOf(ScreenSize size, bool insets) {
  return {size.width, size.height, insets ? InsetsFor(size) : engine::Insets{}};
}

// The gap between two rectangles: 0 when they touch or overlap.
float Gap(RectF a, RectF b) {
  const float dx = std::max({a.x - b.xMax(), b.x - a.xMax(), 0.0f});
  const float dy = std::max({a.y - b.yMax(), b.y - a.yMax(), 0.0f});
  return std::sqrt(dx * dx + dy * dy);
}

bool IsBelow(const Transform& t, const Transform& ancestor) {
  for (const Transform* p = t.parent(); p; p = p->parent()) {
    if (p == &ancestor) return true;
  }
  return false;
}

// Buttons, and cards: panels of text straight under a screen (the tap card, the game-over card,
// the caption's ribbon, the paused card); a drawn figure is neither.
void CollectTargets(const Transform& t, std::vector<std::pair<const Transform*, RectF>>& out) {
  if (!t.object().activeInHierarchy()) return;
  const engine::Graphic* g = SeenGraphic(t);
  const bool card = dynamic_cast<const game::RoundedRect*>(g) && t.parent() &&
                    (IsLayer(*t.parent()) || t.parent()->object().GetComponent<engine::Canvas>()) &&
                    (HasText(t) || HasButton(t));
  if (g && (card || IsButton(t))) out.push_back({&t, g->rectLayout().CanvasRect()});
  for (const Transform* child : t.children()) CollectTargets(*child, out);
}

// The contrast of two opaque colours as the web's accessibility guidelines define it: relative
// luminances of the linear sRGB channels, (lighter + 0.05) / (darker + 0.05).
float Luminance(ColorF c) {
  auto linear = [](float v) { return v <= 0.04045f ? v / 12.92f : std::pow((v + 0.055f) / 1.055f, 2.4f); };
  return 0.2126f * linear(c.r) + 0.7152f * linear(c.g) + 0.0722f * linear(c.b);
}
float ContrastRatio(ColorF a, ColorF b) {
  const float la = Luminance(a);
  const float lb = Luminance(b);
  return (std::max(la, lb) + 0.05f) / (std::min(la, lb) + 0.05f);
}

// What the player sees of a button: big enough for a finger, and an icon on it that stands out.
void CheckButton(const Transform& t, const std::string& where) {
  const engine::Graphic* face = SeenGraphic(t);
  if (!face) return;
  const RectF r = face->rectLayout().CanvasRect();
  EXPECT_GE(std::min(r.width, r.height), kFinger - kSlack)
      << where << ": " << PathOf(t) << " " << Describe(r) << " is smaller than a finger";
  const auto* fill = dynamic_cast<const game::RoundedRect*>(face);
  for (const Transform* child : t.children()) {
    const auto* icon = child->object().GetComponent<engine::Icon>();
    if (!icon || !fill) continue;
    const ColorF back = fill->fillColor * face->color();
    EXPECT_GE(back.a, 0.999f) << where << ": " << PathOf(t) << " shows the world through its face";
    EXPECT_GE(ContrastRatio(icon->color(), back), 4.5f) << where << ": the icon of " << PathOf(t);
  }
}

TEST(ScreenLayout, EveryScreenFitsEverySizeWithoutItsPartsOverlapping) {
  for (const ScreenSize size : kSizes) {
    for (const bool insets : kWithInsets) {
      for (const Shown screen : kScreens) {
        GameRun run;
        services.screen = ScreenOf(size, insets);
        Show(run, screen);
        const engine::SceneObject& ui = run.Find("UI");
        const auto& canvas = *ui.GetComponent<engine::Canvas>();
        const std::string where = Where(size, insets, screen);
        LayoutCheck check({0, 0, canvas.Size().x, canvas.Size().y}, where);
        check.Walk(ui.transform());
        for (const std::string& f : check.failures()) ADD_FAILURE() << f;

        std::vector<std::pair<const Transform*, RectF>> targets;
        CollectTargets(ui.transform(), targets);
        for (std::size_t i = 0; i < targets.size(); ++i) {
          const auto& [a, ra] = targets[i];
          if (IsButton(*a)) {
            EXPECT_TRUE(Inside(ra, canvas.SafeRect()))
                << where << ": " << PathOf(*a) << " " << Describe(ra) << " reaches outside the safe area "
                << Describe(canvas.SafeRect());
            CheckButton(*a, where);
          }
          for (std::size_t j = i + 1; j < targets.size(); ++j) {
            const auto& [b, rb] = targets[j];
            // A finger aims at a button: two cards may sit close, and a button on its own card.
            if (!IsButton(*a) && !IsButton(*b)) continue;
            if (IsBelow(*a, *b) || IsBelow(*b, *a)) continue;
            EXPECT_GE(Gap(ra, rb), kFinger - kSlack)
                << where << ": " << PathOf(*a) << " " << Describe(ra) << " is less than a finger from " << PathOf(*b)
                << " " << Describe(rb);
          }
        }
        const engine::SceneObject& game = run.Find("UI/GameScreen");
        if (game.activeInHierarchy()) {
          const RectF hud = SeenExtent(game.transform());
          EXPECT_TRUE(Inside(hud, canvas.SafeRect()))
              << where << ": the bar " << Describe(hud) << " reaches outside the safe area "
              << Describe(canvas.SafeRect());
        }
      }
    }
  }
}

// A level's start screen at a size, and where its camera shows the world on the canvas.
class StartView {
 public:
  StartView(int level, ScreenSize size, bool insets = false) : run_(level), size_(size) {
    services.screen = ScreenOf(size, insets);
    Show(run_, Shown::Start);
    camera_ = run_.Find("CameraRig/Camera").GetComponent<engine::Camera>();
    canvas_ = run_.Find("UI").GetComponent<engine::Canvas>();
  }

  GameRun& run() { return run_; }
  RectF screen() const { return {0, 0, canvas_->Size().x, canvas_->Size().y}; }
  // A box of the world (centre, half extents) as the camera shows it, in canvas units.
  RectF OnCanvas(Vec3 centre, Vec3 half) const {
    Bounds bounds;
    for (int corner = 0; corner < 8; ++corner) {
      const Vec3 p =
          centre + Vec3{corner & 1 ? half.x : -half.x, corner & 2 ? half.y : -half.y, corner & 4 ? half.z : -half.z};
      const Vec3 s = camera_->WorldToScreenPoint(p, size_.width, size_.height);
      bounds.Add(Vec2{s.x, s.y} / canvas_->ScaleFactor());
    }
    return bounds.rect();
  }
  // An object drawn with a unit mesh (a box, a ring) scaled with it.
  RectF OnCanvas(const Transform& t) const { return OnCanvas(t.position(), t.lossyScale() * 0.5f); }
  RectF Snake() { return OnCanvas(run_.Find("Snake/HeadAnchor/Head").transform().position(), {0.5f, 0.5f, 0.5f}); }
  const Transform& Level() const { return run_.manager().levels[run_.manager().levelNo]->transform(); }
  const Transform& PortalRing() const { return engine::Deref(run_.manager().finishHole->Find("Ring"), "Ring"); }

 private:
  GameRun run_;
  ScreenSize size_;
  const engine::Camera* camera_ = nullptr;
  const engine::Canvas* canvas_ = nullptr;
};

void CollectButtons(const Transform& t, std::vector<const Transform*>& out) {
  if (!t.object().activeInHierarchy()) return;
  if (IsButton(t)) out.push_back(&t);
  for (const Transform* child : t.children()) CollectButtons(*child, out);
}

// The title, the tap card, every button and the bar that the first tap brings keep off the level
// as the start screen frames it: what a player sees of it before and just after that tap.
TEST(ScreenLayout, NeitherTheStartScreenNorAButtonNorTheBarCoversTheSnakeAPlatformOrThePortalOfAnyLevel) {
  for (int level = 1; level <= 15; ++level) {
    for (const ScreenSize size : kSizes) {
      for (const bool insets : kWithInsets) {
        StartView view(level, size, insets);
        const RectF screen = view.screen();
        const std::string where = Where(size, insets) + ", level " + std::to_string(level);
        std::vector<std::pair<std::string, RectF>> world;
        world.push_back({"the snake", view.Snake()});
        EXPECT_TRUE(Inside(world[0].second, screen)) << where << ": the snake is off screen";
        for (const Transform* child : view.Level().children()) {
          if (child->object().CompareTag("PlatformObj")) world.push_back({PathOf(*child), view.OnCanvas(*child)});
        }
        world.push_back({"the portal", view.OnCanvas(view.PortalRing())});

        std::vector<std::pair<std::string, RectF>> ui;
        for (const Transform* part : view.run().Find("UI/StartScreen").transform().children()) {
          ui.push_back({PathOf(*part), SeenExtent(*part)});
        }
        engine::SceneObject& game = view.run().Find("UI/GameScreen");
        game.SetActive(true);  // as the first tap shows it, before the camera has moved
        std::vector<const Transform*> buttons;
        CollectButtons(view.run().Find("UI").transform(), buttons);
        for (const Transform* b : buttons) ui.push_back({PathOf(*b), SeenExtent(*b)});
        for (const Transform* part : game.transform().children()) ui.push_back({PathOf(*part), SeenExtent(*part)});
        game.SetActive(false);

        for (const auto& [part, r] : ui) {
          for (const auto& [what, seen] : world) {
            EXPECT_TRUE(Empty(Intersection(r, Intersection(seen, screen))))
                << where << ": " << part << " " << Describe(r) << " covers " << what << " " << Describe(seen);
          }
        }
      }
    }
  }
}

// Before the first tap the whole climb of the first level is seen: every ledge, the final
// platform and the portal, its ring through a whole glow (the ground runs off the sides).
TEST(ScreenLayout, TheStartScreenShowsTheFirstLevelUpToItsPortal) {
  constexpr int kGlowFrames = 96;  // the ring's pulse, and then some
  for (const ScreenSize size : kSizes) {
    StartView view(1, size);
    const RectF screen = view.screen();
    for (const Transform* child : view.Level().children()) {
      if (!child->object().CompareTag("PlatformObj") || child->object().name() == "Ground") continue;
      EXPECT_TRUE(Inside(view.OnCanvas(*child), screen)) << Where(size, false, Shown::Start) << ": " << PathOf(*child)
                                                         << " " << Describe(view.OnCanvas(*child)) << " is cut off";
    }
    RectF widest{};
    for (int frame = 0; frame < kGlowFrames; ++frame, view.run().Frames(1)) {
      widest = Union(widest, view.OnCanvas(view.PortalRing()));
    }
    EXPECT_TRUE(Inside(widest, screen)) << Where(size, false, Shown::Start) << ": the portal " << Describe(widest)
                                        << " leaves the screen " << Describe(screen);
  }
}

// A tall phone sees as far sideways as any other screen: the play area from wall to wall around
// the snake, where a fixed vertical field of view would cut off the sides of the level.
TEST(ScreenLayout, EveryScreenShowsThePlayAreaFromWallToWall) {
  for (const ScreenSize size : kSizes) {
    StartView view(1, size);
    const Transform& walls = engine::Deref(view.Level().Find("Bounds"), "Bounds");
    const float y = view.run().Find("Snake/HeadAnchor/Head").transform().position().y;
    for (const Transform* wall : walls.children()) {
      const auto& collider = engine::Require<engine::BoxCollider>(wall->object());
      const float half = collider.size.get().x * std::fabs(wall->lossyScale().x) * 0.5f;
      // The wall's face towards the middle.
      const float x = wall->position().x > 0 ? wall->position().x - half : wall->position().x + half;
      const RectF seen = view.OnCanvas({x, y, 0}, {0, 0, 0});
      EXPECT_TRUE(seen.x >= 0 && seen.x <= view.screen().width)
          << Where(size, false, Shown::Start) << ": the face of " << PathOf(*wall) << " at x " << x
          << " is off the side, at canvas x " << seen.x << " of " << view.screen().width;
    }
  }
}

// The title hangs under the floor: the canvas and the camera agree on where the floor is on
// every screen, so the gap between them is the same everywhere (canvas units).
TEST(ScreenLayout, TheTitleHangsTheSameWayUnderTheFloorOnEveryScreen) {
  auto gap = [](ScreenSize size) {
    StartView view(1, size);
    const RectF floor = view.OnCanvas(engine::Deref(view.Level().Find("Ground"), "Ground"));
    return floor.y - SeenExtent(view.run().Find("UI/StartScreen/Title").transform()).yMax();
  };
  const float reference = gap({1080, 1920});
  EXPECT_GT(reference, 0.0f) << "the title reaches up into the floor";
  for (const ScreenSize size : kSizes) {
    EXPECT_NEAR(gap(size), reference, 2.0f)
        << Where(size, false, Shown::Start) << ": the title has moved against the floor";
  }
}

TEST(ScreenLayout, TheProgressBarHidesWhatIsBehindIt) {
  auto opened = testing_support::OpenOffscreenContext();
  ASSERT_TRUE(opened) << opened.error().reason;
  const auto context = std::move(opened).value();

  constexpr int kWidth = 540;
  constexpr int kHeight = 960;
  GameRun run;
  services.screen = {kWidth, kHeight};
  Show(run, Shown::Playing);
  engine::Renderer renderer;
  engine::Material& sky = *run.manager().skyboxMat;
  auto shoot = [&](ColorF skyColour) {
    for (const char* p : {"_TopColor", "_MiddleColor", "_BottomColor"}) sky.SetColor(p, skyColour);
    return renderer.RenderToBitmap(run.scene());
  };
  const engine::Bitmap light = shoot({1, 1, 1, 1});
  const engine::Bitmap dark = shoot({0.1f, 0.1f, 0.1f, 1});

  const float scale = run.Find("UI").GetComponent<engine::Canvas>()->ScaleFactor();
  const RectF track = run.Find("UI/GameScreen/Progress/Track").GetComponent<engine::RectLayout>()->CanvasRect();
  auto pixel = [&](const engine::Bitmap& b, float canvasX, float canvasY) {
    const int x = static_cast<int>(canvasX * scale);
    const int y = static_cast<int>(canvasY * scale);
    return b.pixels[static_cast<std::size_t>(y * b.width + x)];
  };
  // Along the middle of the empty half of the track, inside its border.
  const float middle = track.y + track.height * 0.5f;
  for (float x = track.x + track.width * 0.5f; x < track.xMax() - 12.0f; x += 4.0f) {
    EXPECT_EQ(pixel(light, x, middle), pixel(dark, x, middle)) << "the sky shows through the track at x " << x;
  }
  // Just above the bar the sky is seen: the two pictures do differ there.
  EXPECT_NE(pixel(light, track.x + track.width * 0.5f, track.yMax() + 40.0f),
            pixel(dark, track.x + track.width * 0.5f, track.yMax() + 40.0f));
}

}  // namespace
