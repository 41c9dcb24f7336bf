// The least a desktop game of our shape can cost: a portrait window, a renderer, one line of
// text drawn every frame. The desktop game is measured against it (bench/measure_desktop.sh).
//
//   TARNVELT_REPORT_FIRST_FRAME=1  after the first present, prints `first-frame-us <wall clock
//                                  in microseconds>` to standard error
//   --frames N                     quits after N presented frames

#include <SDL.h>
#include <SDL_ttf.h>
#include <fontconfig/fontconfig.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>

namespace {

constexpr int kWindowWidth = 540;
constexpr int kWindowHeight = 960;
constexpr int kLogicalWidth = 1080;
constexpr int kLogicalHeight = 1920;
constexpr int kFontSize = 96;
constexpr Uint64 kFramesPerSecond = 60;
constexpr const char* kFallbackFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

std::string FontPath() {
  std::string path = kFallbackFont;
  if (!FcInit()) return path;
  FcPattern* pattern = FcNameParse(reinterpret_cast<const FcChar8*>("DejaVu Sans"));
  FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
  FcDefaultSubstitute(pattern);
  FcResult result = FcResultNoMatch;
  if (FcPattern* match = FcFontMatch(nullptr, pattern, &result)) {
    FcChar8* file = nullptr;
    if (FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch) path = reinterpret_cast<const char*>(file);
    FcPatternDestroy(match);
  }
  FcPatternDestroy(pattern);
  return path;
}

long long WallClockMicroseconds() {
  timespec now{};
  clock_gettime(CLOCK_REALTIME, &now);
  return static_cast<long long>(now.tv_sec) * 1000000LL + now.tv_nsec / 1000;
}

// 0: run until asked to quit.
long FrameLimit(int argc, char** argv) {
  for (int i = 1; i + 1 < argc; ++i) {
    if (std::strcmp(argv[i], "--frames") == 0) return std::strtol(argv[i + 1], nullptr, 10);
  }
  return 0;
}

bool ReportFirstFrame() {
  const char* value = std::getenv("TARNVELT_REPORT_FIRST_FRAME");
  return value && std::strcmp(value, "1") == 0;
}

SDL_Renderer* CreateRenderer(SDL_Window* window) {
  // SDL_RENDER_DRIVER, when set, chooses the driver.
  if (SDL_Renderer* renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC)) {
    return renderer;
  }
  return SDL_CreateRenderer(window, -1, 0);
}

SDL_Texture* Label(SDL_Renderer* renderer, const char* text, SDL_Rect& bounds) {
  TTF_Font* font = TTF_OpenFont(FontPath().c_str(), kFontSize);
  if (!font) return nullptr;
  SDL_Surface* surface = TTF_RenderUTF8_Blended(font, text, SDL_Color{255, 255, 255, 255});
  TTF_CloseFont(font);
  if (!surface) return nullptr;
  bounds = {(kLogicalWidth - surface->w) / 2, (kLogicalHeight - surface->h) / 2, surface->w, surface->h};
  SDL_Texture* texture = SDL_CreateTextureFromSurface(renderer, surface);
  SDL_FreeSurface(surface);
  return texture;
}

bool QuitRequested() {
  SDL_Event event;
  bool quit = false;
  while (SDL_PollEvent(&event)) quit = quit || event.type == SDL_QUIT;
  return quit;
}

// Sleeps to the next frame's start. Kept with vsync too: a present may return at once (some
// virtual displays and compositors), and the loop must not spin then. When the present did
// wait, the deadline has nearly come and the sleep is short.
class FramePacer {
 public:
  FramePacer() : period_(SDL_GetPerformanceFrequency() / kFramesPerSecond), next_(SDL_GetPerformanceCounter()) {}
  void Wait() {
    next_ += period_;
    const Uint64 now = SDL_GetPerformanceCounter();
    if (now >= next_) {
      next_ = now;  // late: start afresh rather than race to catch up
      return;
    }
    SDL_Delay(static_cast<Uint32>((next_ - now) * 1000 / SDL_GetPerformanceFrequency()));
  }

 private:
  Uint64 period_;
  Uint64 next_;
};

int Run(SDL_Renderer* renderer, long frameLimit) {
  SDL_RenderSetLogicalSize(renderer, kLogicalWidth, kLogicalHeight);
  SDL_Rect bounds{};
  SDL_Texture* label = Label(renderer, "Tarnvelt", bounds);
  if (!label) {
    std::fprintf(stderr, "floor: no label: %s\n", SDL_GetError());
    return 1;
  }
  const bool report = ReportFirstFrame();
  FramePacer pacer;
  for (long frame = 0; frameLimit == 0 || frame < frameLimit; ++frame) {
    if (QuitRequested()) break;
    SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);  // the letterbox bars
    SDL_RenderClear(renderer);
    SDL_SetRenderDrawColor(renderer, 32, 40, 64, 255);
    const SDL_Rect screen{0, 0, kLogicalWidth, kLogicalHeight};
    SDL_RenderFillRect(renderer, &screen);
    SDL_RenderCopy(renderer, label, nullptr, &bounds);
    SDL_RenderPresent(renderer);
    if (frame == 0 && report) {
      std::fprintf(stderr, "first-frame-us %lld\n", WallClockMicroseconds());
      std::fflush(stderr);
    }
    pacer.Wait();
  }
  SDL_DestroyTexture(label);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (SDL_Init(SDL_INIT_VIDEO) != 0 || TTF_Init() != 0) {
    std::fprintf(stderr, "floor: %s\n", SDL_GetError());
    return 1;
  }
  SDL_Window* window = SDL_CreateWindow("Tarnvelt floor", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, kWindowWidth,
                                        kWindowHeight, SDL_WINDOW_RESIZABLE);
  SDL_Renderer* renderer = window ? CreateRenderer(window) : nullptr;
  int status = 1;
  if (renderer) {
    SDL_RendererInfo info{};
    SDL_GetRendererInfo(renderer, &info);
    std::fprintf(stderr, "renderer %s vsync %d\n", info.name, (info.flags & SDL_RENDERER_PRESENTVSYNC) ? 1 : 0);
    status = Run(renderer, FrameLimit(argc, argv));
    SDL_DestroyRenderer(renderer);
  } else {
    std::fprintf(stderr, "floor: %s\n", SDL_GetError());
  }
  if (window) SDL_DestroyWindow(window);
  TTF_Quit();
  SDL_Quit();
  return status;
}
