#pragma once

#include <SDL.h>

#include <cstdint>
#include <compare>
#include <map>
#include <vector>

#include "backends/sdl/texture_atlas.hpp"

namespace backends {

// Round pieces in one colour, drawn once per pixel radius and colour: the corners of rounded
// rectangles, dots and soft halos. One textured copy costs a software renderer a fraction of
// the triangles it replaces, and no more on a graphics card; with the colour in the texture
// rather than tinted in, an opaque piece copies on the renderer's fastest path. Opacity is
// left to the renderer's alpha modulation, so that fading pieces need no new masks. Masks
// not used for a while are released.
class MaskCache {
 public:
  // The four corners of a rectangle, clockwise from the top right, then the whole shapes.
  enum class Shape { TopRight, BottomRight, BottomLeft, TopLeft, Disc, Halo };

  explicit MaskCache(TextureAtlas& atlas) : atlas_(atlas) {}
  ~MaskCache();
  MaskCache(const MaskCache&) = delete;
  MaskCache& operator=(const MaskCache&) = delete;

  // A corner: radius × radius pixels, its curved edge soft over one pixel. A disc: a square
  // of 2 × radius + 2 pixels, its edge soft over one pixel. A halo: 2 × radius pixels, its
  // opacity falling from the centre to nothing at the radius. nullptr for radius < 1.
  // `rgb` is 0xRRGGBB.
  Piece Get(Shape shape, int radius, Uint32 rgb);
  // Releases the masks the last `kKeepFrames` frames did not use.
  void EndFrame();
  // How opaque a pixel whose centre lies `distance` from the centre of a round edge of
  // `radius` is drawn: the edge soft over one pixel.
  static Uint8 EdgeAlpha(float distance, float radius);

  static constexpr std::uint64_t kKeepFrames = 600;

 private:
  struct Slot {
    Piece piece;
    std::uint64_t lastUsed = 0;
  };

  struct Key {
    Shape shape;
    int radius;
    Uint32 rgb;
    auto operator<=>(const Key&) const = default;
  };

  // Makes the mask (a corner with the three others of its rectangle) and gives its slot.
  std::map<Key, Slot>::iterator Make(const Key& key);

  // The opacities of a quarter of the last shape made, row by row.
  struct Quarter {
    bool halo = false;
    int radius = 0;
    std::vector<Uint8> alpha;
  };

  TextureAtlas& atlas_;
  std::map<Key, Slot> masks_;
  Quarter quarter_;
  std::uint64_t frame_ = 0;
};

}  // namespace backends
