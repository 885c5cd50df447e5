#pragma once
// What a call that can fail returns: its value, or an Error saying where and why. A failure here
// is an expected outcome the caller handles (a file missing, a full disk, a bad argument); a bad
// authored file still raises its own exception, and a broken promise is SNAKE_ASSERT.
//
//   snake::Result<std::string> text = ReadBoundedFile(path, kMaxDataFileBytes);
//   if (!text) return snake::Error::At(path.string(), text.error().reason);
//
// The error type may be a richer one (with a kind the caller branches on) as long as it carries
// a place and a reason.

#include <string>
#include <utility>
#include <variant>

#include "common/Assert.h"

namespace snake {

struct Error {
  std::string place;   // a file, a field's path, an argument; empty when the caller knows it
  std::string reason;  // in words, as the user reads it ("file is larger than 8 MiB")

  static Error Because(std::string reason) { return Error{{}, std::move(reason)}; }
  static Error At(std::string place, std::string reason) { return Error{std::move(place), std::move(reason)}; }

  // "place: reason", or the reason alone when there is no place.
  std::string Message() const { return place.empty() ? reason : place + ": " + reason; }
};

template <class T, class E = Error>
class [[nodiscard]] Result {
 public:
  Result(T value) : state_(std::in_place_index<0>, std::move(value)) {}
  Result(E error) : state_(std::in_place_index<1>, std::move(error)) {}

  bool ok() const { return state_.index() == 0; }
  explicit operator bool() const { return ok(); }

  T& value() & {
    SNAKE_ASSERT(ok(), "value() of a failed result");
    return std::get<0>(state_);
  }
  const T& value() const& {
    SNAKE_ASSERT(ok(), "value() of a failed result");
    return std::get<0>(state_);
  }
  T&& value() && {
    SNAKE_ASSERT(ok(), "value() of a failed result");
    return std::get<0>(std::move(state_));
  }
  T* operator->() { return &value(); }
  const T* operator->() const { return &value(); }
  T& operator*() & { return value(); }
  const T& operator*() const& { return value(); }

  const E& error() const {
    SNAKE_ASSERT(!ok(), "error() of a result that holds a value");
    return std::get<1>(state_);
  }

 private:
  std::variant<T, E> state_;
};

// Success or an error, for a call that has nothing to give back.
template <class E>
class [[nodiscard]] Result<void, E> {
 public:
  Result() = default;
  Result(E error) : error_(std::move(error)), failed_(true) {}

  bool ok() const { return !failed_; }
  explicit operator bool() const { return ok(); }

  const E& error() const {
    SNAKE_ASSERT(failed_, "error() of a result that succeeded");
    return error_;
  }

 private:
  E error_{};
  bool failed_ = false;
};

}  // namespace snake
