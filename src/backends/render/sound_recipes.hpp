#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace backends {

// Every clip the desktop game can play, synthesised by our own code: the scene's named
// sounds and the background music. Mono samples in -1..1.
std::vector<std::string> SynthesizedClipNames();
// Empty for a name without a recipe.
std::vector<float> SynthesizeClip(std::string_view name, int sampleRate);
// The same clip as 16-bit samples (-32767..32767), made without holding it in floats whole.
std::vector<std::int16_t> SynthesizeClip16(std::string_view name, int sampleRate);
// The same samples handed to `use` a piece at a time, in order (a file can take them as
// they come, so the clip is never whole in memory).
void SynthesizeClip16(std::string_view name, int sampleRate, const std::function<void(std::span<const std::int16_t>)>& use);

// One clip synthesised a piece at a time, so that a long clip (the music takes about 0.1 s)
// can be spread over frames without holding any of them up.
class ClipSynthesis {
 public:
  ClipSynthesis(std::string_view name, int sampleRate);
  ~ClipSynthesis();
  ClipSynthesis(ClipSynthesis&&) noexcept;
  ClipSynthesis& operator=(ClipSynthesis&&) noexcept;

  // Adds pieces until `budget` has passed (at least one piece a call); true once complete.
  bool Advance(std::chrono::steady_clock::duration budget);
  // The complete clip, as SynthesizeClip gives it; empty before Advance returned true.
  std::vector<float> Take();

 private:
  struct State;
  std::unique_ptr<State> state_;
};

}  // namespace backends
