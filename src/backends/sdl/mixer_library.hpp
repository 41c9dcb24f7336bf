#pragma once

#include <SDL_mixer.h>

#include <string>

namespace backends {

// SDL2_mixer, loaded when the game first opens a sound device instead of at start-up: it
// brings some twenty codec libraries along that the first frame does not need, and a machine
// without sound never loads them at all.
struct MixerLibrary {
  decltype(&Mix_OpenAudio) OpenAudio = nullptr;
  decltype(&Mix_CloseAudio) CloseAudio = nullptr;
  decltype(&Mix_QuerySpec) QuerySpec = nullptr;
  decltype(&Mix_AllocateChannels) AllocateChannels = nullptr;
  decltype(&Mix_QuickLoad_RAW) QuickLoadRaw = nullptr;
  decltype(&Mix_FreeChunk) FreeChunk = nullptr;
  decltype(&Mix_Volume) Volume = nullptr;
  decltype(&Mix_PlayChannelTimed) PlayChannelTimed = nullptr;
  decltype(&Mix_HaltChannel) HaltChannel = nullptr;
  decltype(&Mix_Playing) Playing = nullptr;

  // Loaded once and kept for the life of the process; nullptr with `error` set when the
  // library or one of its functions is missing.
  static const MixerLibrary* Get(std::string& error);
};

}  // namespace backends
