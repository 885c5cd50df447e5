/*
 * Turns the program's arguments into an Options value, or into a one-line reason for refusing
 * them. One pass over argv handles each option: a flag sets its field, and an option with a value
 * takes the next word, checks it and only then stores numbers. The first bad argument ends the
 * parse. Rules that tie options to each other are checked after the pass, so options may come in
 * any order. The usage text is kept apart from the parser, and nothing links the two but careful
 * editing.
 */
#include "app/CommandLine.h"

#include <charconv>
#include <limits>

#include "engine/io/PrintableText.h"
#include "engine/services/InputRecording.h"
#include "engine/services/Pointer.h"

namespace snake::app {
namespace {
// Accepts a number only when the whole text is one: from_chars skips no leading spaces, takes no
// plus sign, and stops at the first character that does not fit, so "12x" leaves its end short of
// the text's and fails. Empty text and values too large for T fail through ec. For an unsigned T a
// minus sign fails too, rather than wrapping round. `out` is written only on success, and both
// bounds are inclusive.
template <class T>
bool ParseNumber(const std::string& text, T& out, T lo, T hi) {
  T value{};
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (ec != std::errc{} || end != text.data() + text.size() || value < lo || value > hi) return false;
  out = value;
  return true;
}
}  // namespace

// The limits and defaults in this text are written out by hand, so a change to a bound in the
// parser or in the constants it uses has to be repeated here. The frame limit is 60 x 86400 =
// 5184000.
const char* UsageText() {
  return R"(usage: snake-ascent [options]

Plays Snake Ascent in a window (the mouse is the finger; Esc pauses; closing the window quits).

  --headless          no window and no audio device; runs at a fixed 1/60 s per frame
  --scene FILE        play this scene file instead of content/scenes/game.json
  --frames N          stop after N frames (at most 5184000, a day at 60 frames a second)
  --screen WxH        screen size in pixels (headless default 1080x1920), at most 8192 a side
                      and 40 megapixels, and no larger than the GL can draw
  --safe-area T,R,B,L the screen's edges a notch or a bar may hide, in pixels from the top,
                      right, bottom and left; the buttons and the bar keep clear of them
                      (default none, or the platform's; a tall phone screen keeps some clear)
  --replay FILE       feed the pointer from an input recording
  --record FILE       write the pointer input of this run as a recording
  --data-dir DIR      where progress and analytics are kept
                      (default $XDG_DATA_HOME/snake-ascent or ~/.local/share/snake-ascent); one run
                      at a time saves there: another run on the same folder plays without saving
  --content DIR       a content folder laid over the game's own (found beside the program or in
                      the source tree): its files win, the rest come from the game's
  --seed N            seed of the random source (default 1)
  --watch PATH        report this object's state in --stats (repeatable), e.g. Snake/HeadAnchor
  --autoplay          a built-in player steers, through the pointer only
  --levels N          with --autoplay: stop once N levels are completed
  --screenshot FILE   render offscreen and write a PNG at frame --at
  --at FRAME          the frame of --screenshot (default 1; at most 5184000)
  --every K           with --screenshot and --frames: a picture every K frames from --at on, each
                      named after its frame (shot.png: shot-000120.png, shot-000124.png, ...)
  --stats             print a JSON summary of the run on stdout when it ends
  --gl API            draw with "core" (desktop OpenGL 3.3) or "es3" (OpenGL ES 3.0); by default
                      desktop GL, else ES 3.0 when no desktop context can be made
  --help              this text

SIGINT or SIGTERM ends a run as its own end does, with --record and --stats written.

Exit status: 0 when the run ends normally, 2 for a bad argument or a refused scene or recording
file (one line on stderr says which and why), 1 when the program cannot run here or an output
(--record, --screenshot, --stats) cannot be written, 128 + the signal's number (130 for SIGINT,
143 for SIGTERM) when a signal ended the run.
)";
}

