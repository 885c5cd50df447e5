// The player's own pause in a (hidden) window, fed by real SDL events: the pause button, Esc and a
// phone's Back open the card in play and nowhere else; the press on the button and every press on
// the card never reach the snake; the game holds still until Resume (or Esc, or Back) and then
// goes on exactly where it stopped; the card's Sound and Vibration switch and store their
// settings at once; a lost focus while the card is open leaves it open; the built-in player never
// presses where the pause button is.

#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <functional>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "InProcessRun.h"
#include "SdlInputScript.h"
#include "app/Session.h"
#include "engine/scene/Scene.h"
#include "engine/services/Services.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Icon.h"
#include "engine/ui/PauseCard.h"
#include "engine/ui/RectLayout.h"
#include "engine/ui/TextLabel.h"
#include "game/GameManager.h"
#include "player/PlayerController.h"
#include "support/FakeAudioOutput.h"
#include "support/FakeHapticOutput.h"
#include "support/ReadWholeFile.h"
#include "support/SceneTestContext.h"

using namespace snake;

namespace {
using app_test::SdlInputScript;
using engine::services;
using testing_support::ReadWholeFile;
using Device = SdlInputScript::Device;

constexpr int kWidth = 512;
constexpr int kHeight = 1024;
constexpr const char* kHead = "Snake/HeadAnchor/Head";
constexpr const char* kCard = "UI/PauseCard";
// Looks beyond the frames a run may take: more are a run stuck in a pause the script never
// ends, which is then closed.
constexpr std::size_t kSpareLooks = 200;

struct Point {
  int x, y;
};

// Where the game lays out its UI in a 512x1024 window, in window points from the top-left (the
// hidden window's points are its pixels), in play with the card shown.
struct Spots {
  Point pause, resume, sound, vibration, title, outsideSound, backdrop;
};

const Spots& GameSpots() {
  static const Spots spots = [] {
    testing_support::SceneTestContext ctx;
    services.content.SetRoot(SNAKE_CONTENT_DIR);
    services.screen = {kWidth, kHeight};
    ctx.LoadSceneFile("scenes/game.json");
    engine::Scene& scene = ctx.scene();
    scene.Find("UI/GameScreen")->SetActive(true);
    scene.Find(kCard)->SetActive(true);
    const float scale = scene.Find("UI")->GetComponent<engine::Canvas>()->ScaleFactor();
    const auto centre = [&](const char* path) {
      const RectF r = scene.Find(path)->GetComponent<engine::RectLayout>()->CanvasRect();
      return Point{static_cast<int>((r.x + r.width * 0.5f) * scale),
                   kHeight - static_cast<int>((r.y + r.height * 0.5f) * scale)};
    };
    Spots s{centre("UI/GameScreen/Pause"),
            centre("UI/PauseCard/Card/Resume/Button"),
            centre("UI/PauseCard/Card/Sound/Button"),
            centre("UI/PauseCard/Card/Vibration/Button"),
            centre("UI/PauseCard/Card/Title"),
            centre("UI/Sound"),
            {kWidth / 2, 20}};
    services.scenes.Unload();
    return s;
  }();
  return spots;
}

// What the game holds at one look at the window's events, taken before that look's events are
// pushed. (Once paused, SDL hands pushed events to the look after the one that pushed them: the
// window waited for events in between, which leaves SDL's end-of-poll mark in front of them.
// Nothing here counts on which look a paused step lands in.)
struct Look {
  std::uint64_t frames = 0;
  std::size_t fed = 0;  // the script's steps pushed before this look
  bool card = false;
  bool overlay = false;  // the "Paused" badge of a lost focus
  bool touchStart = false;
  Vec2 pointA{};
  Vec2 pointB{};
  Vec3 head{};
  float burstTime = 0.0f;
  int muted = -1;       // as stored
  int vibration = -1;   // as stored
  int audioMuted = -1;  // the sound device's mute; -1 without one
  engine::Icon::Shape soundIcon = engine::Icon::Shape::Pause;
  engine::Icon::Shape outsideSoundIcon = engine::Icon::Shape::Pause;
  engine::Icon::Shape vibrationIcon = engine::Icon::Shape::Pause;
  std::string soundLabel;
  std::string vibrationLabel;

