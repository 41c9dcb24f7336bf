#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_image.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "backends/sdl/screenshot.hpp"
#include "support/game_harness.hpp"

// A seeded board with a chain held, at the window's own size, held against a committed
// picture: a change to how anything is drawn that alters what a player sees fails here.
// TARNVELT_REDRAW_LOOK=1 writes the picture anew, for a change of look made on purpose.

namespace {

namespace fs = std::filesystem;

struct SurfaceFree {
  void operator()(SDL_Surface* surface) const { SDL_FreeSurface(surface); }
};
using Picture = std::unique_ptr<SDL_Surface, SurfaceFree>;

const fs::path kCommitted = fs::path(TARNVELT_SOURCE_DIR) / "tests/sdl/data/seeded_board.png";

// Rounding in the blenders may move a channel by a step or two; anything more is a new look.
constexpr int kChannelTolerance = 2;

Picture Load(const fs::path& path) {
  Picture loaded(IMG_Load(path.c_str()));
  if (!loaded) return nullptr;
  return Picture(SDL_ConvertSurfaceFormat(loaded.get(), SDL_PIXELFORMAT_ARGB8888, 0));
}

Uint32 Pixel(const SDL_Surface* picture, int x, int y) {
  return reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(picture->pixels) + y * picture->pitch)[x];
}

int ChannelDistance(Uint32 a, Uint32 b) {
  int most = 0;
  for (int shift = 0; shift < 32; shift += 8) {
    most = std::max(most, std::abs(static_cast<int>((a >> shift) & 0xff) - static_cast<int>((b >> shift) & 0xff)));
  }
  return most;
}

TEST(Look, ASeededBoardWithAChainHeldLooksAsCommitted) {
  tarnvelt::test::GameHarness game;
  game.SetNormalPlay();
  game.Start();
  game.EnterGame();
  game.Step(60);
  // 8, 8, then the 16 beside them: rings, lines and the result previewed above the board.
  game.PressTile(8);
  game.Step(2);
  game.MoveToTile(9);
  game.Step(2);
  game.MoveToTile(1);
  game.Step(20);

  const fs::path shot = fs::temp_directory_path() / ("tarnvelt-look-" + std::to_string(getpid()) + ".png");
  std::string error;
  ASSERT_TRUE(backends::RenderScreenshot(game.World(), shot.string(), error, {540.0f, 960.0f})) << error;
  if (const char* redraw = std::getenv("TARNVELT_REDRAW_LOOK"); redraw && std::string(redraw) == "1") {
    fs::copy_file(shot, kCommitted, fs::copy_options::overwrite_existing);
  }
  Picture drawn = Load(shot);
  fs::remove(shot);
  Picture committed = Load(kCommitted);
  ASSERT_TRUE(drawn) << IMG_GetError();
  ASSERT_TRUE(committed) << kCommitted << ": " << IMG_GetError();
  ASSERT_EQ(drawn->w, committed->w);
  ASSERT_EQ(drawn->h, committed->h);
  int off = 0;
  int firstX = -1;
  int firstY = -1;
  for (int y = 0; y < drawn->h; ++y) {
    for (int x = 0; x < drawn->w; ++x) {
      if (ChannelDistance(Pixel(drawn.get(), x, y), Pixel(committed.get(), x, y)) <= kChannelTolerance) continue;
      if (off++ == 0) {
        firstX = x;
        firstY = y;
      }
    }
  }
  EXPECT_EQ(off, 0) << "pixels off by more than " << kChannelTolerance << " in a channel, the first at (" << firstX
                    << ", " << firstY << ")";
}

}  // namespace
