#pragma once

namespace support {

// A WebAssembly build without its threads option cannot start a thread: tests that start one
// skip themselves there.
#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
inline constexpr bool kThreadsAvailable = false;
#else
inline constexpr bool kThreadsAvailable = true;
#endif

}  // namespace support
