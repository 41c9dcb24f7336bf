#pragma once

#include <SDL.h>

#include <array>
#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "backends/render/draw_list.hpp"
#include "backends/sdl/font_files.hpp"
#include "backends/sdl/icon_cache.hpp"
#include "backends/render/letterbox.hpp"
#include "backends/sdl/mask_cache.hpp"
#include "backends/sdl/mesh.hpp"
#include "backends/sdl/opaque_layer.hpp"
#include "backends/sdl/software_canvas.hpp"
#include "backends/sdl/text_cache.hpp"
#include "backends/sdl/texture_atlas.hpp"
#include "engine/math.hpp"

namespace backends {

// Draws a draw list with an SDL renderer: labels, icons and the round parts of shapes from
// pictures cached across frames. On a graphics card everything (fills and triangles too)
// goes into triangle batches from the atlas's pages, so that a frame is a few draw calls; the
// software renderer fills rectangles and copies textures, many times faster for it than
// triangles.
class SceneRenderer {
 public:
  // nullptr with `error` set when a font cannot be opened. `target`: the surface a software
  // renderer draws on, when it is not a window's.
  static std::unique_ptr<SceneRenderer> Create(SDL_Renderer* renderer, const FontFiles& fonts, std::string& error,
                                               SDL_Surface* target = nullptr);
  // Clears the whole output (bars included) with the scene background colour and draws the list
  // through the letterbox (logical pixels → output pixels). Does not present.
  void Draw(const DrawList& list, const Letterbox& box);

 private:
  SceneRenderer(SDL_Renderer* renderer, std::unique_ptr<TextureAtlas> atlas, std::unique_ptr<TextCache> text,
                SDL_Surface* target);

  // The canvas on the software renderer's pixels for this frame, or nullptr.
  SoftwareCanvas* Direct();
  // What the renderer has queued lands before the canvas draws.
  void Sync();
  // Draws what is gathered: the opaque rectangles, then what blends.
  void Flush();
  // `Mesh::Use`, drawing what is gathered first when it would; `Plain` before plain triangles.
  void Use(SDL_Texture* texture, bool white);
  void Plain();

  // `covered` (output pixels) is left as it is, to be painted over whole by the first item.
  void Clear(const DrawList& list, const Letterbox& box, const SDL_Rect& covered);
  void WarmUp(SDL_Color backdrop);
  SDL_Rect CoveredFirst(const DrawList& list, std::size_t first, const SDL_Rect& screen) const;
  bool OnScreen(const ClipBox& box, const SDL_Rect& screen, SDL_Rect& inside) const;
  bool Clip(const ClipBox* box, const SDL_Rect& screen);
  void DotBars(const Letterbox& box, SDL_Color background);
  void DimWindow(const DrawItem& item);
  void DrawShape(const DrawItem& item);
  void FillRoundedRect(SDL_FPoint centre, SDL_FPoint half, float radius, SDL_Color color);
  std::array<Piece, 4> Corners(float r, SDL_Color color);
  void PrepareCorners(const DrawList& list);
  void DrawIcon(const DrawItem& item);
  IconCache::Fit IconOf(const DrawItem& item);
  void DrawText(const DrawItem& item);
  // The label as drawn (rendered smaller when too wide for its box), or nullptr.
  const TextCache::Entry* LabelOf(const DrawItem& item);
  bool Unseen(const DrawItem& item, SDL_FPoint half);
  // Asks the worker for the labels and icons this frame did not show (hidden under a cover, or
  // outside their clip, as the menu before it slides in), and for those of what may open at
  // any moment, so that showing them later holds no frame up.
  void Prepare(const DrawList& list);
  // Asks the worker for the labels of the frame the caches do not hold yet, and for the labels
  // and icons in a pop, at the sizes the pop's later frames render them at.
  void AskAhead(const DrawList& list);
  // `popRaster`: as PopRaster, the size the label or icon is rendered at relative to its size
  // now. Whether it is large enough to draw at that size.
  bool Ask(const DrawItem& item, float popRaster, bool now);
  void DrawLine(const DrawItem& item);
  void DrawBurst(const DrawItem& item);
  void DrawTrail(const DrawItem& item);
  void DrawGlow(const DrawItem& item);
  void DrawRing(const DrawItem& item);
  // A rounded rectangle in output pixels.
  struct Rounded {
    SDL_FPoint centre;
    SDL_FPoint half;
    float radius;
    SDL_Color color;
  };
  Rounded RingOf(const DrawItem& item) const;
  void Dot(SDL_FPoint centre, float radius, SDL_Color color);
  void Copy(const Piece& piece, const SDL_FRect& where, SDL_Color tint);
  // A mask centred on a point, `size` pixels square.
  void Stamp(MaskCache::Shape shape, int radius, SDL_FPoint centre, float size, SDL_Color tint);

  // Logical pixels to output pixels.
  SDL_FPoint Out(engine::Vec2 p) const {
    return {p.x * scale_ + offset_.x, p.y * scale_ + offset_.y};
  }

  SDL_Renderer* renderer_;
  // Before the caches, which give their pictures back to it.
  std::unique_ptr<TextureAtlas> atlas_;
  std::unique_ptr<TextCache> text_;
  IconCache icons_;
  MaskCache masks_;
  Mesh mesh_;
  // On a graphics card, opaque rectangles gathered to be drawn unblended before `mesh_`.
  OpaqueLayer opaque_;
  Mesh opaqueMesh_;
  std::vector<SDL_FPoint> outline_;
  std::vector<SDL_FPoint> slice_;
  // The software renderer, whose plain fills are fastest unblended, and which draws
  // rectangles and copies rather than triangles.
  bool software_;
  bool warmed_ = false;  // WarmUp is done
  SDL_Surface* target_;
  SoftwareCanvas canvas_;
  SoftwareCanvas* direct_ = nullptr;  // this frame's canvas, if any
  SDL_Rect clip_{};                   // what the current clip lets through, output pixels
  std::vector<const DrawItem*> unseen_;  // this frame's labels and icons that did not show
  std::size_t nextMayShow_ = 0;          // of the list's MayShow, the next to ask for
  std::size_t nextAtRest_ = 0;           // of its MayShowAtRest
  float scale_ = 1.0f;
  engine::Vec2 offset_;
  engine::Vec2 output_;  // the whole output's size, pixels
};

}  // namespace backends
