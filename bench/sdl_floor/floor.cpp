// The least a desktop game of our shape can cost: a portrait window, a renderer, one line of
// text drawn every frame. The desktop game is measured against it (bench/measure_desktop.sh).
//
//   TARNVELT_REPORT_FIRST_FRAME=1  after the first present, prints `first-frame-us <wall clock
//                                  in microseconds>` to standard error
//   --frames N                     quits after N presented frames
//   --music                        no window: plays a looping tone on SDL's audio device
//                                  (SDL_AUDIODRIVER chooses the driver) in buffers of the
//                                  game's size until SIGTERM or SIGINT: the least a still
//                                  screen with music playing can cost

#include <SDL.h>
#include <SDL_ttf.h>
#include <fontconfig/fontconfig.h>
#include <pthread.h>

#include <algorithm>
#include <cmath>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <numbers>
#include <string>
#include <vector>

namespace {

constexpr int kWindowWidth = 540;
constexpr int kWindowHeight = 960;
constexpr int kLogicalWidth = 1080;
constexpr int kLogicalHeight = 1920;
constexpr int kFontSize = 96;
constexpr Uint64 kFramesPerSecond = 60;
constexpr int kSampleRate = 44100;
constexpr int kBufferFrames = 2048;  // as the game's device
constexpr double kToneHz = 441.0;    // a whole number of periods a second: the loop has no seam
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

bool HasFlag(int argc, char** argv, const char* flag) {
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], flag) == 0) return true;
  }
  return false;
}

// One second of a quiet stereo tone, 16-bit, and where the device reads next.
struct Tone {
  std::vector<std::int16_t> samples;
  std::size_t next = 0;
};

void FillWithTone(void* userdata, Uint8* stream, int bytes) {
  auto& tone = *static_cast<Tone*>(userdata);
  const std::size_t total = tone.samples.size() * sizeof(std::int16_t);
  for (std::size_t written = 0; written < static_cast<std::size_t>(bytes);) {
    const std::size_t run = std::min(static_cast<std::size_t>(bytes) - written, total - tone.next);
    std::memcpy(stream + written, reinterpret_cast<const Uint8*>(tone.samples.data()) + tone.next, run);
    written += run;
    tone.next = (tone.next + run) % total;
  }
}

int PlayMusic() {
  // Blocked before SDL starts its audio thread, which inherits the mask: only sigwait sees them.
  sigset_t quit;
  sigemptyset(&quit);
  sigaddset(&quit, SIGTERM);
  sigaddset(&quit, SIGINT);
  pthread_sigmask(SIG_BLOCK, &quit, nullptr);
  if (SDL_Init(SDL_INIT_AUDIO) != 0) {
    std::fprintf(stderr, "floor: %s\n", SDL_GetError());
    return 1;
  }
  Tone tone;
  for (int i = 0; i < kSampleRate; ++i) {
    const auto value = static_cast<std::int16_t>(std::lround(8000.0 * std::sin(2.0 * std::numbers::pi * kToneHz * i / kSampleRate)));
    tone.samples.insert(tone.samples.end(), 2, value);
  }
  SDL_AudioSpec wanted{};
  wanted.freq = kSampleRate;
  wanted.format = AUDIO_S16SYS;
  wanted.channels = 2;
  wanted.samples = kBufferFrames;
  wanted.callback = &FillWithTone;
  wanted.userdata = &tone;
  const SDL_AudioDeviceID device = SDL_OpenAudioDevice(nullptr, 0, &wanted, nullptr, 0);
  if (device == 0) {
    std::fprintf(stderr, "floor: %s\n", SDL_GetError());
    SDL_Quit();
    return 1;
  }
  SDL_PauseAudioDevice(device, 0);
  int signal = 0;
  sigwait(&quit, &signal);
  SDL_CloseAudioDevice(device);
  SDL_Quit();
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
  if (HasFlag(argc, argv, "--music")) return PlayMusic();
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
