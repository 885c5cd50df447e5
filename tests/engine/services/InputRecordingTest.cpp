/*
 * Checks that recorded pointer input survives parsing, writing and replay. The parser turns JSON
 * into a recording or throws an error naming the source and the place in the JSON. The recorder
 * takes the pointer's state frame by frame and keeps events, which the player feeds back into a
 * Pointer at the same frame numbers.
 */
#include <gtest/gtest.h>

#include "engine/services/InputRecording.h"
#include "engine/services/Pointer.h"

using namespace snake;

namespace {
using engine::InputRecording;
using engine::ParseInputRecording;
using engine::RecordingError;

TEST(InputRecording, ParsesTheDocumentedFormat) {
  const InputRecording r = ParseInputRecording(R"({"screen": [1080, 1920], "seed": 7,
    "events": [{"frame": 10, "down": true, "x": 540, "y": 400},
               {"frame": 11, "x": 540, "y": 900},
               {"frame": 200, "down": false}]})",
                                               "r.json");
  EXPECT_EQ(r.screenWidth, 1080);
  EXPECT_EQ(r.seed, 7u);
  ASSERT_EQ(r.events.size(), 3u);
  EXPECT_EQ(r.events[1].frame, 11u);
  // A move leaves "down" empty rather than false, which keeps it apart from a release.
  EXPECT_FALSE(r.events[1].down.has_value());
  EXPECT_EQ(r.events[1].position->y, 900.0f);
  EXPECT_EQ(*r.events[2].down, false);
  EXPECT_EQ(ParseInputRecording(engine::WriteInputRecording(r), "again").events, r.events);
}

TEST(InputRecording, RefusesBadFilesWithThePlace) {
  // When frames run backwards (2, then 1) the later event is blamed. An x without y, or an event
  // with no content, is blamed on the event as a whole.
  const std::pair<const char*, const char*> cases[] = {
      {"{\"events\": [{\"frame\": 2, \"down\": true}, {\"frame\": 1, \"down\": false}]}", "/events/1/frame"},
      {"{\"events\": [{\"frame\": -1, \"down\": true}]}", "/events/0/frame"},
      {"{\"events\": [{\"frame\": 1, \"x\": 3}]}", "/events/0"},
      {"{\"events\": [{\"frame\": 1}]}", "/events/0"},
      {"{\"events\": [{\"frame\": 1, \"down\": 1}]}", "/events/0/down"},
      {"{\"screen\": [0, 10], \"events\": []}", "/screen"},
      {"{\"events\": [], \"typo\": 1}", "/typo"},
      {"{\"events\": [", "/"},
  };
  for (const auto& [text, place] : cases) {
    try {
      ParseInputRecording(text, "bad.json");
      ADD_FAILURE() << "accepted " << text;
    } catch (const RecordingError& e) {
      EXPECT_NE(std::string(e.what()).find(std::string("recording bad.json: ") + place), std::string::npos) << e.what();
    }
  }
}

TEST(RecordingRecorder, WritesChangesOnlyAndReplaysToTheSamePointer) {
  engine::RecordingRecorder recorder;
  struct Frame {
    bool down;
    Vec2 at;
  };
  // Frame 0 is idle and frame 2 repeats frame 1, so neither yields an event.
  const Frame frames[] = {{false, {0, 0}}, {true, {10, 20}}, {true, {10, 20}}, {true, {15, 40}}, {false, {15, 40}}};
  for (std::uint64_t f = 0; f < 5; ++f) recorder.Capture(f, frames[f].down, frames[f].at);
  const auto& events = recorder.recording().events;
  ASSERT_EQ(events.size(), 3u);  // press, move, release
  engine::Pointer pointer;
  engine::RecordingPlayer player(recorder.recording());
  for (std::uint64_t f = 0; f < 5; ++f) {
    // The order matters: input is applied first, BeginFrame follows, and only then is the pointer
    // read.
    player.Apply(f, pointer);
    pointer.BeginFrame();
    EXPECT_EQ(pointer.held(), frames[f].down) << f;
    if (frames[f].down) {
      EXPECT_EQ(pointer.position(), frames[f].at) << f;
    }
  }
}

}  // namespace
