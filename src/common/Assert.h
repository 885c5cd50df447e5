#pragma once
// Programmer errors: a broken promise inside the code, never bad data from outside (that is a
// reported error with a place and a graceful result).
//
// Most promises have a way out that harms nothing, the early return a call makes when asked for
// what cannot be done; the check names it:
//
//   SNAKE_ASSERT_OR(!parent || !parent->IsChildOf(*this), "a transform cannot become its own ancestor", return);
//
// With checks on (SNAKE_ASSERTS: the debug, test and sanitizer builds turn it on) a broken one
// stops the program with the message, the condition and the place, so the caller is found at
// once; a release build takes the way out (a return statement, or a value to go on with) and
// plays on.
//
// A promise the code cannot go on without, where no way out exists (a reference to hand back),
// stops the program in every build:
//
//   SNAKE_ASSERT(system, "the scene was made without this kind of system");

#ifndef SNAKE_ASSERTS
#define SNAKE_ASSERTS 0
#endif

#define SNAKE_ASSERT(condition, message)                                                 \
  do {                                                                                   \
    if (!(condition)) ::snake::AssertionFailed(#condition, message, __FILE__, __LINE__); \
  } while (false)

#if SNAKE_ASSERTS
#define SNAKE_ASSERT_OR(condition, message, wayOut)                      \
  do {                                                                   \
    if (!(condition)) {                                                  \
      ::snake::PromiseBroken({#condition, message, __FILE__, __LINE__}); \
      wayOut;                                                            \
    }                                                                    \
  } while (false)
#else
#define SNAKE_ASSERT_OR(condition, message, wayOut) \
  do {                                              \
    if (!(condition)) {                             \
      wayOut;                                       \
    }                                               \
  } while (false)
#endif

namespace snake {

// Whether this build checks the promises that have a way out (per file: the release form of the
// macro is tested beside the checked one).
constexpr bool kAssertsOn = SNAKE_ASSERTS != 0;

struct BrokenPromise {
  const char* condition;
  const char* message;
  const char* file;
  int line;
};

[[noreturn]] void AssertionFailed(const char* condition, const char* message, const char* file, int line);

// A checked promise with a way out was broken: stops the program, unless a handler is set.
void PromiseBroken(const BrokenPromise& promise);

// Only for tests that show the way out a release build takes: while a handler is set, a broken
// promise calls it and then takes its way out instead of stopping. Hands back the previous one;
// nullptr is the default, stopping.
using BrokenPromiseHandler = void (*)(const BrokenPromise& promise, void* context);
struct BrokenPromiseHook {
  BrokenPromiseHandler handler = nullptr;
  void* context = nullptr;
};
BrokenPromiseHook SetBrokenPromiseHook(BrokenPromiseHook hook);

}  // namespace snake
