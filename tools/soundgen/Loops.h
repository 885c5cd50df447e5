#pragma once
// The two sounds the game repeats for as long as something lasts: the warning while the snake
// shakes, and the music. Each buffer is exactly one period, so playing it over and over is seamless.

#include "Synth.h"

namespace snake::soundgen {

// Seconds of one warning period: the pitch climbs an octave in it, and keeps on climbing in the next.
constexpr double kWarningPeriod = 1.5;
// Seconds of the music loop: four bars of four beats at 100 beats a minute.
constexpr double kMusicPeriod = 9.6;

Buffer ShapeWarning();
Buffer ShapeMusic();

}  // namespace snake::soundgen
