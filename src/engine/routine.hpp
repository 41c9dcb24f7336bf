#pragma once

#include <cstdint>
#include <exception>
#include <functional>
#include <utility>

#include "engine/coroutine.hpp"
#include "engine/time.hpp"

namespace engine {

// What a suspended routine waits for. The scheduler arms the deadline when the routine
// hands control back, so awaitables need no access to the clock.
struct RoutineWait {
  enum class Kind { None, Seconds, Frame, Until, Routine, Input };
  Kind kind = Kind::None;
  double seconds = 0.0;
  std::function<bool()> condition;
  std::uint64_t routineId = 0;
};

// A resumable routine: a C++20 coroutine that runs at once up to its first wait when it is
// called, and is then resumed by the world's scheduler. Move-only; destroying an unstarted
// Routine destroys its frame.
class Routine {
 public:
  struct promise_type {
    RoutineWait wait;

    Routine get_return_object() {
      return Routine(coro::coroutine_handle<promise_type>::from_promise(*this));
    }
    coro::suspend_never initial_suspend() noexcept { return {}; }
    coro::suspend_always final_suspend() noexcept { return {}; }
    void return_void() noexcept {}
    void unhandled_exception() noexcept { std::terminate(); }
  };
  using Handle = coro::coroutine_handle<promise_type>;

  Routine() = default;
  explicit Routine(Handle handle) : handle_(handle) {}
  Routine(Routine&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
  Routine& operator=(Routine&& other) noexcept {
    if (this != &other) {
      Reset();
      handle_ = std::exchange(other.handle_, {});
    }
    return *this;
  }
  Routine(const Routine&) = delete;
  Routine& operator=(const Routine&) = delete;
  ~Routine() { Reset(); }

  bool Done() const { return !handle_ || handle_.done(); }
  Handle Release() { return std::exchange(handle_, {}); }

 private:
  void Reset() {
    if (handle_) handle_.destroy();
    handle_ = {};
  }
  Handle handle_;
};

// Identifies a started routine; await it to wait until that routine has finished or stopped.
struct RoutineRef {
  std::uint64_t id = 0;
  bool Valid() const { return id != 0; }
};

namespace detail {
struct WaitAwaiter {
  RoutineWait wait;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle handle) { handle.promise().wait = std::move(wait); }
  void await_resume() const noexcept {}
};
}  // namespace detail

// Resumes in the first frame at least `seconds` after the wait began, never the same frame.
inline detail::WaitAwaiter WaitSeconds(double seconds) {
  RoutineWait w;
  w.kind = RoutineWait::Kind::Seconds;
  w.seconds = seconds;
  return {std::move(w)};
}

// Resumes in the next frame.
inline detail::WaitAwaiter WaitFrame() {
  RoutineWait w;
  w.kind = RoutineWait::Kind::Frame;
  return {std::move(w)};
}

// Tested once per frame, from the next frame on.
inline detail::WaitAwaiter WaitUntil(std::function<bool()> condition) {
  RoutineWait w;
  w.kind = RoutineWait::Kind::Until;
  w.condition = std::move(condition);
  return {std::move(w)};
}

// Resumes in the first later frame in which the pointer moved, was pressed or released: for
// a routine that has nothing to do until then, so that a still screen can sleep.
inline detail::WaitAwaiter WaitForInput() {
  RoutineWait w;
  w.kind = RoutineWait::Kind::Input;
  return {std::move(w)};
}

// Resumes as soon as the other routine has finished (in the same pass) or was stopped.
inline detail::WaitAwaiter WaitFor(RoutineRef other) {
  RoutineWait w;
  w.kind = RoutineWait::Kind::Routine;
  w.routineId = other.id;
  return {std::move(w)};
}

}  // namespace engine
