/*
 * Plays one recorded drag twice and expects the object to end at exactly the same place. RunOnce
 * builds a fresh context from the recording's seed, and the frame loop's callback applies each
 * frame's events to the shared pointer, which Dragger reads in its physics step.
 */
#include <gtest/gtest.h>

#include "SceneTestContext.h"
#include "engine/services/InputRecording.h"

using namespace snake;

namespace {
using engine::services;
using testing_support::SceneTestContext;

// Moves its object by the drag and a little random jitter, so a run depends on input and seed.
class Dragger : public engine::Component {
 protected:
  void PhysicsStep() override {
    if (!services.pointer.held()) return;
    const Vec2 p = services.pointer.position();
    transform().Translate(Vec3{p.x * 1e-4f, p.y * 1e-4f, services.random.Range(-0.01f, 0.01f)});
  }
};

Vec3 RunOnce(const engine::InputRecording& recording) {
  SceneTestContext ctx({}, recording.seed);
  auto& object = ctx.Create("Mover");
  object.AddComponent<Dragger>();
  engine::RecordingPlayer player(recording);
  engine::FrameLoop loop([&](std::uint64_t frame) { player.Apply(frame, services.pointer); });
  // 120 frames run past the last event, at frame 90, so the release is played too.
  for (int f = 0; f < 120; ++f) loop.RunFrame(1.0f / 60.0f);
  return object.transform().position();
}

TEST(Replay, ARecordingReplayedGivesTheSameRunTwice) {
  const auto recording = engine::ParseInputRecording(R"({"seed": 7, "events": [
      {"frame": 10, "down": true, "x": 540, "y": 400}, {"frame": 30, "x": 700, "y": 900},
      {"frame": 90, "down": false}]})",
                                                     "r.json");
  const Vec3 a = RunOnce(recording);
  const Vec3 b = RunOnce(recording);
  EXPECT_EQ(a, b);
  // Two runs that never moved would also be equal, so this shows that the drag had an effect.
  EXPECT_NE(a, (Vec3{0, 0, 0}));
}

}  // namespace
