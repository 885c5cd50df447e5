#pragma once
// The coroutine types sequences are made of. Every C++20 library has <coroutine> except the libc++
// that older toolchains still ship (the web build's among them), which keeps the same types in
// <experimental/coroutine>; clang finds the promise machinery in either place.

#if __has_include(<coroutine>)
#include <coroutine>
namespace snake::engine::coro {
using std::coroutine_handle;
using std::suspend_always;
}  // namespace snake::engine::coro
#else
#include <experimental/coroutine>
namespace snake::engine::coro {
using std::experimental::coroutine_handle;
using std::experimental::suspend_always;
}  // namespace snake::engine::coro
#endif
