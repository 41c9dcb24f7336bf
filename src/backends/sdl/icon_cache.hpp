#pragma once

#include <SDL.h>

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "backends/sdl/label_worker.hpp"
#include "backends/sdl/texture_atlas.hpp"
#include "engine/math.hpp"

namespace backends {

// An SVG drawn `width` pixels wide (0: its own size), or nullptr; the caller frees it.
SDL_Surface* RasterizeSvg(std::string_view svg, int width);
// Width / height of an SVG as its root element's width and height say in pixels, without
// drawing it; 0 when they do not say it plainly.
float SvgAspect(std::string_view svg);
// Width / height of the SVG rasterised at its own size; 0 when it cannot be read.
float RasterAspect(std::string_view svg);
// An SVG drawn `width` pixels wide and tinted 0xRRGGBB (its colours multiplied by the tint),
// or nullptr; the caller frees it.
SDL_Surface* RasterizeIcon(std::string_view svg, int width, std::uint32_t rgb);

// The game's SVG icons rasterised at the pixel sizes they are drawn at and tinted (their
// colours multiplied by the tint), cached per (name, width, tint), so that drawing them needs
// no tinting. Sizes are rounded up to a few
// steps so that an icon that pops in does not rasterise anew every frame. A new raster gets a
// texture of its own and moves into the atlas's pages at the start of a later frame
// (Promote). Rasters not used for a while are released. Icons asked for ahead (Ahead) are
// rasterised on the worker, if there is one: those a frame needs that it has ready cost only
// their upload.
class IconCache {
 public:
  struct Fit {
    Piece piece;                     // empty: no such icon
    engine::Vec2 size;               // the icon fitted into the box, aspect kept, output pixels
    engine::Vec2 exact;              // the raster's own size when it is drawn unscaled, else 0
  };

  explicit IconCache(TextureAtlas& atlas, LabelWorker* worker = nullptr) : atlas_(atlas), worker_(worker) {}
  ~IconCache();
  IconCache(const IconCache&) = delete;
  IconCache& operator=(const IconCache&) = delete;

  // The icon as large as fits into a box of `box` output pixels, tinted 0xRRGGBB.
  Fit Get(std::string_view name, engine::Vec2 box, std::uint32_t rgb);
  // Asks the worker for the icon as Get would draw it unless it is here already (from the
  // second frame on). `now`: for this frame.
  void Ahead(std::string_view name, engine::Vec2 box, std::uint32_t rgb, bool now);
  // Keeps the icons the worker has rasterised ahead until `deadline`, as TextCache::Collect.
  void Collect(std::chrono::steady_clock::time_point deadline);
  // Releases the rasters the last `kKeepFrames` frames did not use.
  void EndFrame();
  // Moves new rasters into the atlas's pages until `deadline`, the rest in later frames. For
  // the start of a frame: writing into a page that the frame already draws from waits until
  // that drawing is done.
  void Promote(std::chrono::steady_clock::time_point deadline);

  static constexpr std::uint64_t kKeepFrames = 600;

 private:
  using Surface = LabelRaster::Surface;
  struct Raster {
    int width = 0;
    std::uint32_t rgb = 0;
    Piece piece;
    std::uint64_t lastUsed = 0;
    // Its pixels while it waits in a texture of its own to move into a page.
    Surface waiting;
  };
  struct Icon {
    std::string_view svg;
    float aspect = 0.0f;  // width / height; 0 when the icon is unknown or unreadable
    std::vector<Raster> rasters;
  };
  struct NameHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view name) const { return std::hash<std::string_view>()(name); }
  };

  Icon& Find(std::string_view name);
  // The width of the raster the icon fitted into `box` is drawn from, its fitted size put in
  // `fit`; 0 when it cannot be drawn.
  static int Fitted(const Icon& icon, engine::Vec2 box, Fit& fit);
  static std::vector<Raster>::iterator Made(Icon& icon, int width, std::uint32_t rgb);
  // The raster stored, or the end of the icon's rasters when there is none.
  std::vector<Raster>::iterator Keep(Icon& icon, int width, std::uint32_t rgb, Surface surface);

  TextureAtlas& atlas_;
  LabelWorker* worker_;
  std::unordered_map<std::string, Icon, NameHash, std::equal_to<>> icons_;
  std::uint64_t frame_ = 0;
  int waiting_ = 0;  // rasters waiting to move into a page
};

}  // namespace backends
