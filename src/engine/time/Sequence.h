#pragma once
// Resumable sequences as C++20 coroutines. A component starts one with StartSequence(...); it runs
// at once up to its first wait, then resumes between frames (frame step 4):
//
//   Sequence GameManager::LevelTransition() {
//     ...                                  // runs inside StartSequence
//     co_await WaitSeconds{0.5f};          // first frame at least 0.5 s of game time later
//     co_await WaitUntil{[this] { return done; }};  // checked once per frame
//   }
//
// A wait never ends in the frame in which it began. A sequence dies with its owner.

#include <cstdint>
#include <exception>
#include <functional>

#include "engine/time/Coroutine.h"

namespace snake::engine {

class Sequence {
 public:
  struct promise_type {
    Sequence get_return_object() { return Sequence(Handle::from_promise(*this)); }
    coro::suspend_always initial_suspend() noexcept { return {}; }
    coro::suspend_always final_suspend() noexcept { return {}; }
    void return_void() noexcept {}
    void unhandled_exception() noexcept { exception = std::current_exception(); }

    // The wait the sequence is suspended on. The awaiter says what it waits for; whoever resumed
    // the sequence stamps the wait with its clock when it comes back suspended (StampWait).
    bool waitsForTime = false;
    float waitSeconds = 0.0f;
    bool waitUnstamped = false;
    double resumeAt = 0.0;        // game time, seconds
    std::function<bool()> until;  // when set, the condition to wait for
    std::uint64_t waitBeganInFrame = 0;

    // A wait just begun, at game time `now` in frame `frame`.
    void StampWait(double now, std::uint64_t frame) {
      if (!waitUnstamped) return;
      waitUnstamped = false;
      waitBeganInFrame = frame;
      if (waitsForTime) resumeAt = now + static_cast<double>(waitSeconds);
    }
    std::exception_ptr exception;
  };
  using Handle = coro::coroutine_handle<promise_type>;

  Sequence(Sequence&& other) noexcept : handle_(other.handle_) { other.handle_ = {}; }
  Sequence& operator=(Sequence&& other) noexcept;
  Sequence(const Sequence&) = delete;
  Sequence& operator=(const Sequence&) = delete;
  ~Sequence();

  // Hands the coroutine over to its runner.
  Handle Release() noexcept;

 private:
  explicit Sequence(Handle h) : handle_(h) {}
  Handle handle_;
};

struct WaitSeconds {
  float seconds = 0.0f;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Sequence::Handle h) const;
  void await_resume() const noexcept {}
};

struct WaitUntil {
  std::function<bool()> predicate;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Sequence::Handle h);
  void await_resume() const noexcept {}
};

}  // namespace snake::engine
