// The real game scene played through the pointer: a burst ends the run on the game-over screen,
// whose card comes in once the burst has been seen, Retry reloads the same level, and the built-in
// player clears the first level with its sounds; the moments of play are felt in their frames.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "GameRun.h"
#include "autoplay/Autoplayer.h"
#include "engine/audio/AudioSource.h"
#include "engine/io/Content.h"
#include "engine/scene/AuthoringFault.h"
#include "engine/services/InputRecording.h"
#include "engine/services/Services.h"
#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Icon.h"
#include "engine/ui/RectLayout.h"
#include "engine/ui/TextLabel.h"
#include "engine/ui/UiSystem.h"
#include "game/GameManager.h"
#include "player/PlayerController.h"
#include "support/FakeAudioOutput.h"
#include "support/FakeHapticOutput.h"

using namespace snake;

namespace {
using content_test::GameRun;
using engine::services;
using testing_support::FakeAudioOutput;
using testing_support::FakeHapticOutput;

// A missing AudioSource gives -1, so it fails a comparison instead of passing for a source that
// has played nothing. A wrong path throws in Find.
int Plays(GameRun& run, const std::string& path) {
  auto* source = run.Find(path).GetComponent<engine::AudioSource>();
  return source ? source->playCount() : -1;
}

// Feeds a recording of the fixtures to the pointer, as --replay does.
struct Replay {
  // Loads through a Content of its own rooted at the fixtures, leaving the running game's content
  // alone. The JSON is dumped back to text because the parser takes text, with the file name
  // beside it.
  explicit Replay(const std::string& file) {
    engine::Content fixtures;
    fixtures.SetRoot(testing_support::FixturesDir());
    recording = engine::ParseInputRecording(fixtures.LoadJson(file)->dump(), file);
    player = std::make_unique<engine::RecordingPlayer>(recording);
  }
  // Frames are counted from the first feed and not from the start of the run, so a recording plays
  // from its beginning whenever the hook is installed.
  void Feed(engine::Pointer& pointer) { player->Apply(frame++, pointer); }