  // What the snake's steering reads, and where it is.
  bool SnakeAsIn(const Look& o) const {
    return touchStart == o.touchStart && pointA == o.pointA && pointB == o.pointB && head == o.head &&
           burstTime == o.burstTime;
  }
};

Look TakeLook(std::uint64_t frames) {
  Look look;
  look.frames = frames;
  engine::Scene* scene = services.scenes.current();
  if (!scene) return look;
  const auto active = [&](const char* path) {
    engine::SceneObject* o = scene->Find(path);
    return o && o->activeInHierarchy();
  };
  const auto shape = [&](const char* path) {
    engine::SceneObject* o = scene->Find(path);
    const auto* icon = o ? o->GetComponent<engine::Icon>() : nullptr;
    return icon ? icon->shape : engine::Icon::Shape::Pause;
  };
  const auto text = [&](const char* path) {
    engine::SceneObject* o = scene->Find(path);
    const auto* label = o ? o->GetComponent<engine::TextLabel>() : nullptr;
    return label ? label->text() : std::string();
  };
  look.card = active(kCard);
  look.overlay = active("UI/PausedScreen");
  if (engine::SceneObject* head = scene->Find(kHead)) {
    if (const auto* pc = head->GetComponent<game::PlayerController>()) {
      look.touchStart = pc->touchStart;
      look.pointA = pc->pointA;
      look.pointB = pc->pointB;
      look.burstTime = pc->burstTime;
    }
    look.head = head->transform().position();
  }
  look.muted = services.store.GetInt("muted", 0);
  look.vibration = services.store.GetInt("vibration", 1);
  if (services.audio) look.audioMuted = services.audio->muted() ? 1 : 0;
  look.soundIcon = shape("UI/PauseCard/Card/Sound/Button/Icon");
  look.outsideSoundIcon = shape("UI/Sound/Icon");
  look.vibrationIcon = shape("UI/PauseCard/Card/Vibration/Button/Icon");
  look.soundLabel = text("UI/PauseCard/Card/Sound/Label");
  look.vibrationLabel = text("UI/PauseCard/Card/Vibration/Label");
  return look;
}

struct Played {
  app_test::RunResult result;
  std::string recording;
  std::string progress;  // progress.json as the run left it
  std::vector<Look> looks;

