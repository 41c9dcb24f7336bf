#include <gtest/gtest.h>

#include <SDL.h>

#include <chrono>
#include <memory>
#include <string>
#include <thread>

#include "backends/sdl/font_files.hpp"
#include "backends/sdl/label_faces.hpp"
#include "backends/sdl/text_cache.hpp"
#include "backends/sdl/texture_atlas.hpp"
#include "sdl/font_copies.hpp"

namespace {

using backends::LabelKey;
using backends::LabelKeyEqual;
using backends::TextCache;

// A set of faces can be opened only while the font copies are there.
class TextCacheTest : public ::testing::Test {
 protected:
  TextCacheTest()
      : target_(SDL_CreateRGBSurfaceWithFormat(0, 64, 64, 32, SDL_PIXELFORMAT_ARGB8888)),
        renderer_(SDL_CreateSoftwareRenderer(target_)) {}
  ~TextCacheTest() override {
    SDL_DestroyRenderer(renderer_);
    SDL_FreeSurface(target_);
  }

  void SetUp() override {
    ASSERT_TRUE(copies_.Files()) << copies_.Error();
    fonts_ = *copies_.Files();
    std::string error;
    reference_ = backends::LabelFaces::Open(fonts_, error);
    ASSERT_TRUE(reference_) << error;
  }

  void TakeFontsAway() { copies_.TakeAway(); }
  void PutFontsBack() { copies_.PutBack(); }

  // The entry is the label as a set of faces renders it (its size and where its ink lies).
  void ExpectRendered(const TextCache::Entry& entry, const LabelKey& key) {
    const backends::LabelRaster own = reference_->Render(LabelKeyEqual::View(key));
    ASSERT_GT(own.width, 0) << key.text;
    EXPECT_TRUE(entry.piece) << key.text;
    EXPECT_EQ(entry.width, own.width) << key.text;
    EXPECT_EQ(entry.height, own.height) << key.text;
    EXPECT_TRUE(SDL_RectEquals(&entry.ink, &own.ink)) << key.text;
  }

  const TextCache::Entry& Get(TextCache& text, const LabelKey& key) {
    return text.Get(key.text, key.bold, key.pixelSize, key.rgb);
  }

  tarnvelt::test::FontCopies copies_;
  SDL_Surface* target_;
  SDL_Renderer* renderer_;
  backends::FontFiles fonts_;
  std::unique_ptr<backends::LabelFaces> reference_;
};

// The first frame's labels are rendered with the cache's faces, which then go to the worker:
// one set of faces while the worker renders what is asked ahead. The cache opens a set of its
// own again only when it must render a label itself.
TEST_F(TextCacheTest, TheFacesGoToTheWorkerAfterTheFirstFrameAndComeAnewWhenALabelIsRenderedHere) {
  backends::TextureAtlas atlas(renderer_, false);
  std::string error;
  std::unique_ptr<TextCache> text = TextCache::Create(atlas, fonts_, error);
  ASSERT_TRUE(text) << error;
  const LabelKey first{"Tarnvelt", true, 75, 0xffffff};
  ExpectRendered(Get(*text, first), first);
  text->EndFrame();

  // Without the files, only the faces the cache opened at first can render.
  TakeFontsAway();
  const LabelKey ahead{"Play", false, 30, 0x1b1f3b};
  text->Ahead(ahead.text, ahead.bold, ahead.pixelSize, ahead.rgb, 1000.0f, false);
  const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (text->Size() < 2 && std::chrono::steady_clock::now() < giveUp) {
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
    text->Collect(std::chrono::steady_clock::now() + std::chrono::seconds(1));
  }
  ASSERT_EQ(text->Size(), 2u) << "the worker did not render what was asked ahead with the faces handed to it";
  ExpectRendered(Get(*text, ahead), ahead);
  const LabelKey unasked{"Settings", false, 30, 0x1b1f3b};
  EXPECT_FALSE(Get(*text, unasked).piece) << "the cache kept a set of faces beside the worker's";
  text->EndFrame();

  PutFontsBack();
  const LabelKey here{"Resume", true, 24, 0xffcc00};
  ExpectRendered(Get(*text, here), here);
}

}  // namespace