  engine::InputRecording recording;
  std::unique_ptr<engine::RecordingPlayer> player;
  std::uint64_t frame = 0;
};

// A null screen counts as not shown, and activeInHierarchy also takes inactive parents into
// account.
bool Shown(engine::SceneObject* screen) {
  return screen && screen->activeInHierarchy();
}

TEST(GameScene, SteeringTooLongBurstsTheSnakeOntoTheGameOverScreenAndReportsTheLevelFailed) {
  GameRun run;
  Replay replay("content/recordings/burst.json");
  // The hook holds replay by reference, so no frame may run once replay has gone out of scope.
  run.feed = [&](engine::Pointer& p) { replay.Feed(p); };

  // At 60 frames a second, 600 frames allow ten seconds of game time for the burst; running out
  // fails the test instead of hanging it.
  ASSERT_TRUE(run.RunUntil([&] { return Shown(run.manager().gameOverScreen.ptr()); }, 600));

  EXPECT_FALSE(Shown(run.manager().gameScreen.ptr()));
  EXPECT_FALSE(run.Find("Snake/HeadAnchor").activeInHierarchy()) << "the burst hides the snake";
  EXPECT_EQ(Plays(run, "Sounds/Burst"), 1);
  const auto& events = services.analytics.events();
  // The exact count matters as much as the contents: one start and one finish, with no second
  // report of the same failure.
  ASSERT_EQ(events.size(), 2u);
  EXPECT_EQ(events[0], (nlohmann::json{{"event", "level_started"}, {"level", "1"}}));
  EXPECT_EQ(events[1],
            (nlohmann::json{{"event", "level_finished"}, {"completed", false}, {"score", 0.0}, {"level", "1"}}));
  // The data folder began without a progress file, so a "level" key could only have come from this
  // run.
  EXPECT_FALSE(services.store.HasKey("level")) << "a failed level is played again";
}

TEST(GameScene, TheGameOverCardComesInAboutASecondAfterTheBurstSoTheBurstIsSeen) {
  GameRun run;
  Replay replay("content/recordings/burst.json");
  run.feed = [&](engine::Pointer& p) { replay.Feed(p); };
  ASSERT_TRUE(run.RunUntil([&] { return Shown(run.manager().gameOverScreen.ptr()); }, 600));
  run.Frames(1);  // the frame of the burst has been drawn with the screen active

  const auto& card = *run.Find("UI/GameOverScreen/Card").GetComponent<engine::RectLayout>();
  const auto& dim = *run.Find("UI/GameOverScreen").GetComponent<engine::Image>();
  const Vec2 retry = run.ScreenCentre("UI/GameOverScreen/Card/Retry");
  // The area is read afresh on each call, so it follows the card as it grows. The later comparison
  // with rect(), the card's laid-out size, is what shows that it has arrived whole.
  auto cardArea = [&] { return card.CanvasRect().width * card.CanvasRect().height; };
  EXPECT_EQ(cardArea(), 0.0f) << "the card hides nothing of the burst";
  EXPECT_LT(dim.color().a, 0.05f) << "nor does the dimmed backdrop";
  // Some graphic may well lie under this point; what matters is that it does not lead to a button.
  engine::Graphic* early = engine::RaycastUi(run.scene(), retry);
  EXPECT_TRUE(!early || !engine::ButtonFor(*early)) << "a Retry not yet seen takes no tap";

  // With the single frame above this makes 31 frames, about 0.52 s after the burst.
  run.Frames(30);  // half a second on, the burst is still the picture
  EXPECT_EQ(cardArea(), 0.0f);

  // 31 + 35 = 66 frames, 1.1 s after the burst.
  run.Frames(35);  // after a second, the card is in, whole
  EXPECT_NEAR(card.CanvasRect().width, card.rect().width, 0.5f);
  EXPECT_GT(dim.color().a, 0.3f);
  // The button's centre is worked out again, because the one taken earlier was measured while the
  // card had no area.
  engine::Graphic* hit = engine::RaycastUi(run.scene(), run.ScreenCentre("UI/GameOverScreen/Card/Retry"));
  ASSERT_NE(hit, nullptr);
  EXPECT_EQ(engine::ButtonFor(*hit), run.Find("UI/GameOverScreen/Card/Retry").GetComponent<engine::Button>());
}

TEST(GameScene, TappingRetryReloadsTheSceneOnTheStartScreenAtTheSameLevel) {
  GameRun run(4);
  // The fake is not handed to the run; constructing it is enough for it to receive the game's
  // sound calls, so it must exist before the frames whose sounds are checked.
  FakeAudioOutput output;
  Replay replay("content/recordings/burst.json");
  run.feed = [&](engine::Pointer& p) { replay.Feed(p); };
  ASSERT_TRUE(run.RunUntil([&] { return Shown(run.manager().gameOverScreen.ptr()); }, 600));
  // The recording still drives the pointer after the burst. Waiting for its end keeps its input
  // from overriding the tap on Retry, since the feed runs after the queued tap in each frame.
  ASSERT_TRUE(run.RunUntil([&] { return replay.player->finished(); }, 600)) << "the finger lifts";
  run.Frames(2);
  // Counting from here leaves out the load that started the run.
  const int loads = services.scenes.loadsDone();

  run.Tap(run.ScreenCentre("UI/GameOverScreen/Card/Retry"));
  // Two of the five frames carry the press and the release; the other three leave time for the
  // reload.
  run.Frames(5);

  EXPECT_EQ(services.scenes.loadsDone(), loads + 1);
  // The manager is fetched only now, because the reload replaced the scene and the manager that
  // belonged to it.
  game::GameManager& manager = run.manager();
  EXPECT_TRUE(Shown(manager.mainScreen.ptr()));
  EXPECT_FALSE(Shown(manager.gameOverScreen.ptr()));
  EXPECT_EQ(manager.level, 4);
  EXPECT_EQ(manager.levelText->text(), "4");
  // The list starts at zero, so level 4 is at index 3.
  EXPECT_TRUE(manager.levels[3]->activeSelf()) << "the fourth layout is the one set up";
  EXPECT_TRUE(run.Find("Snake/HeadAnchor").activeInHierarchy());
  EXPECT_EQ(output.CallsFor("tap.wav").size(), 1u) << "the button's tap";
}

TEST(GameScene, TheBuiltInPlayerClearsTheFirstLevelThroughThePortalWithItsSounds) {
  GameRun run;
  autoplay::Autoplayer player(1);
  run.feed = [&](engine::Pointer& p) { player.Feed(p); };

  // 60 * 60 frames are a full minute of game time, a limit for a player that gets stuck.
  ASSERT_TRUE(run.RunUntil([&] { return player.finished(); }, 60 * 60));

  // The store holds the level to play next, so clearing level 1 leaves 2. The default of 0 would
  // show that nothing had been stored.
  EXPECT_EQ(services.store.GetInt("level", 0), 2);
  const auto& events = services.analytics.events();
  ASSERT_EQ(events.size(), 2u);
  // The default is the opposite of the expected value, so an event that lacks the field fails as
  // well.
  EXPECT_EQ(events[1].value("completed", false), true);
  EXPECT_EQ(events[1].value("level", ""), "1");
  EXPECT_EQ(Plays(run, "Levels/Level01/FinalPlatform/FinishPortal"), 1);
  EXPECT_EQ(Plays(run, "Sounds/Complete"), 1);
  EXPECT_GT(Plays(run, "Sounds/Click"), 10) << "a click for every sphere dropped";
  EXPECT_EQ(engine::services.faults.count(), 0);
}

TEST(GameScene, AfterABurstTheBuiltInPlayerTapsRetryAndPlaysTheLevelAgain) {
  GameRun run;
  Replay replay("content/recordings/burst.json");
  run.feed = [&](engine::Pointer& p) { replay.Feed(p); };
  ASSERT_TRUE(run.RunUntil([&] { return Shown(run.manager().gameOverScreen.ptr()); }, 600));
  ASSERT_TRUE(run.RunUntil([&] { return replay.player->finished(); }, 600));

  const int loads = services.scenes.loadsDone();
  autoplay::Autoplayer player(1);
  // Replaces the replay's hook. The recording has finished by now, so the built-in player starts
  // on the game-over screen and has to press Retry itself.
  run.feed = [&](engine::Pointer& p) { player.Feed(p); };
  ASSERT_TRUE(run.RunUntil([&] { return player.finished(); }, 60 * 60));

  EXPECT_EQ(services.scenes.loadsDone(), loads + 1) << "one reload, from the Retry button";
  const auto& events = services.analytics.events();
  // Two events for each attempt: started and failed, then started and completed. A reload that
  // reported the level twice would change the count.
  ASSERT_EQ(events.size(), 4u);
  EXPECT_EQ(events[1].value("completed", true), false);
  EXPECT_EQ(events[2], (nlohmann::json{{"event", "level_started"}, {"level", "1"}}));
  EXPECT_EQ(events[3].value("completed", false), true);
}

TEST(GameScene, TheWarningSoundsThroughTheShakeAndGivesWayToTheBurst) {
  GameRun run;
  FakeAudioOutput output;
  Replay replay("content/recordings/burst.json");
  run.feed = [&](engine::Pointer& p) { replay.Feed(p); };
  // This pointer belongs to the loaded scene and would dangle after a reload; the test ends before
  // Retry, so the scene stays the same throughout.
  auto* snake = run.Find("Snake/HeadAnchor/Head").GetComponent<game::PlayerController>();
  ASSERT_NE(snake, nullptr);

  // RunUntil returns right after the first frame in which the flag is set, so the checks below
  // look at that very frame.
  ASSERT_TRUE(run.RunUntil([&] { return snake->vibrateSpheres; }, 600));
  EXPECT_EQ(output.LoopsSounding("warning.wav"), 1) << "in the frame the shake begins";
  EXPECT_TRUE(output.CallsFor("burst.wav").empty());

  ASSERT_TRUE(run.RunUntil([&] { return Shown(run.manager().gameOverScreen.ptr()); }, 600));
  EXPECT_EQ(output.LoopsSounding("warning.wav"), 0) << "gone in the frame of the burst";
  EXPECT_EQ(output.CallsFor("burst.wav").size(), 1u);
  ASSERT_EQ(output.CallsFor("warning.wav").size(), 2u) << "one loop, one stop";
  EXPECT_EQ(output.music.filename(), "music.wav") << "the music plays from the first frame";
}

TEST(GameScene, TheShakeIsFeltAsAPatternThatGivesWayToAStrongPulseInTheFrameOfTheBurst) {
  GameRun run;
  FakeHapticOutput haptics;
  Replay replay("content/recordings/burst.json");
  run.feed = [&](engine::Pointer& p) { replay.Feed(p); };
  auto* snake = run.Find("Snake/HeadAnchor/Head").GetComponent<game::PlayerController>();
  ASSERT_NE(snake, nullptr);

  ASSERT_TRUE(run.RunUntil([&] { return snake->vibrateSpheres; }, 600));
  // No frame has run since the flag was seen, so frameCount still names the frame in which the
  // shake began and can be compared with the frame stamped on the call.
  const std::uint64_t shakeFrame = services.time.frameCount();
  ASSERT_EQ(haptics.calls.size(), 1u) << "nothing is felt before the shake";
  EXPECT_EQ(haptics.calls[0].frame, shakeFrame);
  // The strength is taken from the first call and not written as a number, so the pattern can be
  // retuned without touching this test as long as it stays weaker than the burst's 1.0.
  const float patternStrength = haptics.calls[0].strength;

  ASSERT_TRUE(run.RunUntil([&] { return Shown(run.manager().gameOverScreen.ptr()); }, 600));
  const std::uint64_t burstFrame = services.time.frameCount();
  // Strength is what tells the two effects apart in the list of calls: the pattern's own value
  // here, 1.0 for the burst.
  const auto pattern = haptics.RumblesOf(patternStrength);
  EXPECT_GE(pattern.size(), 4u) << "a pulse after pulse through the shake";
  const auto burst = haptics.RumblesOf(1.0f);
  ASSERT_EQ(burst.size(), 1u);
  EXPECT_EQ(burst[0].frame, burstFrame);
  EXPECT_LT(patternStrength, burst[0].strength);
  EXPECT_TRUE(haptics.Stops().empty()) << "the end of the pattern leaves the burst's pulse whole";
  // Two more seconds of frames would reveal a pattern that kept on pulsing, as its count would
  // grow past the one taken at the burst.
  run.Frames(120);
  EXPECT_EQ(haptics.RumblesOf(patternStrength).size(), pattern.size()) << "the pattern ended with the shake";
}

TEST(GameScene, ACheckpointIsFeltLightlyAndTheLevelCompleteMoreInTheFramesTheyHappen) {
  GameRun run(2);
  FakeHapticOutput haptics;
  autoplay::Autoplayer player(1);
  run.feed = [&](engine::Pointer& p) { player.Feed(p); };
  std::vector<std::uint64_t> gateFrames;
  std::uint64_t completeFrame = 0;
  int gatePlays = 0;
  auto* gate = run.Find("Levels/Level02/CheckPoint").GetComponent<engine::AudioSource>();
  ASSERT_NE(gate, nullptr);
  // The condition doubles as an observer. It is called after each frame, so a change in the gate's
  // play count, or in the stored level, is noted with the number of the frame that caused it.
  ASSERT_TRUE(run.RunUntil(
      [&] {
        if (gate->playCount() != gatePlays) gateFrames.push_back(services.time.frameCount());
        gatePlays = gate->playCount();
        // Clearing level 2 stores 3. Zero means not seen yet, so just the first such frame is
        // kept.
        if (!completeFrame && services.store.GetInt("level", 0) == 3) completeFrame = services.time.frameCount();
        return player.finished();
      },
      60 * 60));
  ASSERT_EQ(gateFrames.size(), 1u);
  ASSERT_NE(completeFrame, 0u);

  ASSERT_FALSE(haptics.calls.empty());
  std::vector<std::uint64_t> lightFrames, completeFrames;
  for (const auto& call : haptics.calls) {
    ASSERT_FALSE(call.stop);
    // Calls are sorted by strength: below 0.4 is light, and from 0.4 up to 0.9 counts as the
    // completion pulse if it comes no earlier than completeFrame. A call of 0.5 before that frame
    // lands in neither list, and so does one of 0.9 or more.
    if (call.strength < 0.4f) lightFrames.push_back(call.frame);
    else if (call.strength < 0.9f && call.frame >= completeFrame) completeFrames.push_back(call.frame);
  }
  EXPECT_EQ(lightFrames, gateFrames) << "one light pulse as the gate lights";
  EXPECT_EQ(completeFrames, std::vector<std::uint64_t>{completeFrame}) << "one pulse as the level is complete";
}

TEST(GameScene, TheSoundSwitchMutesFromTheStartScreenWhoseFirstPressStartsTheLevelAsAnyPressDoes) {
  GameRun run(3);
  FakeAudioOutput output;
  game::GameManager& manager = run.manager();
  auto* icon = run.Find("UI/Sound/Icon").GetComponent<engine::Icon>();
  ASSERT_NE(icon, nullptr);
  run.Frames(2);
  EXPECT_EQ(icon->shape, engine::Icon::Shape::SoundOn);

  // One tap has to do two things here: start the level, as a press anywhere would, and toggle the
  // switch under it.
  run.Tap(run.ScreenCentre("UI/Sound"));
  run.Frames(3);
  EXPECT_FALSE(Shown(manager.mainScreen.ptr()))
      << "the first press on the start screen starts the level, wherever it is";
  ASSERT_EQ(services.analytics.events().size(), 1u);
  EXPECT_TRUE(output.muted()) << "and the switch it landed on still takes it";
  EXPECT_EQ(services.store.GetInt("muted", 0), 1);
  EXPECT_EQ(services.store.GetInt("level", 0), 3);
  EXPECT_EQ(icon->shape, engine::Icon::Shape::SoundOff);
  EXPECT_EQ(output.CallsFor("tap.wav").size(), 1u);

  // The switch stays in its corner while the level is played.
  run.Tap(run.ScreenCentre("UI/Sound"));
  run.Frames(3);
  EXPECT_FALSE(output.muted());
  // The default is 1 where 0 is expected, and 0 where 1 was expected above, so a missing key fails
  // both checks.
  EXPECT_EQ(services.store.GetInt("muted", 1), 0);
  EXPECT_EQ(icon->shape, engine::Icon::Shape::SoundOn);
  EXPECT_EQ(services.analytics.events().size(), 1u) << "a later press starts nothing";
}

}  // namespace