// A repeated option overwrites its earlier value, except --watch, which adds to a list. --help
// only sets a flag: a bad argument after it is still refused.
snake::Result<Options> ParseCommandLine(int argc, char** argv) {
  Options o;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    // Moves the loop's own `i` on, so the value is not read again as an option. The next word is
    // taken whatever it looks like: "--scene --stats" names a scene file "--stats" and leaves
    // stats off.
    auto value = [&](std::string& out) -> snake::Result<void> {
      if (i + 1 >= argc) return snake::Error::Because(arg + " needs a value");
      out = argv[++i];
      // An empty path would quietly mean "the default", or the current folder.
      if (out.empty() && arg != "--watch") return snake::Error::Because(arg + " needs a value, not an empty one");
      return {};
    };
    std::string v;
    if (arg == "--headless") o.headless = true;
    else if (arg == "--stats") o.stats = true;
    else if (arg == "--help" || arg == "-h") o.help = true;
    else if (arg == "--autoplay") o.autoplay = true;
    else if (arg == "--scene") {
      if (auto given = value(o.scene); !given) return given.error();
    } else if (arg == "--replay") {
      if (auto given = value(o.replay); !given) return given.error();
    } else if (arg == "--record") {
      if (auto given = value(o.record); !given) return given.error();
    } else if (arg == "--data-dir") {
      if (auto given = value(o.dataDir); !given) return given.error();
    } else if (arg == "--content") {
      if (auto given = value(o.content); !given) return given.error();
    } else if (arg == "--screenshot") {
      if (auto given = value(o.screenshot); !given) return given.error();
    } else if (arg == "--gl") {
      if (auto given = value(o.gl); !given) return given.error();
      // Any other spelling stops here, which lets later code compare against these two strings and
      // treat the rest as no choice made.
      if (o.gl != "core" && o.gl != "es3") {
        return snake::Error::Because("--gl takes core or es3, not \"" + o.gl + "\"");
      }
    } else if (arg == "--watch") {
      if (auto given = value(v); !given) return given.error();
      o.watch.push_back(v);
    } else if (arg == "--frames" || arg == "--at") {
      if (auto given = value(v); !given) return given.error();
      std::uint64_t n = 0;
      // Zero passes for both options. Since the fields are optionals, a given 0 still differs from
      // an option that was left out.
      if (!ParseNumber<std::uint64_t>(v, n, 0, engine::kLongestRunFrames)) {
        return snake::Error::Because(arg + " takes a frame count up to " + std::to_string(engine::kLongestRunFrames) +
                                     " (a day at 60 frames a second), not \"" + v + "\"");
      }
      (arg == "--frames" ? o.frames : o.screenshotAt) = n;
    } else if (arg == "--every") {
      if (auto given = value(v); !given) return given.error();
      std::uint64_t n = 0;
      // Starts at 1, so an interval of zero frames never gets into the options.
      if (!ParseNumber<std::uint64_t>(v, n, 1, 1ull << 40)) {
        return snake::Error::Because("--every takes a number of frames from 1, not \"" + v + "\"");
      }
      o.screenshotEvery = n;
    } else if (arg == "--levels") {
      if (auto given = value(v); !given) return given.error();
      int n = 0;
      if (!ParseNumber<int>(v, n, 1, 1000000)) {
        return snake::Error::Because("--levels takes a number of levels from 1, not \"" + v + "\"");
      }
      o.levels = n;
    } else if (arg == "--seed") {
      if (auto given = value(v); !given) return given.error();
      std::uint32_t n = 0;
      // The whole range of the type is allowed; 4294967296 already fails inside from_chars because
      // it does not fit.
      if (!ParseNumber<std::uint32_t>(v, n, 0, std::numeric_limits<std::uint32_t>::max())) {
        return snake::Error::Because("--seed takes a number from 0 to 4294967295, not \"" + v + "\"");
      }
      o.seed = n;
    } else if (arg == "--screen") {
      if (auto given = value(v); !given) return given.error();
      const auto x = v.find('x');
      int w = 0;
      int h = 0;
      // The order of the tests matters: a missing 'x' must be caught before the substr calls use
      // its position, and Allowed sees w and h only once both have been parsed. The split is at
      // the first 'x', so "1080x1920" gives 1080 and 1920, while "1x2x3" leaves "2x3" for the
      // height and is refused.
      if (x == std::string::npos || !ParseNumber<int>(v.substr(0, x), w, 1, engine::Screen::kMaxSide) ||
          !ParseNumber<int>(v.substr(x + 1), h, 1, engine::Screen::kMaxSide) || !engine::Screen::Allowed(w, h)) {
        return snake::Error::Because(
            "--screen takes WIDTHxHEIGHT in pixels, like 1080x1920, at most 8192 a side and 40 megapixels, not \"" + v +
            "\"");
      }
      o.screenWidth = w;
      o.screenHeight = h;
    } else if (arg == "--safe-area") {
      if (auto given = value(v); !given) return given.error();
      int side[4] = {};
      std::size_t start = 0;
      bool ok = true;
      for (int k = 0; k < 4 && ok; ++k) {
        // The first three fields end at a comma and the fourth runs to the end of the text, so a
        // fifth number leaves a comma inside the last field and fails. For "141,0,102,0" the
        // fields start at 0, 4, 6 and 10.
        const std::size_t comma = k < 3 ? v.find(',', start) : v.size();
        ok = comma != std::string::npos &&
             ParseNumber<int>(v.substr(start, comma - start), side[k], 0, engine::Screen::kMaxSide);
        // With no comma found this wraps to 0, but `ok` is then false and the loop ends before
        // `start` is used again.
        start = comma + 1;
      }
      if (!ok) {
        return snake::Error::Because(
            "--safe-area takes TOP,RIGHT,BOTTOM,LEFT in pixels from 0 to 8192, like 141,0,102,0, not \"" +
            engine::PrintableText(v) + "\"");
      }
      o.safeArea = engine::Insets{side[0], side[1], side[2], side[3]};
    } else {
      return snake::Error::Because("unknown option \"" + engine::PrintableText(arg) + "\" (see --help)");
    }
  }
  // Tests whether --at was given, not its value, so "--at 0" needs --screenshot as well.
  if (o.screenshotAt && o.screenshot.empty()) {
    return snake::Error::Because("--at goes with --screenshot FILE");
  }
  if (o.screenshotEvery && (o.screenshot.empty() || !o.frames)) {
    return snake::Error::Because("--every goes with --screenshot FILE and --frames N");
  }
  // --headless together with --screenshot is let through, because a screenshot still renders with
  // GL.
  if (!o.gl.empty() && o.headless && o.screenshot.empty()) {
    return snake::Error::Because("--gl has nothing to draw with --headless (no GL)");
  }
  if (o.levels && !o.autoplay) {
    return snake::Error::Because("--levels goes with --autoplay");
  }
  if (!o.replay.empty() && o.autoplay) {
    return snake::Error::Because("--replay and --autoplay both want the pointer; choose one");
  }
  return o;
}

}  // namespace snake::app
