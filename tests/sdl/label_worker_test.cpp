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

#include "backends/render/icon_files.hpp"
#include "backends/sdl/font_files.hpp"
#include "backends/sdl/icon_cache.hpp"
#include "backends/sdl/label_faces.hpp"
#include "backends/sdl/label_worker.hpp"

namespace {

using backends::IconKey;
using backends::LabelKey;
using backends::LabelKeyEqual;
using backends::LabelRaster;
using backends::LabelWorker;

using Finished = std::vector<std::pair<LabelKey, LabelRaster>>;

constexpr std::size_t kAll = 1000;

// What the worker has handed over once `last` is among it (it renders what is asked for later
// in the order asked); fails after ten seconds.
Finished FinishedThrough(LabelWorker& worker, const LabelKey& last) {
  Finished all;
  const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (std::chrono::steady_clock::now() < giveUp) {
    bool done = false;
    for (auto& label : worker.TakeFinished(kAll)) {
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

// Faces handed to the worker are its own from then on, even when an icon started it: it
// renders with them and opens no set of its own (these files do not exist).
TEST_F(LabelWorkerTest, RendersWithTheFacesItIsHanded) {
  LabelWorker worker(backends::FontFiles{"/nonexistent/regular.ttf", "/nonexistent/bold.ttf"});
  worker.WantIcon({"coin", 36, 0xffffff}, false);
  std::string error;
  worker.Adopt(backends::LabelFaces::Open(*fonts_, error));
  const LabelKey key{"Best score", true, 28, 0xffcc00};
  worker.Want(LabelKeyEqual::View(key), 0.0f, false);
  const Finished finished = FinishedThrough(worker, key);
  ASSERT_EQ(finished.size(), 1u);
  const LabelRaster own = faces_->Render(LabelKeyEqual::View(key));
  ASSERT_TRUE(own.inked && finished[0].second.inked);
  EXPECT_EQ(finished[0].second.width, own.width);
  EXPECT_EQ(Pixels(finished[0].second.inked.get()), Pixels(own.inked.get()));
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

// An icon asked for ahead is the raster the drawing thread makes itself, tint included (and
// none, when there is no such drawing); handed over once, and one taken before it is ready
// is no longer asked for.
TEST_F(LabelWorkerTest, RasterisesIconsAskedAheadAsTheDrawingThreadDoes) {
  EXPECT_FALSE(worker_->TakeIcon({"coin", 36, 0xffffff})) << "never asked";
  const std::vector<IconKey> icons = {
      {"coin", 36, 0xffffff}, {"settings", 32, 0xffcc00}, {"hammer", 7, 0x1b1f3b}, {"no-such-icon", 20, 0xffffff}};
  for (const IconKey& key : icons) worker_->WantIcon(key, false);
  std::vector<std::pair<IconKey, LabelRaster::Surface>> finished;
  const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (finished.size() < icons.size() && std::chrono::steady_clock::now() < giveUp) {
    for (auto& icon : worker_->TakeFinishedIcons(kAll)) finished.push_back(std::move(icon));
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  ASSERT_EQ(finished.size(), icons.size());
  for (const IconKey& key : icons) {
    const auto count = std::count_if(finished.begin(), finished.end(), [&](const auto& icon) { return icon.first == key; });
    ASSERT_EQ(count, 1) << key.name;
    const auto& ahead = std::find_if(finished.begin(), finished.end(), [&](const auto& icon) { return icon.first == key; })->second;
    const LabelRaster::Surface own(backends::RasterizeIcon(backends::IconSvg(key.name), key.width, key.rgb));
    ASSERT_EQ(ahead == nullptr, own == nullptr) << key.name;
    if (!own) continue;
    EXPECT_EQ(ahead->format->format, own->format->format) << key.name;
    EXPECT_EQ(ahead->w, own->w) << key.name;
    ASSERT_EQ(ahead->h, own->h) << key.name;
    EXPECT_EQ(Pixels(ahead.get()), Pixels(own.get())) << key.name;
  }
  EXPECT_FALSE(worker_->TakeIcon(icons[0])) << "handed over already";

  const IconKey taken{"swap", 38, 0xffffff};
  worker_->WantIcon(taken, true);
  const bool ready = worker_->TakeIcon(taken).has_value();
  const IconKey later{"pause", 32, 0xffffff};
  worker_->WantIcon(later, false);
  int swaps = 0;
  bool done = false;
  while (!done && std::chrono::steady_clock::now() < giveUp + std::chrono::seconds(10)) {
    for (const auto& [key, surface] : worker_->TakeFinishedIcons(kAll)) {
      swaps += key == taken ? 1 : 0;
      done = done || key == later;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  ASSERT_TRUE(done);
  EXPECT_LE(swaps + (ready ? 1 : 0), 1) << "handed over twice";
}

}  // namespace

// A caller without faces of its own awaits an asked label: it is rendered next, ahead of what
// was asked before it, and handed over once it is; one never asked is not waited for.
TEST_F(LabelWorkerTest, AnAwaitedLabelIsRenderedNextAndOneNeverAskedIsNotWaitedFor) {
  const auto began = std::chrono::steady_clock::now();
  EXPECT_FALSE(worker_->Await({"never asked", false, 20, 0xffffff}, began + std::chrono::seconds(20)));
  EXPECT_LT(std::chrono::steady_clock::now() - began, std::chrono::seconds(10));
  std::vector<LabelKey> before;
  for (int size = 20; size < 60; ++size) before.push_back({"Erase progress", false, size, 0xffffff});
  for (const LabelKey& key : before) worker_->Want(LabelKeyEqual::View(key), 0.0f, false);
  const LabelKey awaited{"Usage statistics", true, 31, 0xffcc00};
  worker_->Want(LabelKeyEqual::View(awaited), 0.0f, false);
  const std::optional<LabelRaster> got =
      worker_->Await(LabelKeyEqual::View(awaited), std::chrono::steady_clock::now() + std::chrono::seconds(20));
  ASSERT_TRUE(got && got->inked) << "not rendered within the wait";
  const std::size_t renderedBefore = worker_->TakeFinished(kAll).size();
  EXPECT_LT(renderedBefore, before.size()) << "it waited for all that was asked before it";
  const LabelRaster own = faces_->Render(LabelKeyEqual::View(awaited));
  EXPECT_EQ(Pixels(got->inked.get()), Pixels(own.inked.get()));
  EXPECT_FALSE(worker_->Take(LabelKeyEqual::View(awaited))) << "handed over twice";
}
