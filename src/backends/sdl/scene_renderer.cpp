#include "backends/sdl/scene_renderer.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

#include "backends/sdl/shape_outline.hpp"

namespace backends {

namespace {

constexpr float kPi = 3.14159265358979f;
constexpr float kFeather = 1.0f;  // output pixels of soft edge on every shape
constexpr int kNoClipYet = -2;    // before the first item's clip is set
// Larger than any output, in output pixels.
constexpr SDL_Rect kEverywhere{0, 0, std::numeric_limits<int>::max() / 2, std::numeric_limits<int>::max() / 2};
// The pattern in the bars beside (or above and below) the screen: faint dots on a grid.
constexpr float kBarDotPitch = 36.0f;  // output pixels
constexpr int kBarDotRadius = 2;
// How long a frame may spend moving labels and icons into the atlas's pages, and keeping what
// the worker made, which can wait.
constexpr std::chrono::microseconds kPromoteBudget{500};
// A frame that drew within this has time to open the atlas's next page ahead of need.
constexpr std::chrono::microseconds kLightFrame{1000};

Uint8 Channel(float value) { return static_cast<Uint8>(std::lround(std::clamp(value, 0.0f, 1.0f) * 255.0f)); }

SDL_Color ToSdl(engine::Color c) { return {Channel(c.r), Channel(c.g), Channel(c.b), Channel(c.a)}; }

Uint32 Rgb(SDL_Color c) { return (Uint32{c.r} << 16) | (Uint32{c.g} << 8) | c.b; }

// Only the opacity of a colour, for pieces whose colour is in their texture.
SDL_Color Opacity(SDL_Color c) { return {255, 255, 255, c.a}; }

SDL_Color WithAlpha(SDL_Color color, float factor) {
  color.a = static_cast<Uint8>(std::lround(std::clamp(factor, 0.0f, 1.0f) * color.a));
  return color;
}

// Halfway to white, for the sparks that fly beside the coloured ones.
SDL_Color Lighter(SDL_Color color) {
  return {static_cast<Uint8>((color.r + 255) / 2), static_cast<Uint8>((color.g + 255) / 2),
          static_cast<Uint8>((color.b + 255) / 2), color.a};
}

// How far a timed effect has run, 0..1; an endless one is drawn in one still pose, as its
// draw list signature does not follow its age.
float Progress(const DrawItem& item) {
  return item.playTime > 0.0f ? std::clamp(item.age / item.playTime, 0.0f, 1.0f) : 0.5f;
}

// A rounded rectangle on whole pixels: its edges rounded, its radius floored to fit.
struct WholeBox {
  float x0, y0, x1, y1, r;
};

WholeBox OnWholePixels(SDL_FPoint centre, SDL_FPoint half, float radius) {
  WholeBox box{std::round(centre.x - half.x), std::round(centre.y - half.y), std::round(centre.x + half.x),
               std::round(centre.y + half.y), 0.0f};
  box.r = std::floor(std::clamp(radius, 0.0f, 0.5f * std::min(box.x1 - box.x0, box.y1 - box.y0)));
  return box;
}

// How near a half pixel a label's size is taken to be on it, for sizes that went through
// different scales.
constexpr float kHalfPixelSlack = 0.01f;
// The smallest of the sizes below.
constexpr float kSmallestPopRest = 1.0f / 64.0f;
// The labels and icons of what may open that a frame asks for: each costs a lookup for each
// size, every frame, for what is made once.
constexpr std::size_t kMayShowPerFrame = 2;

// The size a label or icon in a pop (`pop` of its size at rest) is rendered at, as a part of
// its size at rest: 1 from half its size on, and a half, a quarter… below that.
float PopRest(float pop) {
  float rest = 1.0f;
  while (pop < 0.5f * rest && rest > kSmallestPopRest) rest *= 0.5f;
  return rest;
}

// How large a label or icon in a pop is rendered, relative to its size now (PopRest); it is
// drawn scaled from there. A pop so renders a few rasters, not one for each of its frames,
// and none is ever drawn at less than half its size. 1 at rest.
float PopRaster(float pop) {
  if (pop == 1.0f) return 1.0f;
  return PopRest(pop) / pop;
}

// `rect` scaled by `factor` about `centre`.
SDL_FRect Scaled(SDL_FRect rect, SDL_FPoint centre, float factor) {
  if (factor == 1.0f) return rect;
  return {centre.x + (rect.x - centre.x) * factor, centre.y + (rect.y - centre.y) * factor, rect.w * factor,
          rect.h * factor};
}

// The screen-wide opaque shape the scene starts with, if it does.
bool IsBackdrop(const DrawItem& item, engine::Vec2 logical) {
  return item.kind == DrawItem::Kind::Shape && item.color.a >= 1.0f &&
         item.fillMethod == engine::Image::FillMethod::None && item.size.x >= logical.x && item.size.y >= logical.y &&
         std::fabs(item.centre.x - logical.x * 0.5f) < 1.0f && std::fabs(item.centre.y - logical.y * 0.5f) < 1.0f;
}

bool IsSoftware(SDL_Renderer* renderer) {
  SDL_RendererInfo info;
  return SDL_GetRendererInfo(renderer, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE) != 0;
}

}  // namespace

std::unique_ptr<SceneRenderer> SceneRenderer::Create(SDL_Renderer* renderer, const FontFiles& fonts,
                                                     std::string& error, SDL_Surface* target) {
  auto atlas = std::make_unique<TextureAtlas>(renderer, !IsSoftware(renderer));
  std::unique_ptr<TextCache> text = TextCache::Create(*atlas, fonts, error);
  if (!text) return nullptr;
  return std::unique_ptr<SceneRenderer>(new SceneRenderer(renderer, std::move(atlas), std::move(text), target));
}

SceneRenderer::SceneRenderer(SDL_Renderer* renderer, std::unique_ptr<TextureAtlas> atlas,
                             std::unique_ptr<TextCache> text, SDL_Surface* target)
    : renderer_(renderer),
      atlas_(std::move(atlas)),
      text_(std::move(text)),
      icons_(*atlas_, &text_->Worker()),
      masks_(*atlas_),
      software_(!atlas_->Shared()),
      target_(target) {}

SoftwareCanvas* SceneRenderer::Direct() {
  if (!software_) return nullptr;
  // A software renderer on a window draws on the window's surface (made anew on a resize).
  SDL_Window* window = target_ ? nullptr : SDL_RenderGetWindow(renderer_);
  SDL_Surface* surface = window ? SDL_GetWindowSurface(window) : target_;
  if (!SoftwareCanvas::Supports(surface)) return nullptr;
  canvas_.Target(surface, nullptr);
  return &canvas_;
}

void SceneRenderer::Sync() {
  Flush();
  SDL_RenderFlush(renderer_);
}

void SceneRenderer::Flush() {
  if (!opaque_.Empty()) {
    opaque_.Into(opaqueMesh_);
    opaque_.Clear();
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    opaqueMesh_.Flush(renderer_);
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
  }
  // Triangles drawn past the canvas may land anywhere.
  if (direct_ && !mesh_.Empty()) direct_->Touched(kEverywhere);
  mesh_.Flush(renderer_);
}

void SceneRenderer::Use(SDL_Texture* texture, bool white) {
  if (!mesh_.Keeps(texture)) Flush();
  mesh_.Use(renderer_, texture, white);
}

// On a graphics card plain triangles sample a page's white corner, so that they are drawn as
// textured ones are: each other way of drawing costs the driver code of its own.
void SceneRenderer::Plain() {
  if (!mesh_.KeepsPlain()) Use(atlas_->White(), true);
}

void SceneRenderer::Draw(const DrawList& list, const Letterbox& box) {
  const auto began = std::chrono::steady_clock::now();
  // Pictures move into the pages before this frame draws anything from them.
  icons_.Promote(began + kPromoteBudget);  // first: an icon costs only its upload
  text_->Promote(began + kPromoteBudget);
  // The worker's pictures as well, within the same time: a burst of them (a pop's later
  // sizes) is spread over the next frames.
  text_->Collect(began + kPromoteBudget);
  icons_.Collect(began + kPromoteBudget);
  scale_ = box.Scale();
  offset_ = box.Offset();
  output_ = box.Output();
  AskAhead(list);
  Use(atlas_->White(), true);  // last frame's textures may be gone
  direct_ = Direct();
  unseen_.clear();
  if (!direct_) PrepareCorners(list);  // the canvas draws corners itself
  // What slides in from off the screen stays out of the bars.
  const SDL_Rect screen{static_cast<int>(std::lround(offset_.x)), static_cast<int>(std::lround(offset_.y)),
                        static_cast<int>(std::lround(box.Logical().x * scale_)),
                        static_cast<int>(std::lround(box.Logical().y * scale_))};
  // The backdrop is the colour the output was cleared to: not painted a second time.
  const auto& items = list.Items();
  const std::size_t first = !items.empty() && IsBackdrop(items.front(), box.Logical()) ? 1 : 0;
  Clear(list, box, CoveredFirst(list, first, screen));
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
  SDL_RenderSetClipRect(renderer_, &screen);
  int clip = kNoClipYet;
  bool hidden = false;
  for (std::size_t index = first; index < items.size(); ++index) {
    const DrawItem& item = items[index];
    const bool dims = item.fullWindow && item.color.a < 1.0f;
    if (item.clip != clip) {
      clip = item.clip;
      hidden = !Clip(clip < 0 ? nullptr : &list.Clips()[static_cast<std::size_t>(clip)], screen);
    }
    if (dims) {
      DimWindow(item);
      clip = kNoClipYet;  // the next item sets its clip again
      continue;
    }
    if (hidden) continue;
    switch (item.kind) {
      case DrawItem::Kind::Shape: DrawShape(item); break;
      case DrawItem::Kind::Icon: DrawIcon(item); break;
      case DrawItem::Kind::Text: DrawText(item); break;
      case DrawItem::Kind::Line: DrawLine(item); break;
      case DrawItem::Kind::Burst: DrawBurst(item); break;
      case DrawItem::Kind::Trail: DrawTrail(item); break;
      case DrawItem::Kind::Glow: DrawGlow(item); break;
      case DrawItem::Kind::Ring: DrawRing(item); break;
    }
  }
  Sync();
  SDL_RenderSetClipRect(renderer_, nullptr);
  for (const DrawItem& item : list.Hidden()) unseen_.push_back(&item);
  Prepare(list);
  text_->EndFrame();
  icons_.EndFrame();
  masks_.EndFrame();
  if (std::chrono::steady_clock::now() - began < kLightFrame) atlas_->OpenAhead();
}

// Narrows drawing to the box (in logical pixels) within the screen; false when nothing of it
// shows.
bool SceneRenderer::Clip(const ClipBox* box, const SDL_Rect& screen) {
  Flush();  // what came before keeps its own clip
  if (!box) {
    SDL_RenderSetClipRect(renderer_, &screen);
    if (direct_) direct_->Clip(&screen);
    clip_ = screen;
    return true;
  }
  SDL_Rect inside;
  if (!OnScreen(*box, screen, inside)) return false;
  clip_ = inside;
  SDL_RenderSetClipRect(renderer_, &inside);
  if (direct_) direct_->Clip(&inside);
  return true;
}

// The clip box in output pixels within the screen; false when nothing of it is on it.
bool SceneRenderer::OnScreen(const ClipBox& box, const SDL_Rect& screen, SDL_Rect& inside) const {
  const SDL_FPoint min = Out(box.min);
  const SDL_FPoint max = Out(box.max);
  const SDL_Rect wanted{static_cast<int>(std::lround(min.x)), static_cast<int>(std::lround(min.y)),
                        static_cast<int>(std::lround(max.x) - std::lround(min.x)),
                        static_cast<int>(std::lround(max.y) - std::lround(min.y))};
  return SDL_IntersectRect(&wanted, &screen, &inside) == SDL_TRUE;
}

// What the first item drawn paints over whole, when it is an opaque plain shape (the board's
// tray): the clear before it need not paint there. Empty otherwise.
SDL_Rect SceneRenderer::CoveredFirst(const DrawList& list, std::size_t first, const SDL_Rect& screen) const {
  const auto& items = list.Items();
  if (first >= items.size()) return {};
  const DrawItem& item = items[first];
  if (item.kind != DrawItem::Kind::Shape || item.fillMethod != engine::Image::FillMethod::None ||
      ToSdl(item.color).a != 255 || item.fullWindow) {
    return {};
  }
  const SDL_FPoint half{item.size.x * 0.5f * scale_, item.size.y * 0.5f * scale_};
  if (half.x < 0.25f || half.y < 0.25f) return {};
  const auto [x0, y0, x1, y1, r] = OnWholePixels(Out(item.centre), half, item.radius * scale_);
  const SDL_Rect whole{static_cast<int>(x0), static_cast<int>(y0 + r), static_cast<int>(x1 - x0),
                       static_cast<int>(y1 - y0 - 2.0f * r)};
  SDL_Rect within = screen;
  if (item.clip >= 0 && !OnScreen(list.Clips()[static_cast<std::size_t>(item.clip)], screen, within)) return {};
  SDL_Rect covered;
  return SDL_IntersectRect(&whole, &within, &covered) ? covered : SDL_Rect{};
}

void SceneRenderer::Clear(const DrawList& list, const Letterbox& box, const SDL_Rect& covered) {
  const auto& items = list.Items();
  const SDL_Color color =
      !items.empty() && IsBackdrop(items.front(), box.Logical()) ? ToSdl(items.front().color) : SDL_Color{0, 0, 0, 255};
  if (direct_) {
    Sync();
    direct_->Clear(color, covered);
  } else {
    SDL_SetRenderDrawColor(renderer_, color.r, color.g, color.b, 255);
    SDL_RenderClear(renderer_);
    if (!software_ && !warmed_) WarmUp(color);
  }
  DotBars(box, color);
}

// A driver on the processor builds the code for each way of drawing (opaque, blended from a
// page) on this thread the first time it is used, and once more when it comes back after the
// other: tens of milliseconds each, that would hold up later frames. The first frame, which
// the player waits for anyway, goes through both twice over, on the corner pixel just
// cleared and in its colour, before anything is drawn there.
void SceneRenderer::WarmUp(SDL_Color backdrop) {
  warmed_ = true;
  const SDL_FRect corner{0.0f, 0.0f, 1.0f, 1.0f};
  for (int round = 0; round < 2; ++round) {
    opaque_.Add(corner, backdrop);
    Flush();
    Plain();
    mesh_.Rect(corner, backdrop);
    Flush();
  }
}

// The bars are the background's hue with a faint grid of lighter dots, so that a window of
// another shape looks made for the game rather than left empty.
void SceneRenderer::DotBars(const Letterbox& box, SDL_Color background) {
  const engine::Vec2 output = box.Output();
  const float left = offset_.x;
  const float top = offset_.y;
  if (left < kBarDotPitch && top < kBarDotPitch) return;
  const float right = left + box.Logical().x * scale_;
  const float bottom = top + box.Logical().y * scale_;
  const SDL_Color dot{static_cast<Uint8>(background.r + (255 - background.r) / 6),
                      static_cast<Uint8>(background.g + (255 - background.g) / 6),
                      static_cast<Uint8>(background.b + (255 - background.b) / 6), 255};
  const float size = 2.0f * kBarDotRadius + 2.0f;
  for (float y = kBarDotPitch * 0.5f; y < output.y; y += kBarDotPitch) {
    for (float x = kBarDotPitch * 0.5f; x < output.x; x += kBarDotPitch) {
      const bool inScreen = x > left - size && x < right + size && y > top - size && y < bottom + size;
      if (!inScreen) Stamp(MaskCache::Shape::Disc, kBarDotRadius, {x, y}, size, dot);
    }
  }
  Flush();
}

// A see-through layer over the whole screen (a panel's shade) dims the bars as well.
void SceneRenderer::DimWindow(const DrawItem& item) {
  Flush();
  SDL_RenderSetClipRect(renderer_, nullptr);
  const SDL_Color color = ToSdl(item.color);
  if (direct_) {
    Sync();
    direct_->Clip(nullptr);
    direct_->Fill(kEverywhere, color);
    return;
  }
  if (!software_) {
    Plain();
    mesh_.Rect({0.0f, 0.0f, output_.x, output_.y}, color);
    Flush();
    return;
  }
  SDL_SetRenderDrawColor(renderer_, color.r, color.g, color.b, color.a);
  SDL_RenderFillRect(renderer_, nullptr);
}

void SceneRenderer::DrawShape(const DrawItem& item) {
  using Fill = engine::Image::FillMethod;
  const float amount = item.fillMethod == Fill::None ? 1.0f : std::clamp(item.fillAmount, 0.0f, 1.0f);
  if (item.color.a <= 0.0f || amount <= 0.0f) return;
  const SDL_FPoint c = Out(item.centre);
  const SDL_FPoint half{item.size.x * 0.5f * scale_, item.size.y * 0.5f * scale_};
  if (half.x < 0.25f || half.y < 0.25f) return;
  if (item.fillMethod == Fill::None) {
    FillRoundedRect(c, half, item.radius * scale_, ToSdl(item.color));
    return;
  }
  Plain();
  RoundedRectOutline(c, half, item.radius * scale_, outline_);
  const Paint paint = Paint::Plain(ToSdl(item.color));
  const bool fromStart = item.fillOrigin == engine::Image::FillOrigin::Start;
  switch (item.fillMethod) {
    case Fill::None: break;  // drawn above
    case Fill::Horizontal:
      ClipOutline(outline_, true, fromStart ? c.x - half.x + 2.0f * half.x * amount : c.x + half.x - 2.0f * half.x * amount,
                  fromStart);
      break;
    case Fill::Vertical:
      ClipOutline(outline_, false, fromStart ? c.y + half.y - 2.0f * half.y * amount : c.y - half.y + 2.0f * half.y * amount,
                  !fromStart);
      break;
    case Fill::Radial:
      if (amount < 1.0f) {
        RadialSlice(outline_, c, amount * 2.0f * kPi, fromStart, slice_);
        mesh_.Fan(c, slice_, paint);
        return;
      }
      break;
  }
  mesh_.Convex(outline_, paint, kFeather);
}

// Rectangles for the straight part and masks for the corners (a software renderer fills
// rectangles and copies textures many times faster than it draws triangles), or straight on
// the software renderer's pixels. On whole pixels, so that the pieces meet without seams or
// overlaps even when the shape is translucent.
void SceneRenderer::FillRoundedRect(SDL_FPoint centre, SDL_FPoint half, float radius, SDL_Color color) {
  const auto [x0, y0, x1, y1, r] = OnWholePixels(centre, half, radius);
  if (x1 <= x0 || y1 <= y0 || color.a == 0) return;
  if (direct_) {
    Sync();
    direct_->FillRoundedRect(static_cast<int>(x0), static_cast<int>(y0), static_cast<int>(x1), static_cast<int>(y1),
                             static_cast<int>(r), color);
    return;
  }
  SDL_FRect bands[3];
  int count = 0;
  auto band = [&](float x, float y, float w, float h) {
    if (w > 0.0f && h > 0.0f) bands[count++] = {x, y, w, h};
  };
  band(x0, y0 + r, x1 - x0, y1 - y0 - 2.0f * r);
  band(x0 + r, y0, x1 - x0 - 2.0f * r, r);
  band(x0 + r, y1 - r, x1 - x0 - 2.0f * r, r);
  if (!software_ && color.a == 255) {
    // Opaque, the rectangles are plain triangles with nothing to blend or sample, the
    // cheapest pixels for a rasteriser on the processor. They join the frame's other opaque
    // ones in one draw before what is gathered to blend, unless they would cover some of it.
    for (int i = 0; i < count; ++i) {
      if (mesh_.Overlaps(bands[i])) Flush();
      opaque_.Add(bands[i], color);
    }
  } else if (software_) {
    Flush();  // what came before stays below
    SDL_SetRenderDrawColor(renderer_, color.r, color.g, color.b, color.a);
    // Plain fills: the software renderer's fastest path, unblended when opaque.
    if (color.a == 255) SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    SDL_RenderFillRectsF(renderer_, bands, count);
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
  } else {
    Plain();
    for (int i = 0; i < count; ++i) mesh_.Rect(bands[i], color);
  }
  if (r <= 0.0f) return;
  const std::array<Piece, 4> masks = Corners(r, color);
  const SDL_FPoint corners[] = {{x1 - r, y0}, {x1 - r, y1 - r}, {x0, y1 - r}, {x0, y0}};
  for (std::size_t i = 0; i < masks.size(); ++i) {
    if (masks[i]) Copy(masks[i], {corners[i].x, corners[i].y, r, r}, Opacity(color));
  }
}

// The corner masks of a rounded rectangle whose radius on whole pixels is `r`, clockwise from
// the top right.
std::array<Piece, 4> SceneRenderer::Corners(float r, SDL_Color color) {
  using Shape = MaskCache::Shape;
  const int whole = static_cast<int>(r);
  return {masks_.Get(Shape::TopRight, whole, Rgb(color)), masks_.Get(Shape::BottomRight, whole, Rgb(color)),
          masks_.Get(Shape::BottomLeft, whole, Rgb(color)), masks_.Get(Shape::TopLeft, whole, Rgb(color))};
}

// Made in the middle of a frame on a graphics card, a mask waits until the drawing queued
// before it is done (it goes into a page that drawing reads): the corners of the frame's
// rounded rectangles are made before anything is drawn.
void SceneRenderer::PrepareCorners(const DrawList& list) {
  for (const DrawItem& item : list.Items()) {
    if (item.kind == DrawItem::Kind::Shape && item.fillMethod == engine::Image::FillMethod::None) {
      const SDL_Color color = ToSdl(item.color);
      const SDL_FPoint half{item.size.x * 0.5f * scale_, item.size.y * 0.5f * scale_};
      const float r = OnWholePixels(Out(item.centre), half, item.radius * scale_).r;
      if (color.a > 0 && r > 0.0f) Corners(r, color);
    } else if (item.kind == DrawItem::Kind::Ring) {
      const Rounded ring = RingOf(item);
      const float r = OnWholePixels(ring.centre, ring.half, ring.radius).r;
      if (ring.color.a > 0 && r > 0.0f) Corners(r, ring.color);
    }
  }
}

void SceneRenderer::Prepare(const DrawList& list) {
  for (const DrawItem* item : unseen_) Ask(*item, PopRaster(item->pop), false);
  // What opens with a pop starts it in the frame it opens in, at a size no frame before has
  // asked for: the sizes below rest it may start at, down to where it is too small to draw, a
  // few of its labels and icons in each frame. On the software renderer its labels only: the
  // drawing thread would need faces of its own to render them in that frame, its heaviest,
  // where an icon costs little and would be kept in colour for a panel that may never open.
  const std::vector<DrawItem>& opening = list.MayShow();
  for (std::size_t n = 0; n < std::min(kMayShowPerFrame, opening.size()); ++n) {
    const DrawItem& item = opening[nextMayShow_++ % opening.size()];
    if (software_ && item.kind == DrawItem::Kind::Icon) continue;
    for (float rest = 0.5f; rest >= kSmallestPopRest && Ask(item, rest, false); rest *= 0.5f) {
    }
  }
  // What opens without one (the game screen) shows them all at rest in that frame. Only on a
  // graphics card: there they go into the pages; the software renderer draws that frame within
  // its budget anyway.
  if (software_) return;
  const std::vector<DrawItem>& resting = list.MayShowAtRest();
  for (std::size_t n = 0; n < std::min(kMayShowPerFrame, resting.size()); ++n) {
    Ask(resting[nextAtRest_++ % resting.size()], 1.0f, false);
  }
}

void SceneRenderer::AskAhead(const DrawList& list) {
  for (const DrawItem& item : list.Items()) {
    if (item.kind != DrawItem::Kind::Text && item.kind != DrawItem::Kind::Icon) continue;
    const float rest = PopRest(item.pop);
    // The worker's share of this frame goes to its labels, which cost several times an icon:
    // the drawing thread rasterises this frame's icons itself.
    if (item.kind == DrawItem::Kind::Text) Ask(item, PopRaster(item.pop), true);
    for (float step = 2.0f * rest; step <= 1.0f; step *= 2.0f) Ask(item, step / item.pop, false);
  }
}

bool SceneRenderer::Ask(const DrawItem& item, float popRaster, bool now) {
  if (item.color.a <= 0.0f || !item.name) return false;
  const float raster = scale_ * popRaster;
  const Uint32 rgb = Rgb(ToSdl(item.color));
  if (item.kind == DrawItem::Kind::Icon) {
    // As IconOf asks for it.
    const bool drawn = item.size.x * raster >= 1.0f && item.size.y * raster >= 1.0f;
    if (drawn && item.size.x * scale_ >= 1.0f && item.size.y * scale_ >= 1.0f) {
      icons_.Ahead(*item.name, {item.size.x * raster, item.size.y * raster}, rgb, now);
    }
    return drawn;
  }
  const float exact = item.fontSize * item.textScale * raster;
  const int pixels = static_cast<int>(std::lround(exact));
  if (pixels >= 2) text_->Ahead(*item.name, item.bold, pixels, rgb, item.size.x * raster, now);
  // On a half pixel (a caption of 38 drawn at 9.5) the frame that draws it may round the other
  // way: its scale is a pop's, which differs from this one in its last bits. On a graphics card
  // only, as the asks of what may open (see Prepare).
  const float below = std::floor(exact);
  if (!software_ && std::fabs(exact - below - 0.5f) < kHalfPixelSlack) {
    const int other = pixels == static_cast<int>(below) ? pixels + 1 : pixels - 1;
    if (other >= 2) text_->Ahead(*item.name, item.bold, other, rgb, item.size.x * raster, false);
  }
  return pixels >= 2;
}

// Nothing within `half` (output pixels, a pixel of rounding added) of the centre is inside
// the clip: the item is kept for Prepare rather than drawn.
bool SceneRenderer::Unseen(const DrawItem& item, SDL_FPoint half) {
  const SDL_FPoint c = Out(item.centre);
  const bool outside = c.x + half.x + 1.0f <= static_cast<float>(clip_.x) ||
                       c.x - half.x - 1.0f >= static_cast<float>(clip_.x + clip_.w) ||
                       c.y + half.y + 1.0f <= static_cast<float>(clip_.y) ||
                       c.y - half.y - 1.0f >= static_cast<float>(clip_.y + clip_.h);
  if (outside) unseen_.push_back(&item);
  return outside;
}

IconCache::Fit SceneRenderer::IconOf(const DrawItem& item) {
  if (item.color.a <= 0.0f || !item.name || item.size.x * scale_ < 1.0f || item.size.y * scale_ < 1.0f) return {};
  const float raster = scale_ * PopRaster(item.pop);
  return icons_.Get(*item.name, {item.size.x * raster, item.size.y * raster}, Rgb(ToSdl(item.color)));
}

void SceneRenderer::DrawIcon(const DrawItem& item) {
  // The icon fits inside its box.
  if (Unseen(item, {item.size.x * 0.5f * scale_, item.size.y * 0.5f * scale_})) return;
  const IconCache::Fit fit = IconOf(item);
  if (!fit.piece) return;
  const SDL_Color tint = ToSdl(item.color);
  const SDL_FPoint c = Out(item.centre);
  const float popped = 1.0f / PopRaster(item.pop);
  if (fit.exact.x > 0.0f) {
    // On whole pixels at its own size: a plain copy, no scaling.
    const SDL_FRect at{std::round(c.x - fit.exact.x * 0.5f), std::round(c.y - fit.exact.y * 0.5f), fit.exact.x,
                       fit.exact.y};
    Copy(fit.piece, Scaled(at, c, popped), Opacity(tint));
    return;
  }
  Copy(fit.piece, Scaled({c.x - fit.size.x * 0.5f, c.y - fit.size.y * 0.5f, fit.size.x, fit.size.y}, c, popped),
       Opacity(tint));
}

const TextCache::Entry* SceneRenderer::LabelOf(const DrawItem& item) {
  if (item.color.a <= 0.0f || !item.name) return nullptr;
  if (std::lround(item.fontSize * item.textScale * scale_) < 2) return nullptr;
  const float raster = scale_ * PopRaster(item.pop);
  const int pixels = static_cast<int>(std::lround(item.fontSize * item.textScale * raster));
  if (pixels < 2) return nullptr;
  const Uint32 rgb = Rgb(ToSdl(item.color));
  const TextCache::Entry* label = &text_->Get(*item.name, item.bold, pixels, rgb);
  // Too wide for its box: drawn smaller, rendered at that smaller size to stay sharp.
  const int fitted = FittedSize(pixels, label->width, item.size.x * raster);
  if (fitted == 0) return nullptr;
  if (fitted != pixels) label = &text_->Get(*item.name, item.bold, fitted, rgb);
  return label->piece ? label : nullptr;
}

void SceneRenderer::DrawText(const DrawItem& item) {
  // A label is at most as wide as its box (or drawn smaller) and less than two ems high.
  const float em = item.fontSize * item.textScale * scale_;
  if (Unseen(item, {item.size.x * 0.5f * scale_, em})) return;
  const TextCache::Entry* label = LabelOf(item);
  if (!label) return;
  const SDL_Color tint = ToSdl(item.color);
  const float room = item.size.x * scale_ * PopRaster(item.pop);
  const float shrink = label->width > room ? room / static_cast<float>(label->width) : 1.0f;
  const float w = static_cast<float>(label->width) * shrink;
  const float h = static_cast<float>(label->height) * shrink;
  const SDL_FPoint c = Out(item.centre);
  float x = c.x - w * 0.5f;
  if (item.alignment == engine::TextAlignment::Left) x = c.x - room * 0.5f;
  if (item.alignment == engine::TextAlignment::Right) x = c.x + room * 0.5f - w;
  // Whole pixels keep the glyphs as crisp as they were rendered.
  const SDL_FPoint at{std::round(x), std::round(c.y - h * 0.5f)};
  const SDL_Rect& ink = label->ink;
  const SDL_FRect where{at.x + static_cast<float>(ink.x) * shrink, at.y + static_cast<float>(ink.y) * shrink,
                        static_cast<float>(ink.w) * shrink, static_cast<float>(ink.h) * shrink};
  Copy(label->piece, Scaled(where, c, 1.0f / PopRaster(item.pop)), Opacity(tint));
}

// A pale core in the chain's colour inside a dark edge: it reads over tiles of any colour,
// its own included.
void SceneRenderer::DrawLine(const DrawItem& item) {
  const SDL_FPoint a = Out(item.start);
  const SDL_FPoint b = Out(item.end);
  const float radius = item.width * 0.5f * scale_;
  if (radius < 0.25f) return;
  const SDL_Color from = ToSdl(item.color);
  const SDL_Color to = ToSdl(item.endColor);
  const Uint8 opacity = std::min(from.a, to.a);
  const Paint edge = Paint::Plain(WithAlpha({27, 31, 59, opacity}, 0.9f));
  Plain();
  CapsuleOutline(a, b, radius, outline_);
  mesh_.Convex(outline_, edge, kFeather);
  const Paint core{Lighter(Lighter(from)), Lighter(Lighter(to)), a, b};
  CapsuleOutline(a, b, radius * 0.55f, outline_);
  mesh_.Convex(outline_, core, kFeather);
}

// Two rings of sparks flying out from the centre, slowing, shrinking and fading; each spark
// has its own reach and size, so the ring does not look stamped.
void SceneRenderer::DrawBurst(const DrawItem& item) {
  const float t = Progress(item);
  const float out = 1.0f - (1.0f - t) * (1.0f - t);
  const float size = std::max(item.size.x, item.size.y) * scale_;
  const SDL_FPoint c = Out(item.centre);
  const SDL_Color color = WithAlpha(ToSdl(item.color), std::pow(1.0f - t, 1.3f));
  constexpr int kSparks = 10;
  for (int i = 0; i < kSparks; ++i) {
    const float reach = 0.8f + 0.1f * static_cast<float>((i * 7) % 5);
    const float grain = 0.7f + 0.2f * static_cast<float>((i * 3) % 4);
    const float a = 2.0f * kPi * static_cast<float>(i) / kSparks + 0.3f;
    const float far = size * (0.3f + 0.6f * out * reach);
    Dot({c.x + far * std::cos(a), c.y + far * std::sin(a)}, size * 0.075f * grain * (1.0f - 0.6f * t), color);
    const float b = a + kPi / kSparks;
    const float near = size * (0.2f + 0.42f * out * (1.8f - reach));
    Dot({c.x + near * std::cos(b), c.y + near * std::sin(b)}, size * 0.045f * (1.0f - 0.5f * t), Lighter(color));
  }
}

// A few sparks rising and drifting off the object, the later ones fainter.
void SceneRenderer::DrawTrail(const DrawItem& item) {
  const float t = Progress(item);
  const float size = std::max(item.size.x, item.size.y) * scale_;
  const SDL_FPoint c = Out(item.centre);
  constexpr int kSparks = 6;
  for (int i = 0; i < kSparks; ++i) {
    const float k = static_cast<float>(i) / kSparks;
    const float sway = std::sin(2.4f * static_cast<float>(i) + 3.0f * t);
    const SDL_FPoint at{c.x + size * (0.45f * sway), c.y - size * (0.1f + (0.5f + 0.4f * k) * t)};
    Dot(at, size * 0.05f * (1.0f - 0.4f * k), WithAlpha(ToSdl(item.color), (1.0f - t) * (1.0f - 0.7f * k)));
  }
}

void SceneRenderer::DrawGlow(const DrawItem& item) {
  const int radius = static_cast<int>(std::lround(std::max(item.size.x, item.size.y) * scale_ * 0.75f));
  Stamp(MaskCache::Shape::Halo, radius, Out(item.centre), 2.0f * static_cast<float>(radius),
        WithAlpha(ToSdl(item.color), 0.7f));
}

// A pale rim of the object's colour just outside it, drawn behind it: the object stands out
// as picked from among its neighbours.
void SceneRenderer::DrawRing(const DrawItem& item) {
  const Rounded ring = RingOf(item);
  FillRoundedRect(ring.centre, ring.half, ring.radius, ring.color);
}

SceneRenderer::Rounded SceneRenderer::RingOf(const DrawItem& item) const {
  const float rim = 9.0f * scale_;
  const SDL_FPoint half{item.size.x * 0.5f * scale_ + rim, item.size.y * 0.5f * scale_ + rim};
  const float radius = 0.18f * std::min(item.size.x, item.size.y) * scale_ + rim;
  return {Out(item.centre), half, radius, Lighter(Lighter(ToSdl(item.color)))};
}

void SceneRenderer::Dot(SDL_FPoint centre, float radius, SDL_Color color) {
  const int whole = static_cast<int>(std::lround(radius));
  Stamp(MaskCache::Shape::Disc, whole, centre, 2.0f * static_cast<float>(whole) + 2.0f, color);
}

void SceneRenderer::Stamp(MaskCache::Shape shape, int radius, SDL_FPoint centre, float size, SDL_Color tint) {
  if (tint.a == 0) return;
  if (const Piece mask = masks_.Get(shape, radius, Rgb(tint))) {
    Copy(mask, {std::round(centre.x - 0.5f * size), std::round(centre.y - 0.5f * size), size, size}, Opacity(tint));
  }
}

void SceneRenderer::Copy(const Piece& piece, const SDL_FRect& where, SDL_Color tint) {
  if (!software_) {
    Use(piece.texture, piece.page >= 0);
    mesh_.Quad(piece.rect, piece.size, where, tint);
    return;
  }
  const bool plain = where.w == static_cast<float>(piece.rect.w) && where.h == static_cast<float>(piece.rect.h) &&
                     where.x == std::floor(where.x) && where.y == std::floor(where.y) && tint.r == 255 &&
                     tint.g == 255 && tint.b == 255;
  if (direct_ && piece.runs && plain && piece.rect.x == 0 && piece.rect.y == 0 &&
      piece.rect.w == piece.runs->Width() && piece.rect.h == piece.runs->Height()) {
    Sync();
    direct_->Blend(*piece.runs, static_cast<int>(where.x), static_cast<int>(where.y), tint.a);
    return;
  }
  Flush();  // what came before stays below
  if (direct_) {
    const int x = static_cast<int>(std::floor(where.x));
    const int y = static_cast<int>(std::floor(where.y));
    direct_->Touched({x, y, static_cast<int>(std::ceil(where.x + where.w)) - x + 1,
                      static_cast<int>(std::ceil(where.y + where.h)) - y + 1});
  }
  SDL_Texture* texture = atlas_->TextureOf(piece);
  if (!texture) return;
  SDL_SetTextureColorMod(texture, tint.r, tint.g, tint.b);
  SDL_SetTextureAlphaMod(texture, tint.a);
  SDL_RenderCopyF(renderer_, texture, &piece.rect, &where);
}

}  // namespace backends
