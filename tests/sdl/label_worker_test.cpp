#include <gtest/gtest.h>

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "backends/sdl/font_files.hpp"
#include "backends/sdl/label_faces.hpp"
#include "backends/sdl/label_worker.hpp"

namespace {

using backends::LabelKey;
using backends::LabelKeyEqual;
using backends::LabelRaster;
using backends::LabelWorker;

using Finished = std::vector<std::pair<LabelKey, LabelRaster>>;

// What the worker has handed over once `last` is among it (it renders what is asked for later
// in the order asked); fails after ten seconds.
Finished FinishedThrough(LabelWorker& worker, const LabelKey& last) {
  Finished all;
  const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (std::chrono::steady_clock::now() < giveUp) {
    bool done = false;
    for (auto& label : worker.TakeFinished()) {
      done = done || LabelKeyEqual()(label.first, last);
      all.push_back(std::move(label));
    }
    if (done) return all;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  ADD_FAILURE() << "the worker did not render '" << last.text << "'";
  return all;
}

std::vector<Uint32> Pixels(const SDL_Surface* surface) {
  std::vector<Uint32> pixels(static_cast<std::size_t>(surface->w * surface->h));
  for (int y = 0; y < surface->h; ++y) {
    std::memcpy(pixels.data() + y * surface->w, static_cast<const Uint8*>(surface->pixels) + y * surface->pitch,
                static_cast<std::size_t>(surface->w) * 4);
  }
  return pixels;
}

class LabelWorkerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string error;
    fonts_ = backends::LocateFonts(error);
    ASSERT_TRUE(fonts_) << error;
    faces_ = backends::LabelFaces::Open(*fonts_, error);
    ASSERT_TRUE(faces_) << error;
    worker_ = std::make_unique<LabelWorker>(*fonts_);
  }

  std::optional<backends::FontFiles> fonts_;
  std::unique_ptr<backends::LabelFaces> faces_;
  std::unique_ptr<LabelWorker> worker_;
};

// A label asked for ahead has the pixels the drawing thread's own faces give it; one wider
// than its room comes at the size that fits as well, as the drawing asks for it next.
TEST_F(LabelWorkerTest, RendersWhatIsAskedAheadAsTheDrawingThreadsFacesDo) {
  struct Case {
    LabelKey key;
    float room;  // 0: none
    int fitted;  // the size that fits the room, when it is not the key's
  };
  const int wide = faces_->Render({"Colour-blind mode", false, 30, 0xffffff}).width;
  const float half = static_cast<float>(wide) * 0.5f;
  const int fitted = backends::FittedSize(30, wide, half);
  const std::vector<Case> cases = {
      {{"Colour-blind mode", false, 30, 0xffffff}, half, fitted},
      {{"128", true, 40, 0x1b1f3b}, 0.0f, 0},
      {{"Resume", false, 12, 0xffcc00}, 500.0f, 0},
  };
  ASSERT_GT(cases[0].fitted, 2);
  ASSERT_LT(cases[0].fitted, 30);
  for (const Case& c : cases) worker_->Want(LabelKeyEqual::View(c.key), c.room, false);
  Finished finished = FinishedThrough(*worker_, cases.back().key);
  std::vector<LabelKey> expected;
  for (const Case& c : cases) {
    expected.push_back(c.key);
    if (c.fitted) expected.push_back({c.key.text, c.key.bold, c.fitted, c.key.rgb});
  }
  ASSERT_EQ(finished.size(), expected.size());
  for (const LabelKey& key : expected) {
    auto it = std::find_if(finished.begin(), finished.end(),
                           [&](const auto& label) { return LabelKeyEqual()(label.first, key); });
    ASSERT_NE(it, finished.end()) << key.text << " at " << key.pixelSize;
    const LabelRaster own = faces_->Render(LabelKeyEqual::View(key));
    const LabelRaster& ahead = it->second;
    ASSERT_TRUE(own.inked && ahead.inked) << key.text;
    EXPECT_EQ(ahead.width, own.width) << key.text;
    EXPECT_EQ(ahead.height, own.height) << key.text;
    EXPECT_TRUE(SDL_RectEquals(&ahead.ink, &own.ink)) << key.text;
    EXPECT_EQ(Pixels(ahead.inked.get()), Pixels(own.inked.get())) << key.text << " at " << key.pixelSize;
  }
}

// A label the drawing thread takes is handed over once: taken when it is ready, else no longer
// asked for (or, when it is being rendered, handed over with the finished ones); never twice.
TEST_F(LabelWorkerTest, ALabelIsHandedOverOnceAndOneNeverAskedNotAtAll) {
  EXPECT_FALSE(worker_->Take({"never asked", false, 20, 0xffffff}));
  const std::vector<LabelKey> now = {{"Paused", true, 40, 0xffffff}, {"Sound", false, 19, 0xffffff},
                                     {"Main menu", false, 25, 0xffffff}};
  for (const LabelKey& key : now) worker_->Want(LabelKeyEqual::View(key), 0.0f, true);
  std::vector<LabelKey> handed;
  for (const LabelKey& key : now) {
    if (const std::optional<LabelRaster> taken = worker_->Take(LabelKeyEqual::View(key))) {
      EXPECT_EQ(taken->width, faces_->Render(LabelKeyEqual::View(key)).width) << key.text;
      handed.push_back(key);
    }
  }
  const LabelKey later{"New game", false, 25, 0xffffff};
  worker_->Want(LabelKeyEqual::View(later), 0.0f, false);
  int cameLater = 0;  // of `now`: only the one the worker was rendering may
  for (const auto& [key, raster] : FinishedThrough(*worker_, later)) {
    handed.push_back(key);
    cameLater += LabelKeyEqual()(key, later) ? 0 : 1;
  }
  EXPECT_LE(cameLater, 1);
  const auto count = [&](const LabelKey& key) {
    return std::count_if(handed.begin(), handed.end(), [&](const LabelKey& k) { return LabelKeyEqual()(k, key); });
  };
  for (const LabelKey& key : now) EXPECT_LE(count(key), 1) << key.text;
  EXPECT_EQ(count(later), 1);
}

}  // namespace
