/*
 * Opens the SDL_mixer shared library at run time and fills a table of function pointers from it.
 * The first Get settles the outcome, a full table or an error text, and later calls repeat it
 * without trying again.
 */
#include "backends/sdl/mixer_library.hpp"

#include <dlfcn.h>

#include <mutex>

namespace backends {

namespace {

constexpr const char* kLibrary = "libSDL2_mixer-2.0.so.0";

// The cast takes its type from the member passed in, so name and member must belong together:
// nothing checks the pair.
template <class Function>
bool Bind(void* library, const char* name, Function& function, std::string& error) {
  function = reinterpret_cast<Function>(dlsym(library, name));
  if (!function) error = std::string(kLibrary) + " has no " + name;
  return function != nullptr;
}

MixerLibrary Load(std::string& error) {
  MixerLibrary mixer;
  void* library = dlopen(kLibrary, RTLD_NOW | RTLD_LOCAL);
  if (!library) {
    error = dlerror();
    return mixer;
  }
  // The chain stops at the first missing name, so the error reports that one and later members
  // stay null.
  const bool complete = Bind(library, "Mix_OpenAudio", mixer.OpenAudio, error) &&
                        Bind(library, "Mix_CloseAudio", mixer.CloseAudio, error) &&
                        Bind(library, "Mix_QuerySpec", mixer.QuerySpec, error) &&
                        Bind(library, "Mix_AllocateChannels", mixer.AllocateChannels, error) &&
                        Bind(library, "Mix_QuickLoad_RAW", mixer.QuickLoadRaw, error) &&
                        Bind(library, "Mix_FreeChunk", mixer.FreeChunk, error) &&
                        Bind(library, "Mix_Volume", mixer.Volume, error) &&
                        Bind(library, "Mix_PlayChannelTimed", mixer.PlayChannelTimed, error) &&
                        Bind(library, "Mix_HaltChannel", mixer.HaltChannel, error) &&
                        Bind(library, "Mix_Playing", mixer.Playing, error);
  // Get tests this pointer alone, so clearing it makes a partly bound table count as not loaded.
  if (!complete) mixer.OpenAudio = nullptr;
  return mixer;
}

}  // namespace

const MixerLibrary* MixerLibrary::Get(std::string& error) {
  static std::once_flag once;
  static MixerLibrary mixer;
  static std::string loadError;
  std::call_once(once, [] { mixer = Load(loadError); });
  if (!mixer.OpenAudio) {
    error = loadError;
    return nullptr;
  }
  return &mixer;
}

}  // namespace backends
