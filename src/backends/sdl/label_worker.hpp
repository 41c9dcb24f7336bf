#pragma once

#include <condition_variable>
#include <mutex>
#include <optional>
#include <thread>
#include <unordered_map>
#include <utility>
#include <vector>

#include "backends/sdl/font_files.hpp"
#include "backends/sdl/label_faces.hpp"

namespace backends {

// Renders labels on a thread of its own with faces of its own, so that the labels a frame
// will need soon (the later sizes of a pop, what a cover hides) are ready when it comes, and
// the new labels of a frame are rendered two at a time. The pixels are the same as the drawing
// thread's own faces make. Started when first asked; asleep when nothing is asked.
class LabelWorker {
 public:
  explicit LabelWorker(FontFiles fonts);
  ~LabelWorker();
  LabelWorker(const LabelWorker&) = delete;
  LabelWorker& operator=(const LabelWorker&) = delete;

  // Asks for the label (and, when it is wider than `room`, for it at the size that fits:
  // FittedSize) unless it is asked already. `now`: for this frame, rendered before what is
  // wanted later, last asked first (the drawing thread takes its labels first to last).
  void Want(const LabelKeyView& key, float room, bool now);
  // The label if it is rendered, else nullopt, and it is no longer asked for: the caller
  // renders it. One being rendered is not waited for (the worker may be off its processor for
  // longer than the label takes); it comes with TakeFinished.
  std::optional<LabelRaster> Take(const LabelKeyView& key);
  // Every label rendered and not taken, handed over.
  std::vector<std::pair<LabelKey, LabelRaster>> TakeFinished();

 private:
  struct Job {
    LabelKey key;
    float room;
    bool now;
  };

  void Run();
  // The next job, or nullopt once stopping; the lock is held.
  std::optional<Job> Next(std::unique_lock<std::mutex>& lock);
  bool Asked(const LabelKeyView& key) const;

  FontFiles fonts_;
  std::mutex mutex_;
  std::condition_variable wake_;  // a job or stopping
  std::vector<Job> queue_;
  std::optional<LabelKey> running_;
  std::unordered_map<LabelKey, LabelRaster, LabelKeyHash, LabelKeyEqual> finished_;
  bool stopping_ = false;
  std::thread thread_;
};

}  // namespace backends
