/*
 * Feeds arbitrary bytes to the recording parser and holds whatever it accepts to two promises: it
 * survives a write and a second parse unchanged, and it replays to its end with a finite pointer.
 */
#include <cmath>
#include <string>

#include "FuzzTargets.h"
#include "engine/services/InputRecording.h"
#include "engine/services/Pointer.h"

using namespace snake;

namespace snake::fuzz {

void InputRecordingInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  engine::InputRecording recording;
  try {
    recording = engine::ParseInputRecording(text, "fuzz.json");
  } catch (const engine::RecordingError&) {
    // Refusing outside text is a valid outcome. Below, the text comes from our own writer, so
    // there the same error aborts.
    return;
  }
  // Written and read again, a recording is the same recording.
  const std::string written = engine::WriteInputRecording(recording);
  engine::InputRecording again;
  try {
    again = engine::ParseInputRecording(written, "rewritten.json");
  } catch (const engine::RecordingError& e) {
    Check(false, std::string("a written recording was refused: ") + e.what());
  }
  Check(again.screenWidth == recording.screenWidth && again.screenHeight == recording.screenHeight &&
            again.seed == recording.seed && again.events == recording.events,
        "a recording changed on its way through a file");

  // Played into a pointer, event frame by event frame, it keeps the pointer finite.
  engine::Pointer pointer;
  engine::RecordingPlayer player(recording);
  // Events that share a frame call Apply again with the same number. An empty recording skips the
  // loop, and its player must already count as finished.
  for (const engine::PointerEvent& event : recording.events) {
    player.Apply(event.frame, pointer);
    pointer.BeginFrame();
    const Vec2 at = pointer.position();
    Check(std::isfinite(at.x) && std::isfinite(at.y), "a replayed pointer left the finite numbers");
  }
  Check(player.finished(), "a replay left events unplayed");
}

}  // namespace snake::fuzz
