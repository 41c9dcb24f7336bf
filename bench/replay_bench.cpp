/*
 * Times a recorder writing frames to a temporary file, with and without a pointer move before each
 * frame; the difference between the two results is what the move costs.
 */
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "app/session_recorder.hpp"

namespace {

// What recording adds to a frame on the main thread: the frame's line, written to the file.
void RecordFrames(benchmark::State& state, bool withInput) {
  // The process id keeps benches running at the same time out of each other's file.
  const std::filesystem::path file =
      std::filesystem::temp_directory_path() / ("tarnvelt-bench-" + std::to_string(getpid()) + ".tvr");
  std::string error;
  auto recorder = tarnvelt::SessionRecorder::Create(file.string(), error);
  if (!recorder) {
    state.SkipWithError(error.c_str());
    return;
  }
  float x = 100.0f;
  for (auto _ : state) {
    if (withInput) recorder->Pointer(engine::Pointer::EventKind::Move, {x += 0.37f, 1425.5f});
    recorder->Frame(10000);
  }
  // The recorder is destroyed first, so nothing is written after the file is removed.
  recorder.reset();
  std::filesystem::remove(file);
}

void BM_RecordFrame(benchmark::State& state) { RecordFrames(state, false); }
void BM_RecordFrameWithPointerMove(benchmark::State& state) { RecordFrames(state, true); }

BENCHMARK(BM_RecordFrame);
BENCHMARK(BM_RecordFrameWithPointerMove);

}  // namespace
