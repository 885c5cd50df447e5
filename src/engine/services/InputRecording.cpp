/*
 * Turns recording text into pointer events and back, replays them into a Pointer and captures new
 * ones. Parsing checks every field before it is stored and throws RecordingError at the first
 * fault, so a caller gets a whole recording or none. The player walks the events once with a
 * cursor and relies on the frame order that parsing enforces. The recorder compares each frame's
 * state with the last one it stored and keeps only the differences.
 */
#include "engine/services/InputRecording.h"

#include <cmath>

#include <nlohmann/json.hpp>

#include "engine/io/DataFile.h"
#include "engine/io/JsonText.h"
#include "engine/io/PrintableText.h"
#include "engine/services/Pointer.h"

namespace snake::engine {
using Json = nlohmann::json;

namespace {
// Never returns, so code after a failed check can rely on the value. An empty `at` means the
// document root and prints as "/".
[[noreturn]] void Fail(const std::string& file, const std::string& at, const std::string& why) {
  throw RecordingError(PrintableText("recording " + file + ": " + (at.empty() ? "/" : at) + ": " + why));
}

float Coordinate(const Json& v, const std::string& file, const std::string& at) {
  if (!v.is_number()) Fail(file, at, "expected a number");
  const double d = v.get<double>();
  if (!std::isfinite(d) || std::fabs(d) > 1e9) Fail(file, at, "coordinate out of range");
  return static_cast<float>(d);
}
}  // namespace

// Absent "screen" or "seed" keep the defaults of InputRecording; "events" is required but may be
// empty.
InputRecording ParseInputRecording(const std::string& text, const std::string& file) {
  Json j;
  try {
    j = ParseBoundedJson(text, file);
  } catch (const DataFileError& e) {
    Fail(file, "", e.reason());
  }
  if (!j.is_object()) Fail(file, "", "expected an object with \"events\"");
  InputRecording r;
  for (const auto& [key, value] : j.items()) {
    if (key != "screen" && key != "seed" && key != "events") Fail(file, "/" + key, "unknown key");
  }
  if (j.contains("screen")) {
    const Json& s = j["screen"];
    if (!s.is_array() || s.size() != 2 || !s[0].is_number_integer() || !s[1].is_number_integer()) {
      Fail(file, "/screen", "expected [width, height] in pixels");
    }
    // Read wide, so that a size too big for int reaches the range check uncut; the casts below
    // come after it.
    const auto w = s[0].get<long long>();
    const auto h = s[1].get<long long>();
    if (!Screen::Allowed(w, h)) {
      Fail(file, "/screen", "screen size out of range (at most 8192 a side and 40 megapixels)");
    }
    r.screenWidth = static_cast<int>(w);
    r.screenHeight = static_cast<int>(h);
  }
  if (j.contains("seed")) {
    const Json& s = j["seed"];
    if (!s.is_number_integer() || s.get<long long>() < 0 || s.get<long long>() > 0xffffffffLL) {
      Fail(file, "/seed", "expected an integer from 0 to 4294967295");
    }
    r.seed = static_cast<std::uint32_t>(s.get<long long>());
  }
  if (!j.contains("events") || !j["events"].is_array()) Fail(file, "/events", "expected a list of events");
  const Json& events = j["events"];
  std::uint64_t lastFrame = 0;
  for (std::size_t i = 0; i < events.size(); ++i) {
    const std::string at = "/events/" + std::to_string(i);
    const Json& e = events[i];
    if (!e.is_object()) Fail(file, at, "expected an event object");
    PointerEvent ev;
    for (const auto& [key, value] : e.items()) {
      if (key != "frame" && key != "down" && key != "x" && key != "y") Fail(file, at + "/" + key, "unknown key");
    }
    // The order matters: `e` is const, and indexing a const object by a missing key is undefined.
    if (!e.contains("frame") || !e["frame"].is_number_integer() || e["frame"].get<long long>() < 0) {
      Fail(file, at + "/frame", "expected a frame number from 0");
    }
    ev.frame = e["frame"].get<std::uint64_t>();
    if (ev.frame > kLongestRunFrames) {
      Fail(file, at + "/frame",
           "frame number beyond the longest run (" + std::to_string(kLongestRunFrames) +
               " frames, a day at 60 a second)");
    }
    // Equal frames pass, so 10, 10, 11 is accepted and 10, 9 is not.
    if (ev.frame < lastFrame) Fail(file, at + "/frame", "events must come in frame order");
    lastFrame = ev.frame;
    if (e.contains("down")) {
      if (!e["down"].is_boolean()) Fail(file, at + "/down", "expected true or false");
      ev.down = e["down"].get<bool>();
    }
    if (e.contains("x") != e.contains("y")) Fail(file, at, "give both x and y, or neither");
    if (e.contains("x")) ev.position = Vec2{Coordinate(e["x"], file, at + "/x"), Coordinate(e["y"], file, at + "/y")};
    if (!ev.down && !ev.position) Fail(file, at, "an event needs \"down\" or a position");
    r.events.push_back(ev);
  }
  return r;
}

std::string WriteInputRecording(const InputRecording& r) {
  // One event per line keeps recordings readable and diffable.
  std::string out = "{\"screen\": [" + std::to_string(r.screenWidth) + ", " + std::to_string(r.screenHeight) +
                    "], \"seed\": " + std::to_string(r.seed) + ",\n \"events\": [";
  for (std::size_t i = 0; i < r.events.size(); ++i) {
    const PointerEvent& e = r.events[i];
    Json j;
    j["frame"] = e.frame;
    if (e.down) j["down"] = *e.down;
    if (e.position) {
      j["x"] = e.position->x;
      j["y"] = e.position->y;
    }
    // The comma goes before each event but the first, so an empty list still gives valid JSON.
    out += (i == 0 ? "\n  " : ",\n  ") + JsonText(j);
  }
  out += "\n ]}\n";
  return out;
}

// Catches up on skipped frames: after frame 3, a call for 6 applies the events of 4, 5 and 6 in
// order.
void RecordingPlayer::Apply(std::uint64_t frame, Pointer& pointer) {
  const auto& events = recording_->events;
  while (next_ < events.size() && events[next_].frame <= frame) {
    const PointerEvent& e = events[next_++];
    const Vec2 at = e.position.value_or(pointer.pendingPosition());
    if (e.down && *e.down) pointer.Press(at);
    else if (e.down && !*e.down) {
      // Moved before the release, so that the pointer goes up at the event's place.
      if (e.position) pointer.MoveTo(at);
      pointer.Release();
    } else {
      pointer.MoveTo(at);
    }
  }
}

// Holding at (540, 400) from frame 10 stores one press; (540, 900) at 11 stores a move without
// `down`; lifting at 12 stores a release without a position. Movement while up is not stored.
void RecordingRecorder::Capture(std::uint64_t frame, bool down, Vec2 position) {
  if (!any_ && !down) return;  // the pointer starts up anyway
  if (any_ && down == down_ && (position == position_ || !down)) return;
  PointerEvent e;
  e.frame = frame;
  if (!any_ || down != down_) e.down = down;
  // A press carries its position even when unchanged, as moves made while up went unrecorded.
  if (down && (!any_ || position != position_ || down != down_)) e.position = position;
  if (!e.down && !e.position) return;
  recording_.events.push_back(e);
  any_ = true;
  down_ = down;
  if (e.position) position_ = position;
}

}  // namespace snake::engine
