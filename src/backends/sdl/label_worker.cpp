/*
 * Makes label and icon pixels on one background thread and holds them until a caller collects
 * them. A request waits in queue_, is copied to running_ while it is worked on, and ends in
 * finished_ or finishedIcons_, from which the Take calls move it out. mutex_ guards those four
 * together with stopping_ and adopted_, and is let go while pixels are made, so asking and taking
 * do not wait for a render. Adopt helps only if called before the first label needs faces.
 */
#include "backends/sdl/label_worker.hpp"

#include <SDL.h>

#include <algorithm>
#include <iterator>

#include "backends/render/icon_files.hpp"
#include "backends/sdl/icon_cache.hpp"

namespace backends {

namespace {

LabelKey IconJobKey(const IconKey& key) { return {key.name, false, key.width, key.rgb}; }

}  // namespace

LabelWorker::LabelWorker(FontFiles fonts) : fonts_(std::move(fonts)) {}

LabelWorker::~LabelWorker() {
  // The thread starts with the first job, so a worker that was never asked has nothing to join.
  if (!thread_.joinable()) return;
  {
    const std::lock_guard<std::mutex> lock(mutex_);
    // Set under the mutex so that the worker cannot test it, miss the change and then sleep
    // through the notify. Jobs still queued are dropped; the running one is finished before join
    // returns.
    stopping_ = true;
  }
  wake_.notify_one();
  thread_.join();
}

std::vector<std::pair<IconKey, LabelRaster::Surface>>::iterator LabelWorker::FinishedIcon(const IconKey& key) {
  return std::find_if(finishedIcons_.begin(), finishedIcons_.end(), [&](const auto& icon) { return icon.first == key; });
}

// The caller holds mutex_. A result not yet collected still counts as asked; once taken, the same
// key can be queued again.
bool LabelWorker::Asked(const LabelKeyView& key, bool icon) const {
  const LabelKeyEqual equal;
  const auto madeIcon = [&](const auto& made) {
    return made.first.name == key.text && made.first.width == key.pixelSize && made.first.rgb == key.rgb;
  };
  const bool done = icon ? std::any_of(finishedIcons_.begin(), finishedIcons_.end(), madeIcon)
                         : finished_.find(key) != finished_.end();
  const auto same = [&](const Job& job) { return job.icon == icon && equal(job.key, key); };
  return done || (running_ && same(*running_)) || std::any_of(queue_.begin(), queue_.end(), same);
}

void LabelWorker::Queue(Job job) {
  {
    const std::lock_guard<std::mutex> lock(mutex_);
    // The room is not compared: a label asked again with another room keeps the first one.
    if (stopping_ || Asked(LabelKeyEqual::View(job.key), job.icon)) return;
    queue_.push_back(std::move(job));
  }
  // thread_ is outside the mutex, so jobs are queued from one thread. The new thread finds the job
  // already waiting and does not need the notify.
  if (!thread_.joinable()) thread_ = std::thread([this] { Run(); });
  wake_.notify_one();
}

void LabelWorker::Want(const LabelKeyView& key, float room, bool now) {
  Queue({LabelKey{std::string(key.text), key.bold, key.pixelSize, key.rgb}, room, now, false});
}

void LabelWorker::Adopt(std::unique_ptr<LabelFaces> faces) {
  const std::lock_guard<std::mutex> lock(mutex_);
  adopted_ = std::move(faces);
}

void LabelWorker::WantIcon(const IconKey& key, bool now) { Queue({IconJobKey(key), 0.0f, now, true}); }

std::optional<LabelRaster> LabelWorker::Take(const LabelKeyView& key) {
  const LabelKeyEqual equal;
  const std::lock_guard<std::mutex> lock(mutex_);
  if (const auto it = finished_.find(key); it != finished_.end()) {
    LabelRaster raster = std::move(it->second);
    finished_.erase(it);
    return raster;
  }
  std::erase_if(queue_, [&](const Job& job) { return !job.icon && equal(job.key, key); });
  return std::nullopt;
}

std::optional<LabelRaster> LabelWorker::Await(const LabelKeyView& key, std::chrono::steady_clock::time_point deadline) {
  const LabelKeyEqual equal;
  std::unique_lock<std::mutex> lock(mutex_);
  const auto queued = std::find_if(queue_.begin(), queue_.end(), [&](const Job& job) { return !job.icon && equal(job.key, key); });
  const bool asked = queued != queue_.end() || (running_ && !running_->icon && equal(running_->key, key));
  // Next searches from the back, so the job moves there.
  if (queued != queue_.end()) {
    // Picked next: the last of this frame's.
    Job job = std::move(*queued);
    job.now = true;
    queue_.erase(queued);
    queue_.push_back(std::move(job));
  }
  // Without a queued or running job nothing would signal, and the wait would last the whole
  // deadline.
  if (asked) done_.wait_until(lock, deadline, [&] { return stopping_ || finished_.find(key) != finished_.end(); });
  // Take locks the same mutex, which is not recursive. After a timeout it also withdraws the job
  // if it is still queued.
  lock.unlock();
  return Take(key);
}

std::optional<LabelRaster::Surface> LabelWorker::TakeIcon(const IconKey& key) {
  const LabelKeyEqual equal;
  const LabelKey job = IconJobKey(key);
  const std::lock_guard<std::mutex> lock(mutex_);
  if (const auto it = FinishedIcon(key); it != finishedIcons_.end()) {
    LabelRaster::Surface surface = std::move(it->second);
    finishedIcons_.erase(it);
    return surface;
  }
  std::erase_if(queue_, [&](const Job& queued) { return queued.icon && equal(queued.key, job); });
  return std::nullopt;
}

std::vector<std::pair<LabelKey, LabelRaster>> LabelWorker::TakeFinished(std::size_t most) {
  std::vector<std::pair<LabelKey, LabelRaster>> labels;
  const std::lock_guard<std::mutex> lock(mutex_);
  while (labels.size() < most && !finished_.empty()) {
    // A key inside the map is const; extracting its node lets the text be moved, not copied.
    auto node = finished_.extract(finished_.begin());
    labels.emplace_back(std::move(node.key()), std::move(node.mapped()));
  }
  return labels;
}

std::vector<std::pair<IconKey, LabelRaster::Surface>> LabelWorker::TakeFinishedIcons(std::size_t most) {
  const std::lock_guard<std::mutex> lock(mutex_);
  const auto end = finishedIcons_.begin() + static_cast<std::ptrdiff_t>(std::min(most, finishedIcons_.size()));
  std::vector<std::pair<IconKey, LabelRaster::Surface>> icons(std::make_move_iterator(finishedIcons_.begin()),
                                                              std::make_move_iterator(end));
  finishedIcons_.erase(finishedIcons_.begin(), end);
  return icons;
}

std::optional<LabelWorker::Job> LabelWorker::Next(std::unique_lock<std::mutex>& lock) {
  wake_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
  if (stopping_) return std::nullopt;
  // This frame's labels and icons from the last, meeting the drawing thread's from the first;
  // then the later ones in the order asked.
  const auto now = std::find_if(queue_.rbegin(), queue_.rend(), [](const Job& job) { return job.now; });
  // base() lies one past the job found, hence prev. With A later, B now, C now, D later, the order
  // is C, B, A, D.
  const auto pick = now != queue_.rend() ? std::prev(now.base()) : queue_.begin();
  Job job = std::move(*pick);
  queue_.erase(pick);
  // Recorded under the same lock as the erase, so Asked never finds the job in neither place.
  running_ = job;
  return job;
}

LabelFaces* LabelWorker::Faces(std::unique_ptr<LabelFaces>& faces) {
  if (!faces) {
    const std::lock_guard<std::mutex> lock(mutex_);
    faces = std::move(adopted_);
  }
  // If opening fails, faces stays null and the next label tries again.
  if (!faces) {
    // Opened here, not on the drawing thread, which has faces of its own.
    std::string error;
    faces = LabelFaces::Open(fonts_, error);
  }
  return faces.get();
}

void LabelWorker::Run() {
  std::unique_ptr<LabelFaces> own;
  std::unique_lock<std::mutex> lock(mutex_);
  while (std::optional<Job> job = Next(lock)) {
    lock.unlock();
    std::vector<std::pair<LabelKey, LabelRaster>> made;
    LabelRaster::Surface icon;
    if (job->icon) {
      icon.reset(RasterizeIcon(IconSvg(job->key.text), job->key.pixelSize, job->key.rgb));
    } else if (LabelFaces* faces = Faces(own)) {
      const LabelKeyView view = LabelKeyEqual::View(job->key);
      LabelRaster raster = faces->Render(view);
      // The width is known only after rendering at full size. At size 40, 300 pixels wide with
      // room for 150, the label is also made at 20, and both are kept under their own keys.
      const int fitted = FittedSize(view.pixelSize, raster.width, job->room);
      made.emplace_back(job->key, std::move(raster));
      if (fitted > 0 && fitted != view.pixelSize) {
        LabelKey smaller{job->key.text, view.bold, fitted, view.rgb};
        LabelRaster shrunk = faces->Render(LabelKeyEqual::View(smaller));
        made.emplace_back(std::move(smaller), std::move(shrunk));
      }
    }
    lock.lock();
    if (job->icon) {
      // A null surface is stored too, so a failed icon is not queued again until it is taken.
      finishedIcons_.emplace_back(IconKey{job->key.text, job->key.pixelSize, job->key.rgb}, std::move(icon));
    }
    // The smaller size may already be there from a request of its own; the newer raster replaces
    // it.
    for (auto& [key, raster] : made) finished_.insert_or_assign(std::move(key), std::move(raster));
    running_.reset();
    if (!made.empty()) done_.notify_all();
  }
  lock.unlock();
  // SDL frees its state for this thread (the text of its last error) only for threads it
  // started itself.
  SDL_TLSCleanup();
}

}  // namespace backends
