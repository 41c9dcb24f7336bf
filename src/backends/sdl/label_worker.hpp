#pragma once

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <unordered_map>
#include <utility>
#include <vector>

#include "backends/sdl/font_files.hpp"
#include "backends/sdl/label_faces.hpp"

namespace backends {

// An icon as IconCache rasterises it: its drawing's name, its width in pixels, its tint
// 0xRRGGBB.
struct IconKey {
  std::string name;
  int width = 0;
  std::uint32_t rgb = 0;
  bool operator==(const IconKey&) const = default;
};

// Renders labels and rasterises icons on a thread of its own, so that the labels and icons a
// frame will need soon (the later sizes of a pop, what a cover hides) are ready when it comes,
// and the new ones of a frame are made two at a time. The pixels are the same as the drawing
// thread's own faces and rasteriser make. Started when first asked; asleep when nothing is
// asked. Its faces are the ones handed to it (Adopt), else a set it opens for its first label.
class LabelWorker {
 public:
  explicit LabelWorker(FontFiles fonts);
  ~LabelWorker();
  LabelWorker(const LabelWorker&) = delete;
  LabelWorker& operator=(const LabelWorker&) = delete;

  // Faces for its labels, used from then on by its thread alone; for before its first label,
  // so that it opens none of its own (a set holds about 0.4 MiB once it has shaped labels).
  void Adopt(std::unique_ptr<LabelFaces> faces);

  // Asks for the label (and, when it is wider than `room`, for it at the size that fits:
  // FittedSize) unless it is asked already. `now`: for this frame, rendered before what is
  // wanted later, last asked first (the drawing thread takes its labels first to last).
  void Want(const LabelKeyView& key, float room, bool now);
  // The label if it is rendered, else nullopt, and it is no longer asked for: the caller
  // renders it. One being rendered is not waited for (the worker may be off its processor for
  // longer than the label takes); it comes with TakeFinished.
  std::optional<LabelRaster> Take(const LabelKeyView& key);
  // As Take, but a label that is asked and not rendered yet is rendered next and waited for
  // until `deadline`: for a caller without faces of its own, whose opening a set costs more.
  std::optional<LabelRaster> Await(const LabelKeyView& key, std::chrono::steady_clock::time_point deadline);
  // At most `most` of the labels rendered and not taken, handed over.
  std::vector<std::pair<LabelKey, LabelRaster>> TakeFinished(std::size_t most);
  // The same for icons (rasterised by RasterizeIcon); an icon that cannot be rasterised comes
  // as a null surface.
  void WantIcon(const IconKey& key, bool now);
  std::optional<LabelRaster::Surface> TakeIcon(const IconKey& key);
  std::vector<std::pair<IconKey, LabelRaster::Surface>> TakeFinishedIcons(std::size_t most);

 private:
  // A label, or an icon: its name as the text, its width as the pixel size.
  struct Job {
    LabelKey key;
    float room;
    bool now;
    bool icon;
  };

  void Run();
  // The next job, or nullopt once stopping; the lock is held.
  std::optional<Job> Next(std::unique_lock<std::mutex>& lock);
  bool Asked(const LabelKeyView& key, bool icon) const;
  // Queues the job unless it is asked already, and wakes the worker.
  void Queue(Job job);
  std::vector<std::pair<IconKey, LabelRaster::Surface>>::iterator FinishedIcon(const IconKey& key);

  // The faces for the next label, from Adopt or else opened; its thread's alone once taken.
  LabelFaces* Faces(std::unique_ptr<LabelFaces>& faces);

  FontFiles fonts_;
  std::mutex mutex_;
  std::unique_ptr<LabelFaces> adopted_;  // until its thread takes them
  std::condition_variable wake_;  // a job or stopping
  std::condition_variable done_;  // a label rendered
  std::vector<Job> queue_;
  std::optional<Job> running_;
  std::unordered_map<LabelKey, LabelRaster, LabelKeyHash, LabelKeyEqual> finished_;
  std::vector<std::pair<IconKey, LabelRaster::Surface>> finishedIcons_;  // a few at a time
  bool stopping_ = false;
  std::thread thread_;
};

}  // namespace backends
