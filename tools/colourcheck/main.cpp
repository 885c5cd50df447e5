// colourcheck: are two or more screenshots still told apart without red or green cones?
//
//   colourcheck --region X,Y,W,H [--out DIR] a.png b.png [c.png ...]
//
// The region is in pixels from the picture's top-left corner. For normal vision, protanopia and
// deuteranopia it prints, for every pair of pictures, the share of the region's pixels whose
// simulated luminance differs by at least 0.1 (a step the eye reads without colour), and with
// --out writes each picture's region as each viewer sees it. Exit status 0 when every pair
// differs in at least a tenth of the region for every viewer, 1 when not, 2 for a bad argument.

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "ColourVision.h"
#include "engine/graphics/Bitmap.h"

using namespace snake;

namespace {
using colourcheck::Rgb;
using colourcheck::Vision;

constexpr float kLuminanceStep = 0.1f;
constexpr double kDistinctShare = 0.1;

struct Region {
  int x = 0, y = 0, w = 0, h = 0;
};

bool ParseRegion(const std::string& text, Region& r) {
  return std::sscanf(text.c_str(), "%d,%d,%d,%d", &r.x, &r.y, &r.w, &r.h) == 4 && r.w > 0 && r.h > 0 && r.x >= 0 &&
         r.y >= 0;
}

Rgb At(const engine::Bitmap& b, int x, int yFromTop) {
  const Rgba8 p = b.At(x, b.height - 1 - yFromTop);
  return {p.r / 255.0f, p.g / 255.0f, p.b / 255.0f};
}

int Usage(const char* why) {
  std::fprintf(stderr, "colourcheck: %s\nusage: colourcheck --region X,Y,W,H [--out DIR] a.png b.png [...]\n", why);
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  Region region;
  bool haveRegion = false;
  std::string out;
  std::vector<std::string> files;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--region" && i + 1 < argc) {
      if (!ParseRegion(argv[++i], region)) return Usage("the region is X,Y,W,H in pixels");
      haveRegion = true;
    } else if (arg == "--out" && i + 1 < argc) {
      out = argv[++i];
    } else if (!arg.empty() && arg[0] != '-') {
      files.push_back(arg);
    } else {
      return Usage(("unknown argument " + arg).c_str());
    }
  }
  if (!haveRegion || files.size() < 2) return Usage("a region and two pictures at least");

  std::vector<std::shared_ptr<engine::Bitmap>> pictures;
  for (const std::string& f : files) {
    auto loaded = engine::LoadPng(f);
    if (!loaded) return Usage((f + ": " + loaded.error().reason).c_str());
    std::shared_ptr<engine::Bitmap> b = std::move(loaded).value();
    if (b->coverageOnly() || region.x + region.w > b->width || region.y + region.h > b->height)
      return Usage((f + ": the region is not inside the picture").c_str());
    pictures.push_back(b);
  }

  bool allDistinct = true;
  for (Vision vision : {Vision::Normal, Vision::Protanopia, Vision::Deuteranopia}) {
    std::vector<std::vector<float>> luminance(pictures.size());
    for (std::size_t p = 0; p < pictures.size(); ++p) {
      engine::Bitmap seen;
      seen.width = region.w;
      seen.height = region.h;
      seen.pixels.resize(static_cast<std::size_t>(region.w) * static_cast<std::size_t>(region.h));
      for (int y = 0; y < region.h; ++y) {
        for (int x = 0; x < region.w; ++x) {
          const Rgb c = colourcheck::Simulate(At(*pictures[p], region.x + x, region.y + y), vision);
          luminance[p].push_back(colourcheck::Luminance(c));
          seen.pixels[static_cast<std::size_t>(region.h - 1 - y) * static_cast<std::size_t>(region.w) +
                      static_cast<std::size_t>(x)] = ColorF{c.r, c.g, c.b, 1.0f}.ToRgba8();
        }
      }
      if (!out.empty()) {
        const std::string name = out + "/" + colourcheck::Name(vision) + "-" + std::to_string(p) + ".png";
        const snake::Result<void> written = engine::WritePng(seen, name);
        if (!written) return Usage((name + ": " + written.error().reason).c_str());
      }
    }
    for (std::size_t a = 0; a < pictures.size(); ++a) {
      for (std::size_t b = a + 1; b < pictures.size(); ++b) {
        std::size_t differing = 0;
        for (std::size_t i = 0; i < luminance[a].size(); ++i)
          if (std::fabs(luminance[a][i] - luminance[b][i]) >= kLuminanceStep) ++differing;
        const double share = static_cast<double>(differing) / static_cast<double>(luminance[a].size());
        const bool distinct = share >= kDistinctShare;
        allDistinct = allDistinct && distinct;
        std::printf("%-13s %s vs %s: %5.1f %% of the region differs%s\n", colourcheck::Name(vision), files[a].c_str(),
                    files[b].c_str(), 100.0 * share, distinct ? "" : "  (NOT DISTINCT)");
      }
    }
  }
  return allDistinct ? 0 : 1;
}
