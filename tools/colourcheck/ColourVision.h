#pragma once
// How a picture looks to a viewer without red or without green cones: the full-severity
// protanopia and deuteranopia matrices of Machado, Oliveira and Fernandes (2009), applied to
// linear RGB. Used to check that what the game shows with colour still reads without it.

#include <array>
#include <cstdint>

namespace snake::colourcheck {

enum class Vision { Normal, Protanopia, Deuteranopia };

struct Rgb {
  float r, g, b;  // sRGB-encoded, 0..1
};

// The colour as the viewer sees it, sRGB-encoded and clamped to 0..1.
Rgb Simulate(Rgb colour, Vision vision);
// Relative luminance (0 black, 1 white) of an sRGB-encoded colour.
float Luminance(Rgb colour);

const char* Name(Vision vision);

}  // namespace snake::colourcheck
