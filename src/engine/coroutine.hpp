#pragma once

// The one place that includes the coroutine support, so another standard library can map it.
#include <coroutine>

namespace engine::coro {
using std::coroutine_handle;
using std::noop_coroutine;
using std::suspend_always;
using std::suspend_never;
}  // namespace engine::coro