  // The looks taken while `frames` frames had run, in order.
  std::vector<Look> At(std::uint64_t frames) const {
    std::vector<Look> out;
    std::copy_if(looks.begin(), looks.end(), std::back_inserter(out),
                 [&](const Look& l) { return l.frames == frames; });
    return out;
  }
  bool CardEverShown() const {
    return std::any_of(looks.begin(), looks.end(), [](const Look& l) { return l.card; });
  }
};

// Plays the game in a 512x1024 window for `frames` frames, recording, with the script's events.
// `atFrame`, when given, runs before each look with the frames run so far (a test's own hand in
// the game).
Played Play(SdlInputScript& script, std::uint64_t frames, std::function<void(std::uint64_t)> atFrame = nullptr) {
  testing_support::TempDir dir;
  const std::string record = (dir.path() / "input.json").string();
  Played played;
  app::WindowModeHooks hooks;
  hooks.beforeEvents = [&](std::uint64_t frame) {
    services.targetFrameRate = -1;  // no need to wait for the clock: --record fixes each frame's time
    if (atFrame) atFrame(frame);
    played.looks.push_back(TakeLook(frame));
    played.looks.back().fed = script.fed();
    if (played.looks.size() > frames + kSpareLooks) {
      SDL_Event quit{};
      quit.type = SDL_QUIT;
      SDL_PushEvent(&quit);
      return;
    }
    script.Feed(frame);
  };
  played.result = app_test::RunWindowedProgram(
      {"--content", SNAKE_CONTENT_DIR, "--data-dir", dir.path().string(), "--screen", "512x1024", "--frames",
       std::to_string(frames), "--record", record, "--stats", "--watch", kHead},
      hooks);
  played.recording = ReadWholeFile(record);
  played.progress = ReadWholeFile(dir.path() / "progress.json");
  EXPECT_LE(played.looks.size(), frames + kSpareLooks) << "the run was stuck in a pause";
  EXPECT_TRUE(script.done()) << "the run ended before the script did";
  return played;
}

nlohmann::json EndState(const app_test::RunResult& run) {
  nlohmann::json state = run.stats;
  if (state.is_object()) {
    state.erase("wall_seconds");
    state.erase("frame_times");
  }
  return state;
}

// A tap that starts the level, a drag up and to the right that steers, lifted at frame 70.
void TapAndDrag(SdlInputScript& script) {
  script.Press(10, 256, 800).Release(12, 256, 800);
  script.Press(30, 256, 800);
  for (int k = 1; k <= 39; ++k) script.Move(30 + static_cast<std::uint64_t>(k), 256 + k, 800 - 6 * k);
  script.Release(70, 295, 566);
}

void Click(SdlInputScript& script, std::uint64_t frame, Point at) {
  script.Apart().Press(frame, at.x, at.y).Release(frame, at.x, at.y).Apart();
}

// A look that brings nothing of the player's: the window shown again over the paused game.
void IdleLook(SdlInputScript& script, std::uint64_t frame) {
  script.WindowEvent(frame, SDL_WINDOWEVENT_EXPOSED);
}

const char* DeviceName(Device d) {
  return d == Device::Mouse ? "mouse" : "finger";
}

TEST(PauseCard, APressOnThePauseButtonHoldsTheGameThenResumeGoesOnExactlyWhereItStopped) {
  for (const Device device : {Device::Mouse, Device::Finger}) {
    SCOPED_TRACE(DeviceName(device));
    const Spots& at = GameSpots();
    SdlInputScript plain(device, kWidth, kHeight);
    TapAndDrag(plain);
    SdlInputScript paused(device, kWidth, kHeight);
    TapAndDrag(paused);
    // At frame 100 the snake falls and cools after the drag: a pause right then.
    paused.Apart().Press(100, at.pause.x, at.pause.y);
    IdleLook(paused, 100);
    paused.Move(100, at.pause.x + 150, at.pause.y - 300).Release(100, at.pause.x + 150, at.pause.y - 300);
    IdleLook(paused, 100);
    Click(paused, 100, at.resume);
    const Played reference = Play(plain, 160);
    const Played run = Play(paused, 160);

    ASSERT_EQ(run.result.status, 0) << run.result.errors;
    // The same run to the byte: no game time passed in the pause, and none of its presses, moves
    // or lifts reached the pointer.
    EXPECT_EQ(EndState(run.result), EndState(reference.result));
    EXPECT_EQ(run.recording, reference.recording);
    // The look that saw the press ran no frame after it: every look from then to Resume found
    // the card up and the snake as it was, and every step up to the click on Resume was pushed
    // with no frame run.
    const std::vector<Look> inPause = run.At(100);
    ASSERT_GE(inPause.size(), 6u);
    EXPECT_FALSE(inPause[0].card);
    ASSERT_FALSE(run.At(101).empty());
    EXPECT_EQ(run.At(101).front().fed, inPause.front().fed + 5) << "every step of the pause came in it";
    for (std::size_t i = 1; i < inPause.size(); ++i) {
      SCOPED_TRACE("look " + std::to_string(i) + " in the pause");
      EXPECT_TRUE(inPause[i].card);
      EXPECT_FALSE(inPause[i].overlay) << "the card, not the badge of a lost focus";
      EXPECT_TRUE(inPause[i].SnakeAsIn(inPause[0]));
    }
    EXPECT_FALSE(run.At(101).front().card) << "Resume closed the card";
  }
}

struct KeyCase {
  const char* name;
  SDL_Keycode open;
  SDL_Keycode close;
};

TEST(PauseCard, EscOrBackOpensTheCardInPlayAndEscOrBackOnTheCardResumes) {
  const KeyCase cases[] = {{"Esc, Esc", SDLK_ESCAPE, SDLK_ESCAPE},
                           {"Back, Back", SDLK_AC_BACK, SDLK_AC_BACK},
                           {"Back, Esc", SDLK_AC_BACK, SDLK_ESCAPE}};
  SdlInputScript plain(Device::Mouse, kWidth, kHeight);
  TapAndDrag(plain);
  const Played reference = Play(plain, 120);
  for (const KeyCase& c : cases) {
    SCOPED_TRACE(c.name);
    SdlInputScript script(Device::Mouse, kWidth, kHeight);
    TapAndDrag(script);
    script.Key(90, c.open);
    IdleLook(script, 90);
    script.Key(90, c.close);
    const Played run = Play(script, 120);

    ASSERT_EQ(run.result.status, 0) << run.result.errors;
    const std::vector<Look> inPause = run.At(90);
    ASSERT_GE(inPause.size(), 4u);
    EXPECT_FALSE(inPause[0].card);
    EXPECT_EQ(run.At(91).front().fed, inPause.front().fed + 3) << "the second key came while paused";
    for (std::size_t i = 1; i < inPause.size(); ++i) {
      EXPECT_TRUE(inPause[i].card) << "look " << i;
      EXPECT_TRUE(inPause[i].SnakeAsIn(inPause[0])) << "look " << i;
    }
    EXPECT_EQ(EndState(run.result), EndState(reference.result)) << "no key quits, and play went on where it stopped";
    EXPECT_EQ(run.recording, reference.recording);
  }
}

TEST(PauseCard, TheCardsSoundAndVibrationSwitchAtOnceAndAreStored) {
  const Spots& at = GameSpots();
  SdlInputScript script(Device::Finger, kWidth, kHeight);
  script.Press(10, 256, 800).Release(12, 256, 800);
  Click(script, 40, at.pause);
  Click(script, 40, at.sound);      // sound off
  Click(script, 40, at.vibration);  // vibration off
  script.Key(40, SDLK_m);           // sound on again, by the key
  Click(script, 40, at.sound);      // sound off
  IdleLook(script, 40);
  Click(script, 40, at.resume);
  std::optional<testing_support::FakeAudioOutput> sound;
  std::vector<std::size_t> taps;  // taps played before each look
  const Played run = Play(script, 60, [&](std::uint64_t) {
    if (!sound) sound.emplace();  // once the run has set up its services
    taps.push_back(sound->CallsFor("tap.wav").size());
  });

  ASSERT_EQ(run.result.status, 0) << run.result.errors;
  ASSERT_EQ(taps.size(), run.looks.size());
  // The sound waits on the card: no switch taps (it would be heard late, all at once); Resume
  // does, as the sound comes back.
  const auto firstPaused = std::find_if(run.looks.begin(), run.looks.end(), [](const Look& l) { return l.card; });
  ASSERT_NE(firstPaused, run.looks.end());
  const std::size_t opened = static_cast<std::size_t>(firstPaused - run.looks.begin());
  for (std::size_t i = opened; i < run.looks.size() && run.looks[i].card; ++i) {
    EXPECT_EQ(taps[i], taps[opened]) << "a tap in the pause, look " << i;
  }
  EXPECT_EQ(taps.back(), taps[opened] + 1) << "Resume's tap";
  using Shape = engine::Icon::Shape;
  // Every look at the open card shows what is stored, on the card and on the speaker beside the
  // game, and the sound device follows at once.
  std::vector<std::pair<int, int>> settings;  // (muted, vibration) as they changed
  for (const Look& look : run.At(40)) {
    if (!look.card) continue;
    SCOPED_TRACE("muted " + std::to_string(look.muted) + ", vibration " + std::to_string(look.vibration));
    const bool muted = look.muted == 1;
    const bool on = look.vibration == 1;
    EXPECT_EQ(look.soundIcon, muted ? Shape::SoundOff : Shape::SoundOn);
    EXPECT_EQ(look.outsideSoundIcon, look.soundIcon);
    EXPECT_EQ(look.soundLabel, muted ? "Sound off" : "Sound on");
    EXPECT_EQ(look.vibrationIcon, on ? Shape::VibrationOn : Shape::VibrationOff);
    EXPECT_EQ(look.vibrationLabel, on ? "Vibration on" : "Vibration off");
    if (look.audioMuted >= 0) {
      EXPECT_EQ(look.audioMuted, look.muted);
    }
    if (settings.empty() || settings.back() != std::pair{look.muted, look.vibration}) {
      settings.push_back({look.muted, look.vibration});
    }
  }
  // The card opened on the defaults; the sound's click, the vibration's, M, the sound's again.
  EXPECT_EQ(settings, (std::vector<std::pair<int, int>>{{0, 1}, {1, 1}, {1, 0}, {0, 0}, {1, 0}}));
  EXPECT_FALSE(run.At(41).front().card);
  // Kept for the next run, in the store's file.
  const nlohmann::json progress = nlohmann::json::parse(run.progress, nullptr, false);
  EXPECT_EQ(progress.value("muted", -1), 1) << run.progress;
  EXPECT_EQ(progress.value("vibration", -1), 0) << run.progress;
}

TEST(PauseCard, APressOnTheCardOutsideItsButtonsDoesNothing) {
  const Spots& at = GameSpots();
  SdlInputScript script(Device::Mouse, kWidth, kHeight);
  script.Press(10, 256, 800).Release(12, 256, 800);
  Click(script, 40, at.pause);
  Click(script, 40, at.title);         // the card itself
  Click(script, 40, at.backdrop);      // the dimmed game around it
  Click(script, 40, at.outsideSound);  // the speaker under the dimming
  // Pressed on Sound, lifted off it: no click.
  script.Apart().Press(40, at.sound.x, at.sound.y).Move(40, at.title.x, at.title.y).Release(40, at.title.x, at.title.y);
  // Pressed off Resume, lifted on it: no click either.
  script.Apart().Press(40, at.title.x, at.title.y).Release(40, at.resume.x, at.resume.y);
  IdleLook(script, 40);
  Click(script, 40, at.resume);
  const Played run = Play(script, 60);

  ASSERT_EQ(run.result.status, 0) << run.result.errors;
  const std::vector<Look> looks = run.At(40);
  ASSERT_GE(looks.size(), 9u);
  EXPECT_EQ(run.At(41).front().fed, looks.front().fed + 8) << "every press came while paused";
  for (std::size_t i = 1; i < looks.size(); ++i) {
    SCOPED_TRACE("look " + std::to_string(i));
    EXPECT_TRUE(looks[i].card) << "still paused";
    EXPECT_EQ(looks[i].muted, 0);
    EXPECT_EQ(looks[i].vibration, 1);
    EXPECT_TRUE(looks[i].SnakeAsIn(looks[0]));
  }
  EXPECT_FALSE(run.At(41).front().card) << "a click on Resume still resumes";
}

struct HeldCase {
  const char* name;
  Device device;
  bool byKey;  // Esc while the drag is held; else a second finger on the pause button
};

TEST(PauseCard, ADragHeldAcrossThePauseEndsThereAndSteersOnlyOncePressedAgain) {
  const HeldCase cases[] = {{"a second finger on the pause button", Device::Finger, false},
                            {"Esc under a held mouse", Device::Mouse, true}};
  for (const HeldCase& c : cases) {
    SCOPED_TRACE(c.name);
    const Spots& at = GameSpots();
    SdlInputScript script(c.device, kWidth, kHeight);
    script.Press(10, 256, 800).Release(12, 256, 800);
    script.Press(30, 256, 800);
    for (int k = 1; k <= 19; ++k) script.Move(30 + static_cast<std::uint64_t>(k), 256, 800 - 6 * k);
    if (c.byKey) {
      script.Key(50, SDLK_ESCAPE);
    } else {
      script.Apart().Press(50, at.pause.x, at.pause.y, 2).Release(50, at.pause.x, at.pause.y, 2);
    }
    script.Apart().Move(50, 256, 600);  // the held drag goes on while paused
    IdleLook(script, 50);
    if (c.byKey) script.Key(50, SDLK_ESCAPE);
    else script.Apart().Press(50, at.resume.x, at.resume.y, 2).Release(50, at.resume.x, at.resume.y, 2).Apart();
    // Still held after Resume, and dragged further: then lifted, and pressed again at 80.
    for (int k = 1; k <= 10; ++k) script.Move(50 + static_cast<std::uint64_t>(k), 256, 600 - 10 * k);
    script.Release(70, 256, 500);
    script.Press(80, 256, 800).Move(81, 256, 700);
    const Played run = Play(script, 90);

    ASSERT_EQ(run.result.status, 0) << run.result.errors;
    const std::vector<Look> before = run.At(50);
    ASSERT_FALSE(before.empty());
    ASSERT_TRUE(before.front().touchStart) << "steering when the pause came";
    // The pause lifted the drag as a lost focus does: the first frame back releases it, and the
    // finger still held moves nothing until it is pressed again.
    for (std::uint64_t frame = 51; frame <= 80; ++frame) {
      const std::vector<Look> looks = run.At(frame);
      ASSERT_FALSE(looks.empty()) << frame;
      EXPECT_FALSE(looks.front().touchStart) << "after frame " << frame;
      EXPECT_EQ(looks.front().pointB, run.At(51).front().pointB) << "after frame " << frame;
    }
    const Look pressedAgain = run.At(81).front();
    EXPECT_TRUE(pressedAgain.touchStart);
    EXPECT_NEAR(pressedAgain.pointA.y, static_cast<float>(kHeight - 800), 1.0f) << "the new press is the drag's start";
  }
}

struct ElsewhereCase {
  const char* name;
  // What the test does to the game at frame 40 (a tap at 10 has started the level), or nothing
  // to stay on the start screen.
  std::function<void()> bring;
};

TEST(PauseCard, WhereThePauseButtonIsNotShownEscAndAPressOnItsPlaceDoNotPause) {
  const ElsewhereCase cases[] = {{"the start screen", nullptr},
                                 {"the game-over screen", [] { game::GameManager::ins->GameOver(); }},
                                 {"the level-complete moment", [] { game::GameManager::ins->LevelComplete(); }}};
  for (const ElsewhereCase& c : cases) {
    SCOPED_TRACE(c.name);
    const Spots& at = GameSpots();
    SdlInputScript script(Device::Finger, kWidth, kHeight);
    if (c.bring) script.Press(10, 256, 800).Release(12, 256, 800);
    script.Key(50, SDLK_ESCAPE).Key(52, SDLK_AC_BACK);
    script.Press(60, at.pause.x, at.pause.y).Release(62, at.pause.x, at.pause.y);
    bool brought = false;
    const Played run = Play(script, 80, [&](std::uint64_t frame) {
      if (frame != 40 || brought || !c.bring) return;
      brought = true;
      c.bring();
    });

    ASSERT_EQ(run.result.status, 0) << run.result.errors;
    EXPECT_FALSE(run.CardEverShown());
    EXPECT_EQ(run.result.stats.value("frames", 0u), 80u);
    for (const std::uint64_t frame : {50u, 52u, 60u})
      EXPECT_EQ(run.At(frame).size(), 1u) << "a frame ran after " << frame;
    if (!c.bring) {
      // On the start screen every press is the first tap, as it always was.
      ASSERT_EQ(run.result.stats["analytics"].size(), 1u);
      EXPECT_EQ(run.result.stats["analytics"][0].value("event", ""), "level_started");
    }
  }
}

TEST(PauseCard, AFocusLostAndRegainedWhileTheCardIsOpenLeavesItOpenUntilResume) {
  const Spots& at = GameSpots();
  SdlInputScript script(Device::Mouse, kWidth, kHeight);
  script.Press(10, 256, 800).Release(12, 256, 800);
  script.Key(40, SDLK_ESCAPE);
  script.WindowEvent(40, SDL_WINDOWEVENT_FOCUS_LOST);
  IdleLook(script, 40);
  script.WindowEvent(40, SDL_WINDOWEVENT_FOCUS_GAINED);
  IdleLook(script, 40);
  Click(script, 40, at.resume);
  const Played run = Play(script, 60);

  ASSERT_EQ(run.result.status, 0) << run.result.errors;
  const std::vector<Look> looks = run.At(40);
  ASSERT_GE(looks.size(), 7u);
  EXPECT_EQ(run.At(41).front().fed, looks.front().fed + 6) << "focus back is no resume: no frame ran until the click";
  for (std::size_t i = 1; i < looks.size(); ++i) {
    SCOPED_TRACE("look " + std::to_string(i));
    EXPECT_TRUE(looks[i].card);
    EXPECT_FALSE(looks[i].overlay) << "the card stays what is shown";
  }
  EXPECT_FALSE(run.At(41).front().card);
}

// Where the pause button is shown now, in screen pixels; none when it is not shown.
std::optional<RectF> ShownPauseButtonRect() {
  engine::Scene* scene = services.scenes.current();
  engine::PauseButton* button = scene ? engine::ShownPauseButton(*scene) : nullptr;
  if (!button) return std::nullopt;
  const auto* layout = button->object().GetComponent<engine::RectLayout>();
  const float scale = layout->FindCanvas()->ScaleFactor();
  const RectF r = layout->CanvasRect();
  return RectF{r.x * scale, r.y * scale, r.width * scale, r.height * scale};
}

struct AutoplayCase {
  const char* screen;
  int levels;
};

// The built-in player steers through the pointer as a person would; a person's press where the
// pause button shows would pause the game, so the player must never press there (it feeds the
// pointer itself and no press of its own is ever claimed; this keeps its runs what they were).
TEST(PauseCard, TheBuiltInPlayerNeverPressesWhereThePauseButtonIsShown) {
  const AutoplayCase cases[] = {{"1080x1920", 16}, {"540x960", 3}, {"1920x1080", 3}};
  for (const AutoplayCase& c : cases) {
    SCOPED_TRACE(c.screen);
    testing_support::TempDir dir;
    int pressesInPlay = 0;
    int onTheButton = 0;
    const app_test::RunResult run = app_test::RunProgramWith(
        {"--headless", "--autoplay", "--levels", std::to_string(c.levels), "--screen", c.screen, "--stats", "--content",
         SNAKE_CONTENT_DIR, "--data-dir", dir.path().string()},
        [&](const app::Options& options) {
          app::Session session(options);
          if (const int status = session.Prepare(nullptr)) return status;
          if (const int status = session.LoadScene()) return status;
          // A press is judged against the screen as the frame before it left it: what a claim sees.
          std::optional<RectF> shown = ShownPauseButtonRect();
          for (std::uint64_t f = 0; f < session.HeadlessFrames() && !session.autoplayDone(); ++f) {
            session.loop().RunFrame(1.0f / 60.0f);
            session.AfterFrame();
            const engine::Pointer& pointer = services.pointer;
            if (pointer.pressedThisFrame() && shown) {
              ++pressesInPlay;
              const Vec2 at = pointer.position();
              if (at.x >= shown->x && at.x <= shown->xMax() && at.y >= shown->y && at.y <= shown->yMax()) ++onTheButton;
            }
            shown = ShownPauseButtonRect();
          }
          return session.Finish(0.0);
        });
    ASSERT_EQ(run.status, 0) << run.errors;
    EXPECT_EQ(run.stats.value("levels_completed", 0), c.levels);
    EXPECT_GT(pressesInPlay, c.levels) << "the player pressed while the button was shown";
    EXPECT_EQ(onTheButton, 0);
  }
}

struct FeltCase {
  const char* name;
  bool byCard;  // Esc opens the card; else the window loses its focus
};

TEST(PauseCard, ThePauseStopsWhatIsFeltOnceAsALostFocusDoes) {
  const FeltCase cases[] = {{"the pause card", true}, {"a lost focus", false}};
  for (const FeltCase& c : cases) {
    SCOPED_TRACE(c.name);
    SdlInputScript script(Device::Mouse, kWidth, kHeight);
    script.Press(10, 256, 800).Release(12, 256, 800);
    if (c.byCard) script.Key(40, SDLK_ESCAPE);
    else script.WindowEvent(40, SDL_WINDOWEVENT_FOCUS_LOST);
    IdleLook(script, 40);
    IdleLook(script, 40);
    if (c.byCard) script.Key(40, SDLK_ESCAPE);
    else script.WindowEvent(40, SDL_WINDOWEVENT_FOCUS_GAINED);
    std::optional<testing_support::FakeHapticOutput> haptics;
    std::vector<std::size_t> stops;  // the stops felt before each look
    const Played run = Play(script, 60, [&](std::uint64_t) {
      if (!haptics) haptics.emplace();  // once the run has set up its services
      stops.push_back(haptics->Stops().size());
    });

    ASSERT_EQ(run.result.status, 0) << run.result.errors;
    ASSERT_EQ(stops.size(), run.looks.size());
    const auto first = std::find(stops.begin(), stops.end(), 1u);
    ASSERT_NE(first, stops.end()) << "the pause stopped nothing";
    const Look& look = run.looks[static_cast<std::size_t>(first - stops.begin())];
    EXPECT_EQ(look.frames, 40u) << "stopped as the pause began";
    EXPECT_EQ(look.card, c.byCard);
    EXPECT_EQ(stops.back(), 1u) << "once for the whole pause";
  }
}

}  // namespace
