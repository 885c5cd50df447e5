#pragma once
// Input recordings: the primary pointer's changes by frame (frames count from 0), the screen size
// and the seed of the run. The pointer keeps its state between events.
//
// {"screen": [1080, 1920], "seed": 7,
//  "events": [{"frame": 10, "down": true, "x": 540, "y": 400},
//             {"frame": 11, "x": 540, "y": 900},
//             {"frame": 200, "down": false}]}

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "common/Vec.h"

namespace snake::engine {

class Pointer;

// The longest run a recording, --frames or --at may ask for: a day at 60 frames a second. A run
// asked for more would not end in any useful time (headless, 2^40 frames take months).
constexpr std::uint64_t kLongestRunFrames = 60ull * 60 * 60 * 24;

struct PointerEvent {
  std::uint64_t frame = 0;
  std::optional<bool> down;      // press or release; absent for a move
  std::optional<Vec2> position;  // where, in pixels; absent keeps the last position

  bool operator==(const PointerEvent&) const = default;
};

struct InputRecording {
  int screenWidth = 1080;
  int screenHeight = 1920;
  std::uint32_t seed = 1;
  std::vector<PointerEvent> events;  // frames never decrease
};

class RecordingError : public std::runtime_error {
 public:
  explicit RecordingError(const std::string& what) : std::runtime_error(what) {}
};

// Raises RecordingError naming `file` and the place.
InputRecording ParseInputRecording(const std::string& text, const std::string& file);
std::string WriteInputRecording(const InputRecording& recording);

// Feeds a recording to a pointer, frame by frame.
class RecordingPlayer {
 public:
  explicit RecordingPlayer(const InputRecording& recording) : recording_(&recording) {}
  // Applies the events of frame `frame` (call before the pointer's BeginFrame).
  void Apply(std::uint64_t frame, Pointer& pointer);
  bool finished() const { return next_ >= recording_->events.size(); }
  std::uint64_t lastFrame() const { return recording_->events.empty() ? 0 : recording_->events.back().frame; }

 private:
  const InputRecording* recording_;
  std::size_t next_ = 0;
};

// Writes down the pointer's changes, frame by frame.
class RecordingRecorder {
 public:
  // Call with what the pointer is about to become for frame `frame`.
  void Capture(std::uint64_t frame, bool down, Vec2 position);
  InputRecording& recording() { return recording_; }

 private:
  InputRecording recording_;
  bool down_ = false;
  Vec2 position_{};
  bool any_ = false;
};

}  // namespace snake::engine
