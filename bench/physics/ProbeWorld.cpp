/*
 * Turns a world into JSON text and back, and holds the small rules that the benches must agree on:
 * where each chain member sits, how big it is, and how a list of chain lengths is read. WriteWorld
 * and ReadWorld share one set of key names, so a field added to one has to be added to the other.
 * ReadWorldFile loads the text, hands it to ReadWorld and puts the path in front of any error.
 * Reading is strict: a missing key raises an error instead of leaving the struct's default in
 * place.
 */
#include "ProbeWorld.h"

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include <nlohmann/json.hpp>

using namespace snake;

namespace snake::probe {
namespace {
using Json = nlohmann::json;

template <std::size_t N>
std::array<float, N> Floats(const Json& v, const char* what) {
  // The length is checked before the loop, so a short array cannot be indexed past its end and a
  // long one is not silently cut.
  if (!v.is_array() || v.size() != N)
    throw std::runtime_error(std::string(what) + ": expected " + std::to_string(N) + " numbers");
  std::array<float, N> out{};
  for (std::size_t i = 0; i < N; ++i) out[i] = v[i].get<float>();
  return out;
}
}  // namespace

const char* ModeName(Mode mode) {
  return mode == Mode::Grounded ? "grounded" : "airborne";
}

std::array<float, 3> MemberOffset(const World& world, int member) {
  // Needs rowLength of at least 1, since it divides by it. With rowLength 20, spacing 0.5 and
  // rowHeight 0.9, member 45 is in row 2, column 5, at (2.5, 1.8, 0).
  const int row = member / world.rowLength;
  const int column = member % world.rowLength;
  return {world.spacing * static_cast<float>(column), world.rowHeight * static_cast<float>(row), 0.0f};
}

float MemberRadius(const World& world, int member) {
  // Member 0 is the head, the one at the body's own origin.
  return member == 0 ? world.headRadius : world.memberRadius;
}

std::string WriteWorld(const World& w) {
  Json colliders = Json::array();
  for (const StaticCollider& c : w.colliders) {
    colliders.push_back({{"sphere", c.sphere},
                         {"position", c.position},
                         {"rotation", c.rotation},
                         {"halfExtents", c.halfExtents},
                         {"radius", c.radius},
                         {"layer", c.layer},
                         {"trigger", c.trigger}});
  }
  const Json out = {{"name", w.name},
                    {"colliders", colliders},
                    {"collides", w.collides},
                    {"grounded", w.grounded},
                    {"airborne", w.airborne},
                    {"spacing", w.spacing},
                    {"rowLength", w.rowLength},
                    {"rowHeight", w.rowHeight},
                    {"headRadius", w.headRadius},
                    {"memberRadius", w.memberRadius},
                    {"snakeLayer", w.snakeLayer},
                    {"mass", w.mass},
                    {"angularDrag", w.angularDrag},
                    {"constraints", w.constraints},
                    {"childTreeFrom", w.childTreeFrom},
                    {"probeDirections", w.probeDirections},
                    {"probeLength", w.probeLength},
                    {"probeMask", w.probeMask}};
  // Floats are held as doubles and dumped with enough digits to read back as the same float.
  return out.dump(1) + "\n";
}

World ReadWorld(const std::string& text) {
  try {
    const Json in = Json::parse(text);
    World w;
    w.name = in.at("name").get<std::string>();
    for (const Json& c : in.at("colliders")) {
      StaticCollider s;
      s.sphere = c.at("sphere").get<bool>();
      s.position = Floats<3>(c.at("position"), "position");
      s.rotation = Floats<4>(c.at("rotation"), "rotation");
      s.halfExtents = Floats<3>(c.at("halfExtents"), "halfExtents");
      s.radius = c.at("radius").get<float>();
      s.layer = c.at("layer").get<int>();
      s.trigger = c.at("trigger").get<bool>();
      // A layer picks one of the 32 entries in collides, so it must be a valid index.
      if (s.layer < 0 || s.layer >= 32) throw std::runtime_error("a layer outside 0 to 31");
      w.colliders.push_back(s);
    }
    const Json& collides = in.at("collides");
    if (!collides.is_array() || collides.size() != 32) throw std::runtime_error("collides: expected 32 masks");
    for (std::size_t i = 0; i < 32; ++i) w.collides[i] = collides[i].get<std::uint32_t>();
    w.grounded = Floats<3>(in.at("grounded"), "grounded");
    w.airborne = Floats<3>(in.at("airborne"), "airborne");
    w.spacing = in.at("spacing").get<float>();
    w.rowLength = in.at("rowLength").get<int>();
    w.rowHeight = in.at("rowHeight").get<float>();
    w.headRadius = in.at("headRadius").get<float>();
    w.memberRadius = in.at("memberRadius").get<float>();
    w.snakeLayer = in.at("snakeLayer").get<int>();
    w.mass = in.at("mass").get<float>();
    w.angularDrag = in.at("angularDrag").get<float>();
    w.constraints = in.at("constraints").get<int>();
    w.childTreeFrom = in.at("childTreeFrom").get<int>();
    for (const Json& d : in.at("probeDirections")) w.probeDirections.push_back(Floats<3>(d, "probe direction"));
    w.probeLength = in.at("probeLength").get<float>();
    w.probeMask = in.at("probeMask").get<std::uint32_t>();
    // Keeps MemberOffset from dividing by zero.
    if (w.rowLength < 1 || w.snakeLayer < 0 || w.snakeLayer >= 32) throw std::runtime_error("a bad snake layout");
    return w;
  } catch (const nlohmann::json::exception& e) {
    // Library errors become std::runtime_error, the one type callers are promised; the checks
    // above already throw it and pass this handler by.
    throw std::runtime_error(e.what());
  }
}

bool ParseCounts(const std::string& text, std::vector<int>& counts) {
  std::vector<int> parsed;
  std::istringstream in(text);
  std::string item;
  while (std::getline(in, item, ',')) {
    char* end = nullptr;
    const long n = std::strtol(item.c_str(), &end, 10);
    // "14x" fails because parsing stops at the x, and "1,,14" because of its empty item. A number
    // too big for long is clamped by strtol, so the upper limit still refuses it.
    if (item.empty() || *end != '\0' || n < 1 || n > 10000) return false;
    parsed.push_back(static_cast<int>(n));
  }
  if (parsed.empty()) return false;
  // Assigned only once the whole list has passed, so on failure the caller keeps its earlier
  // counts.
  counts = parsed;
  return true;
}

World ReadWorldFile(const std::string& path) {
  std::ifstream in(path);
  if (!in) throw std::runtime_error(path + ": cannot be read");
  std::ostringstream text;
  text << in.rdbuf();
  try {
    return ReadWorld(text.str());
  } catch (const std::runtime_error& e) {
    throw std::runtime_error(path + ": " + e.what());
  }
}

}  // namespace snake::probe
