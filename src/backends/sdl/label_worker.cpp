#include "backends/sdl/label_worker.hpp"

#include <algorithm>

namespace backends {

LabelWorker::LabelWorker(FontFiles fonts) : fonts_(std::move(fonts)) {}

LabelWorker::~LabelWorker() {
  if (!thread_.joinable()) return;
  {
    const std::lock_guard<std::mutex> lock(mutex_);
    stopping_ = true;
  }
  wake_.notify_one();
  thread_.join();
}

bool LabelWorker::Asked(const LabelKeyView& key) const {
  const LabelKeyEqual equal;
  return finished_.find(key) != finished_.end() || (running_ && equal(*running_, key)) ||
         std::any_of(queue_.begin(), queue_.end(), [&](const Job& job) { return equal(job.key, key); });
}

void LabelWorker::Want(const LabelKeyView& key, float room, bool now) {
  {
    const std::lock_guard<std::mutex> lock(mutex_);
    if (stopping_ || Asked(key)) return;
    queue_.push_back({LabelKey{std::string(key.text), key.bold, key.pixelSize, key.rgb}, room, now});
  }
  if (!thread_.joinable()) thread_ = std::thread([this] { Run(); });
  wake_.notify_one();
}

std::optional<LabelRaster> LabelWorker::Take(const LabelKeyView& key) {
  const LabelKeyEqual equal;
  const std::lock_guard<std::mutex> lock(mutex_);
  if (const auto it = finished_.find(key); it != finished_.end()) {
    LabelRaster raster = std::move(it->second);
    finished_.erase(it);
    return raster;
  }
  std::erase_if(queue_, [&](const Job& job) { return equal(job.key, key); });
  return std::nullopt;
}

std::vector<std::pair<LabelKey, LabelRaster>> LabelWorker::TakeFinished() {
  std::vector<std::pair<LabelKey, LabelRaster>> labels;
  const std::lock_guard<std::mutex> lock(mutex_);
  labels.reserve(finished_.size());
  for (auto& [key, raster] : finished_) labels.emplace_back(key, std::move(raster));
  finished_.clear();
  return labels;
}

std::optional<LabelWorker::Job> LabelWorker::Next(std::unique_lock<std::mutex>& lock) {
  wake_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
  if (stopping_) return std::nullopt;
  // This frame's labels from the last, meeting the drawing thread's from the first; then the
  // later ones in the order asked.
  const auto now = std::find_if(queue_.rbegin(), queue_.rend(), [](const Job& job) { return job.now; });
  const auto pick = now != queue_.rend() ? std::prev(now.base()) : queue_.begin();
  Job job = std::move(*pick);
  queue_.erase(pick);
  running_ = job.key;
  return job;
}

void LabelWorker::Run() {
  std::string error;
  // Opened here, not on the drawing thread: they are of no use to the first frame.
  const std::unique_ptr<LabelFaces> faces = LabelFaces::Open(fonts_, error);
  std::unique_lock<std::mutex> lock(mutex_);
  while (std::optional<Job> job = Next(lock)) {
    lock.unlock();
    std::vector<std::pair<LabelKey, LabelRaster>> made;
    if (faces) {
      const LabelKeyView view = LabelKeyEqual::View(job->key);
      LabelRaster raster = faces->Render(view);
      const int fitted = FittedSize(view.pixelSize, raster.width, job->room);
      made.emplace_back(job->key, std::move(raster));
      if (fitted > 0 && fitted != view.pixelSize) {
        LabelKey smaller{job->key.text, view.bold, fitted, view.rgb};
        LabelRaster shrunk = faces->Render(LabelKeyEqual::View(smaller));
        made.emplace_back(std::move(smaller), std::move(shrunk));
      }
    }
    lock.lock();
    for (auto& [key, raster] : made) finished_.insert_or_assign(std::move(key), std::move(raster));
    running_.reset();
  }
}

}  // namespace backends
