#pragma once
// The ground the route search runs over, kept for as long as the level stands as it is: points
// around the platforms (the corners of the boxes grown by the head's radius, points up their
// sides, along their tops) and the portal, and the straight flights between them with what the
// chain has below it along each. A point's flights are measured the first time the search leaves
// from it and kept from then on; the flights from the head are measured anew for every plan.
//
// Which checkpoints are armed changes while a level is played. A flight keeps where it crosses
// each checkpoint and whether the head has ground there, so arming and disarming them needs no
// new measuring.

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "autoplay/Course.h"
#include "autoplay/Limits.h"
#include "common/Vec.h"

namespace snake::autoplay {

class Graph {
 public:
  struct Node {
    Vec2 p;
    int top = -1;  // the box whose top it stands above, or -1
    bool goal = false;
  };
  // A straight flight that keeps clear of every box.
  struct Edge {
    int to = -1;
    float length = 0.0f;
    bool supported = false;           // any sample with ground
    float lead = 0.0f;                // unsupported path from the start to the first supported sample
    float gap = 0.0f;                 // longest unsupported stretch between supported samples
    float trail = 0.0f;               // unsupported path from the last supported sample to the end
    std::uint32_t firstCrossing = 0;  // its checkpoint crossings in its row, in the order it meets them
    std::uint32_t crossingCount = 0;
    // Worked out once, for the search that looks at the flight again and again:
    float unloaded = 0.0f;  // path flown without ground: lead and trail, or all of it
    float topRun = 0.0f;    // RunOnTop(from, to, -1)
    // Per end of the top `to` stands on (TopEnds): RunOnTop(from, to, end), 0 for none or for
    // `to` itself, and the flight from `from` to that end in this row, or -1.
    float turnRun[2] = {0.0f, 0.0f};
    int turnOut[2] = {-1, -1};
    bool turnsOut = false;               // a turnOut of either end
    mutable int turnBack[2] = {-2, -2};  // BackFromTurn's answer in the end's row: -2 not yet asked, -1 none
  };

  Graph(Course course, Rules rules, const Limits& limits);

  // Fails once the level is beyond what the graph takes on, saying what puts it beyond ("with 2600
  // route points (at most 2048)"). A refused graph has no points and measures nothing.
  const snake::Result<void>& usable() const { return usable_; }
  const Course& course() const { return course_; }
  const Rules& rules() const { return rules_; }
  // Nodes [0, FixedCount()) stay put; the one at Start() is the head, set by SetStart.
  int FixedCount() const { return fixedNodes_; }
  int Start() const { return fixedNodes_; }
  int NodeCount() const { return fixedNodes_ + 1; }
  const Node& node(int i) const { return nodes_[static_cast<std::size_t>(i)]; }
  // Per box: its first and last point along the top (-1 without any).
  std::pair<int, int> TopEnds(int box) const { return topEnds_[static_cast<std::size_t>(box)]; }

  // The checkpoints now armed; the course's own list becomes this one.
  void SetGates(const std::vector<Box>& gates);
  // Puts the head at p (standing above the top of box `top`, or -1) and measures its flights.
  void SetStart(Vec2 p, int top);

  // The clear flights from `from`, by destination in increasing order; fixed nodes only, never to
  // the start. Whether one passes an armed checkpoint where the head would fall is Open's answer.
  std::span<const Edge> EdgesFrom(int from);
  // The clear flight from `from` to `to`, or nullptr.
  const Edge* EdgeBetween(int from, int to);
  // The clear flight from end j (`turn`) of the top that e's destination stands on back to that
  // destination, or nullptr: EdgeBetween(turn, e.to), looked up once.
  const Edge* BackFromTurn(const Edge& e, int j, int turn);
  // Path run along the top that `to` stands on, flying there from `from` (by way of `via`, an end
  // of that top, unless -1); 0 unless both stand above the same top.
  float RunOnTop(int from, int to, int via) const;
  // Does the flight from `from` pass the armed checkpoints: where it first enters one, the head
  // has ground?
  bool Open(int from, const Edge& e) const {
    if (e.crossingCount == 0) return true;
    const Row& row = rows_[static_cast<std::size_t>(from)];
    for (std::uint32_t i = 0; i < e.crossingCount; ++i) {
      const Crossing& c = row.crossings[e.firstCrossing + i];
      if (armed_[static_cast<std::size_t>(c.gate)]) return c.grounded;
    }
    return true;
  }

  // Letting go at `from`, the node the snake lands on and the height it falls, or -1.
  int DropLanding(int from, float& height) const {
    height = dropHeights_[static_cast<std::size_t>(from)];
    return dropLandings_[static_cast<std::size_t>(from)];
  }

 private:
  struct Crossing {
    int gate = -1;          // into gates_
    bool grounded = false;  // the head has ground of its own where it enters the gate
  };
  struct Row {
    bool measured = false;
    std::vector<Edge> edges;
    std::vector<Crossing> crossings;
  };

  snake::Result<void> CheckSize() const;
  void AddPoints();
  bool AddNode(Vec2 p, int top, bool goal = false);
  void MeasureRow(int from, Row& row);
  // The search's shortcuts of each flight of a row just measured.
  void NoteRuns(int from, Row& row) const;
  // The flight from a to b, if it keeps clear of the boxes.
  bool Measure(Vec2 a, Vec2 b, bool fromStart, Edge& e, std::vector<Crossing>& crossings);
  int FindDropLanding(int from, float& height) const;
  // Forgets every measured flight (their crossings refer to the gates known so far).
  void Forget();

  Limits limits_;
  snake::Result<void> usable_;
  Course course_;
  Rules rules_;
  float probe_ = 0.0f;  // the probe length a route relies on
  std::vector<Node> nodes_;
  std::vector<std::pair<int, int>> topEnds_;
  std::vector<int> dropLandings_;
  std::vector<float> dropHeights_;
  int fixedNodes_ = 0;

  std::size_t tests_ = 0;                          // flights measured against a box or checkpoint, on this level
  std::size_t kept_ = 0;                           // flights and crossings in rows_
  std::vector<Row> rows_;                          // per node; the start's is measured by every SetStart
  std::vector<Box> gates_;                         // every checkpoint seen on this level, armed or not
  std::vector<char> armed_;                        // per gates_
  Course near_;                                    // scratch for MeasureRow: the boxes near the row's point
  std::vector<Edge> edgeScratch_;                  // scratch for MeasureRow
  std::vector<char> samples_;                      // scratch for Measure
  std::vector<std::pair<float, Crossing>> found_;  // scratch for Measure
};

}  // namespace snake::autoplay
