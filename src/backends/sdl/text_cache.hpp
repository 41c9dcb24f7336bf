#pragma once

#include <SDL.h>

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "backends/sdl/font_files.hpp"
#include "backends/sdl/label_faces.hpp"
#include "backends/sdl/label_worker.hpp"
#include "backends/sdl/texture_atlas.hpp"

namespace backends {

// Labels rendered once per (text, face, pixel size, colour) into textures of that colour, so
// that drawing them blends without tinting (a software renderer copies an untinted texture
// many times faster); a fade only sets their opacity. A label that stays on the screen
// moves into the atlas's pages (Promote); one that shows for a few frames only (a count
// running up) keeps a texture of its own, so that it takes no room there. Entries not used
// for a while are released. Labels asked for ahead (Ahead) are rendered on a worker: those a
// frame needs that it has ready cost only their upload. The first frame's labels are rendered
// here; the faces then go to the worker, and the cache opens a set of its own again only when
// it must render a label itself (the menu of a first start never does): one the worker is
// asked for is waited for a little first.
class TextCache {
 public:
  struct Entry {
    Piece piece;      // the inked part only: no pixels to draw for the line's empty margins
    int width = 0;    // the whole label's size
    int height = 0;
    SDL_Rect ink{};   // where the piece lies in the whole label
  };

  // nullptr with `error` set when a face cannot be opened.
  static std::unique_ptr<TextCache> Create(TextureAtlas& atlas, const FontFiles& fonts, std::string& error);
  ~TextCache();
  TextCache(const TextCache&) = delete;
  TextCache& operator=(const TextCache&) = delete;

  // The label at `pixelSize` (an em in output pixels) in the colour 0xRRGGBB; an empty entry
  // when it cannot be rendered. Valid until the next EndFrame or Promote.
  const Entry& Get(std::string_view text, bool bold, int pixelSize, std::uint32_t rgb);
  // Releases the entries the last `kKeepFrames` frames did not use.
  void EndFrame();
  // Moves the labels that have stayed `kLastingFrames` into the atlas's pages until
  // `deadline`, the rest in later frames. For the start of a frame: writing into a page that
  // the frame already draws from waits until that drawing is done.
  void Promote(std::chrono::steady_clock::time_point deadline);
  // Asks the worker for the label (and for it at the size that fits `room` pixels, when it is
  // wider) unless it is here already (from the second frame on). `now`: for this frame.
  void Ahead(std::string_view text, bool bold, int pixelSize, std::uint32_t rgb, float room, bool now);
  // Keeps the labels the worker has rendered ahead until `deadline`: for the start of a frame.
  // The rest wait with the worker for a later frame, or for the frame that draws them.
  void Collect(std::chrono::steady_clock::time_point deadline);
  std::size_t Size() const { return entries_.size(); }
  // Its worker, which rasterises icons as well.
  LabelWorker& Worker() { return worker_; }

  static constexpr std::uint64_t kKeepFrames = 600;
  // Frames a label is drawn in before it moves into the atlas.
  static constexpr int kLastingFrames = 30;
  // How long a frame may wait for the worker's labels while the cache has no faces: opening a
  // set costs about 0.45 ms, and the first labels on it twice those on the worker's warm one.
  static constexpr std::chrono::microseconds kAwaitBudget{1000};

 private:
  using Key = LabelKey;
  using Surface = LabelRaster::Surface;
  struct Slot {
    Entry entry;
    std::uint64_t lastUsed = 0;
    int framesUsed = 1;
    // Its inked pixels while it may yet move into a page and was drawn in the last frame:
    // moving it then costs an upload, where rendering it again costs up to a millisecond.
    Surface waiting;
  };

  TextCache(TextureAtlas& atlas, std::unique_ptr<LabelFaces> faces, const FontFiles& fonts);
  // The label stored; `keep`, if given, receives the inked pixels.
  Entry Place(LabelRaster raster, bool lasting, Surface* keep = nullptr);
  // A new slot for the label, rendered by the worker or else here.
  Slot Made(const LabelKeyView& key);
  // The label rendered on this thread, with its faces opened again if they went to the worker.
  LabelRaster Render(const LabelKeyView& key);

  TextureAtlas& atlas_;
  FontFiles fonts_;
  std::unique_ptr<LabelFaces> faces_;  // the drawing thread's; none after the first frame until needed
  bool handedOver_ = false;            // faces_ went to the worker
  // Until when this frame waits for the worker's labels, from the first it waits for.
  std::optional<std::chrono::steady_clock::time_point> awaitUntil_;
  std::unordered_map<Key, Slot, LabelKeyHash, LabelKeyEqual> entries_;
  std::vector<Key> lasting_;  // to move into a page
  std::uint64_t frame_ = 0;
  // Last: it stops before the rest goes.
  LabelWorker worker_;
};

}  // namespace backends
