#pragma once
// Programmer errors: a broken promise inside the code, never bad data from outside (that is a
// reported error with a place and a graceful result). The check stays in every build; when it
// fails, the message, the condition and the place go to stderr and the program stops.
//
//   SNAKE_ASSERT(building_ > 0, "EndBuild without BeginBuild");

#define SNAKE_ASSERT(condition, message)                                       \
  do {                                                                         \
    if (!(condition)) ::snake::AssertionFailed(#condition, message, __FILE__, __LINE__); \
  } while (false)

namespace snake {

[[noreturn]] void AssertionFailed(const char* condition, const char* message, const char* file, int line);

}  // namespace snake
