#include "backends/render/sound_recipes.hpp"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <utility>

#include "scene/sound_list.hpp"

namespace backends {

namespace {

constexpr float kTau = 6.28318530718f;
// Every clip is scaled so its loudest sample sits here: equal footing, headroom, no clipping.
constexpr float kPeak = 0.89f;
// Silence after the last voice, so the mixer never cuts a tail.
constexpr float kTailSeconds = 0.01f;

enum class Wave { Sine, Triangle, Noise };

// Strike: a quick rise, then dies away. Swell: fades in and out over `attack` and holds
// between, so swells that overlap by `attack` cross-fade at constant level.
enum class Contour { Strike, Swell };

// One voice of a sound: a tone (or low-passed noise) gliding exponentially from fromHz to
// toHz. For noise the frequencies are the filter's cut-off.
struct Partial {
  float start;   // seconds from the sound's start; may be negative in a loop
  float length;  // seconds
  float fromHz;
  float toHz;
  float gain;
  float attack;  // seconds; at least a few milliseconds, so no voice starts with a click
  Wave wave;
  Contour contour = Contour::Strike;
};
using Recipe = std::vector<Partial>;

struct NamedPartial {
  const char* sound;
  Partial partial;
};

// The sounds named by what they mean.
const NamedPartial kEffects[] = {
    // A soft pop.
    {"PanelShow", {0.000f, 0.090f, 380.0f, 760.0f, 0.50f, 0.004f, Wave::Sine}},
    {"PanelShow", {0.000f, 0.050f, 1520.0f, 1900.0f, 0.10f, 0.004f, Wave::Sine}},
    // A descending blip.
    {"TileBack", {0.000f, 0.130f, 880.0f, 440.0f, 0.40f, 0.004f, Wave::Triangle}},
    {"TileBack", {0.000f, 0.090f, 1760.0f, 880.0f, 0.08f, 0.004f, Wave::Sine}},
    // A whoosh: noise whose brightness sweeps up and back.
    {"Swipe", {0.000f, 0.240f, 300.0f, 5000.0f, 0.55f, 0.110f, Wave::Noise}},
    {"Swipe", {0.060f, 0.200f, 2500.0f, 600.0f, 0.20f, 0.080f, Wave::Noise}},
    // A short wooden tick.
    {"ButtonClick", {0.000f, 0.030f, 1800.0f, 1200.0f, 0.25f, 0.002f, Wave::Sine}},
    {"ButtonClick", {0.000f, 0.050f, 900.0f, 700.0f, 0.30f, 0.002f, Wave::Triangle}},
    // A thud: a falling low tone, its octave for small speakers, a burst of dull noise.
    {"HammerHit", {0.000f, 0.360f, 140.0f, 50.0f, 0.80f, 0.003f, Wave::Sine}},
    {"HammerHit", {0.000f, 0.200f, 280.0f, 100.0f, 0.30f, 0.003f, Wave::Sine}},
    {"HammerHit", {0.000f, 0.110f, 900.0f, 120.0f, 0.55f, 0.002f, Wave::Noise}},
    // A sparkle: quick high pings over a hiss.
    {"RemoveTile", {0.000f, 0.160f, 1567.98f, 1567.98f, 0.30f, 0.003f, Wave::Sine}},
    {"RemoveTile", {0.045f, 0.160f, 2093.00f, 2093.00f, 0.28f, 0.003f, Wave::Sine}},
    {"RemoveTile", {0.090f, 0.160f, 2637.02f, 2637.02f, 0.26f, 0.003f, Wave::Sine}},
    {"RemoveTile", {0.135f, 0.200f, 3135.96f, 3135.96f, 0.24f, 0.003f, Wave::Sine}},
    {"RemoveTile", {0.000f, 0.300f, 6000.0f, 9000.0f, 0.06f, 0.050f, Wave::Noise}},
    // A falling, sad motif.
    {"LevelFail", {0.000f, 0.260f, 523.25f, 493.88f, 0.42f, 0.008f, Wave::Triangle}},
    {"LevelFail", {0.250f, 0.260f, 466.16f, 440.00f, 0.42f, 0.008f, Wave::Triangle}},
    {"LevelFail", {0.500f, 0.260f, 415.30f, 392.00f, 0.42f, 0.008f, Wave::Triangle}},
    {"LevelFail", {0.750f, 0.700f, 392.00f, 349.23f, 0.42f, 0.010f, Wave::Triangle}},
    {"LevelFail", {0.750f, 0.700f, 196.00f, 174.61f, 0.22f, 0.010f, Wave::Sine}},
};

constexpr int kChainTones = 14;
constexpr int kLevels = 7;

float Semitones(float hz, float steps) { return hz * std::exp2(steps / 12.0f); }

// "1" … "14": a major pentatonic ladder from middle C, each a mallet-like note with a soft
// octave and a brief bright overtone, gliding a little upwards.
Recipe ChainTone(int step) {
  constexpr float kLadder[5] = {0.0f, 2.0f, 4.0f, 7.0f, 9.0f};
  const int index = step - 1;
  const float hz = Semitones(261.63f, 12.0f * static_cast<float>(index / 5) + kLadder[index % 5]);
  const float glide = 1.015f;
  return {
      {0.0f, 0.240f, hz, hz * glide, 0.50f, 0.004f, Wave::Sine},
      {0.0f, 0.120f, 2.0f * hz, 2.0f * hz * glide, 0.12f, 0.004f, Wave::Sine},
      {0.0f, 0.050f, 4.0f * hz, 4.0f * hz * glide, 0.05f, 0.003f, Wave::Sine},
  };
}

// "Level0" … "Level6": an arpeggio up the major chord, one note longer and a semitone higher
// per level, landing on a held chord that lasts longer, with a bass from the fourth level on.
Recipe Fanfare(int level) {
  constexpr float kChordTones[] = {0.0f, 4.0f, 7.0f, 12.0f, 16.0f, 19.0f, 24.0f, 28.0f, 31.0f, 36.0f};
  constexpr float kStep = 0.085f;
  const float root = Semitones(196.0f, static_cast<float>(level));
  const int notes = 3 + level;
  Recipe recipe;
  for (int i = 0; i < notes; ++i) {
    const float hz = Semitones(root, kChordTones[i]);
    recipe.push_back({static_cast<float>(i) * kStep, 0.16f, hz, hz, 0.34f, 0.006f, Wave::Triangle});
  }
  const float chordAt = static_cast<float>(notes) * kStep;
  const float hold = 0.5f + 0.1f * static_cast<float>(level);
  const float top = Semitones(root, kChordTones[notes]);
  recipe.push_back({chordAt, hold, top, top, 0.36f, 0.008f, Wave::Triangle});
  for (int below = 1; below <= 2; ++below) {
    const float hz = Semitones(root, kChordTones[notes - below]);
    recipe.push_back({chordAt, hold, hz, hz, 0.15f, 0.010f, Wave::Sine});
  }
  if (level >= 3) recipe.push_back({chordAt, hold, root / 2.0f, root / 2.0f, 0.25f, 0.012f, Wave::Sine});
  return recipe;
}

// The background music: I-vi-IV-V, four seconds a chord; a warm, slightly detuned pad that
// cross-fades from chord to chord, a soft bass and a slow music-box arpeggio. The voices that
// run past the end wrap round to the start, so the loop has no seam.
constexpr float kMusicSeconds = 16.0f;

Recipe Music() {
  constexpr float kChordSeconds = 4.0f;
  constexpr float kFade = 1.5f;
  constexpr float kChords[4][3] = {
      {261.63f, 329.63f, 392.00f},  // C
      {220.00f, 261.63f, 329.63f},  // A minor
      {174.61f, 220.00f, 261.63f},  // F
      {196.00f, 246.94f, 293.66f},  // G
  };
  // Which chord tone (two octaves up) each of the eight plucks of a chord plays.
  constexpr int kArpeggio[8] = {0, 1, 2, 1, 0, 2, 1, 2};
  constexpr float kPluckStep = kChordSeconds / 8.0f;
  Recipe recipe;
  for (int c = 0; c < 4; ++c) {
    const float begin = static_cast<float>(c) * kChordSeconds;
    for (float hz : kChords[c]) {
      for (float detune : {0.997f, 1.003f}) {
        recipe.push_back({begin - kFade / 2.0f, kChordSeconds + kFade, hz * detune, hz * detune, 0.035f, kFade,
                          Wave::Sine, Contour::Swell});
      }
    }
    const float bass = kChords[c][0] / 2.0f;
    recipe.push_back({begin, 2.5f, bass, bass, 0.12f, 0.030f, Wave::Sine});
    for (int i = 0; i < 8; ++i) {
      const float hz = kChords[c][kArpeggio[i]] * 2.0f;
      const float at = begin + static_cast<float>(i) * kPluckStep;
      recipe.push_back({at, 1.2f, hz, hz, 0.070f, 0.008f, Wave::Sine});
      recipe.push_back({at, 0.4f, 2.0f * hz, 2.0f * hz, 0.018f, 0.006f, Wave::Sine});
    }
  }
  return recipe;
}

// The same noise on every run, different per sound.
class Noise {
 public:
  explicit Noise(std::uint32_t seed) : state_(seed | 1u) {}
  float Next() {
    state_ = state_ * 1664525u + 1013904223u;
    return static_cast<float>(state_ >> 8) / 8388608.0f - 1.0f;
  }

 private:
  std::uint32_t state_;
};

std::uint32_t Seed(std::string_view name) {
  std::uint32_t hash = 2166136261u;
  for (char c : name) hash = (hash ^ static_cast<unsigned char>(c)) * 16777619u;
  return hash;
}

float Shape(Wave wave, float phase) {
  switch (wave) {
    case Wave::Sine: return std::sin(kTau * phase);
    // Starts at zero like the sine.
    case Wave::Triangle: return 1.0f - 4.0f * std::fabs(std::fmod(phase + 0.25f, 1.0f) - 0.5f);
    case Wave::Noise: return 0.0f;
  }
  return 0.0f;
}

// 0 → 1 with zero slope at both ends.
float Ramp(float x) {
  const float s = std::sin(kTau / 4.0f * std::clamp(x, 0.0f, 1.0f));
  return s * s;
}

float Level(const Partial& p, float t) {
  const float rise = Ramp(t / p.attack);
  if (p.contour == Contour::Swell) return rise * Ramp((p.length - t) / p.attack);
  const float rest = std::clamp(1.0f - (t - p.attack) / std::max(p.length - p.attack, 1e-4f), 0.0f, 1.0f);
  return t < p.attack ? rise : rest * rest;
}

// A voice on its way through its samples: what its next sample needs.
struct VoiceState {
  long index = 0;  // samples of the voice made so far
  float hz = 0.0f;
  float phase = 0.0f;
  float filtered = 0.0f;
  Noise noise{1u};
};

// The voice's next sample, at its gain and level.
float NextSample(const Partial& p, float rate, float glide, VoiceState& v) {
  float value;
  if (p.wave == Wave::Noise) {
    const float k = 1.0f - std::exp(-kTau * v.hz / rate);  // one-pole low-pass
    v.filtered += k * (v.noise.Next() - v.filtered);
    value = v.filtered;
  } else {
    value = Shape(p.wave, v.phase);
    v.phase += v.hz / rate;
    v.phase -= std::floor(v.phase);
  }
  const float sample = value * p.gain * Level(p, static_cast<float>(v.index) / rate);
  v.hz *= glide;
  ++v.index;
  return sample;
}

float End(const Recipe& recipe) {
  float end = 0.0f;
  for (const Partial& p : recipe) end = std::max(end, p.start + p.length);
  return end;
}

void Normalize(std::vector<float>& samples) {
  float peak = 0.0f;
  for (float s : samples) peak = std::max(peak, std::fabs(s));
  if (peak == 0.0f) return;
  for (float& s : samples) s *= kPeak / peak;
}

Recipe RecipeFor(std::string_view name) {
  for (int step = 1; step <= kChainTones; ++step) {
    if (name == std::to_string(step)) return ChainTone(step);
  }
  for (int level = 0; level < kLevels; ++level) {
    if (name == "Level" + std::to_string(level)) return Fanfare(level);
  }
  Recipe recipe;
  for (const NamedPartial& effect : kEffects) {
    if (name == effect.sound) recipe.push_back(effect.partial);
  }
  return recipe;
}

// A clip's voices laid on its length, each run of a voice that lands on consecutive samples
// (a voice that runs past the end of a loop wraps round to its start) one stretch. The clip
// is rendered a piece at a time, in order, so that it never needs to be held in floats whole;
// each sample sums its voices in recipe order, so any split gives the same clip.
class ClipScore {
 public:
  ClipScore(std::string_view name, int sampleRate) : rate_(static_cast<float>(sampleRate)) {
    if (sampleRate <= 0) return;
    float seconds = kMusicSeconds;
    if (name == tarnvelt::kMusicClip) {
      recipe_ = Music();
    } else {
      recipe_ = RecipeFor(name);
      seconds = End(recipe_) + kTailSeconds;
    }
    if (recipe_.empty()) return;
    size_ = std::lround(seconds * rate_);
    // The voices draw on one noise stream in recipe order.
    Noise noise(Seed(name));
    for (std::size_t k = 0; k < recipe_.size(); ++k) Lay(k, noise);
  }

  long Size() const { return size_; }

  // Adds samples [begin, begin + out.size()) into `out`; each call starts where the last one
  // ended (at 0 after Rewind).
  void Render(long begin, std::span<float> out) {
    const long end = begin + static_cast<long>(out.size());
    for (Stretch& s : stretches_) {
      const long from = std::max(begin, s.at);
      const long to = std::min(end, s.at + s.length);
      const Partial& p = recipe_[s.partial];
      for (long j = from; j < to; ++j) out[static_cast<std::size_t>(j - begin)] += NextSample(p, rate_, s.glide, s.now);
    }
  }

  void Rewind() {
    for (Stretch& s : stretches_) s.now = s.start;
  }

 private:
  struct Stretch {
    std::size_t partial;
    long at;  // its first sample in the clip
    long length;
    float glide;
    VoiceState start;
    VoiceState now;
  };

  void Lay(std::size_t k, Noise& noise) {
    const Partial& p = recipe_[k];
    const long first = ((std::lround(p.start * rate_) % size_) + size_) % size_;
    const long count = std::lround(p.length * rate_);
    const float glide = std::pow(p.toHz / p.fromHz, 1.0f / static_cast<float>(std::max(count, 1L)));
    VoiceState voice;
    voice.hz = p.fromHz;
    voice.noise = noise;
    for (long done = 0, at = first; done < count; at = 0) {
      const long length = std::min(count - done, size_ - at);
      stretches_.push_back({k, at, length, glide, voice, voice});
      done += length;
      // Where the voice is when it wraps round.
      for (long i = 0; done < count && i < length; ++i) NextSample(p, rate_, glide, voice);
    }
    if (p.wave == Wave::Noise) {
      for (long i = 0; i < count; ++i) noise.Next();
    }
  }

  float rate_;
  long size_ = 0;
  Recipe recipe_;
  std::vector<Stretch> stretches_;
};

// Samples made a piece at a time: floats for a piece, never for the whole clip.
constexpr long kPieceSamples = 4096;

// Calls `use(begin, piece)` for every piece of the clip, in order.
template <class Use>
void RenderInPieces(ClipScore& score, Use use) {
  std::vector<float> piece;
  for (long begin = 0; begin < score.Size(); begin += kPieceSamples) {
    piece.assign(static_cast<std::size_t>(std::min(kPieceSamples, score.Size() - begin)), 0.0f);
    score.Render(begin, piece);
    use(begin, piece);
  }
}

// Calls `use(begin, piece, rounded)` for every piece of the clip, in order, where `rounded`
// turns a float of the piece into its 16-bit sample. Twice through the clip: the loudest
// sample first, for the scale, then the samples themselves.
template <class Use>
void Render16(ClipScore& score, Use use) {
  float peak = 0.0f;
  RenderInPieces(score, [&](long, std::span<const float> piece) {
    for (float s : piece) peak = std::max(peak, std::fabs(s));
  });
  score.Rewind();
  const float scale = peak == 0.0f ? 1.0f : kPeak / peak;
  const auto rounded = [scale](float s) { return static_cast<std::int16_t>(std::lround(s * scale * 32767.0f)); };
  RenderInPieces(score, [&](long begin, std::span<const float> piece) { use(begin, piece, rounded); });
}

}  // namespace

std::vector<std::string> SynthesizedClipNames() {
  std::vector<std::string> names;
  for (const tarnvelt::Sound& sound : tarnvelt::SoundList()) names.push_back(sound.clip);
  names.emplace_back(tarnvelt::kMusicClip);
  return names;
}

std::vector<float> SynthesizeClip(std::string_view name, int sampleRate) {
  ClipScore score(name, sampleRate);
  std::vector<float> samples(static_cast<std::size_t>(score.Size()), 0.0f);
  score.Render(0, samples);
  Normalize(samples);
  return samples;
}

void SynthesizeClip16(std::string_view name, int sampleRate, const std::function<void(std::span<const std::int16_t>)>& use) {
  ClipScore score(name, sampleRate);
  std::vector<std::int16_t> piece;
  Render16(score, [&](long, std::span<const float> floats, auto rounded) {
    piece.resize(floats.size());
    std::transform(floats.begin(), floats.end(), piece.begin(), rounded);
    use(piece);
  });
}

std::vector<std::int16_t> SynthesizeClip16(std::string_view name, int sampleRate) {
  ClipScore score(name, sampleRate);
  std::vector<std::int16_t> samples(static_cast<std::size_t>(score.Size()));
  Render16(score, [&](long begin, std::span<const float> floats, auto rounded) {
    std::transform(floats.begin(), floats.end(), samples.begin() + begin, rounded);
  });
  return samples;
}

struct ClipSynthesis::State {
  State(std::string_view name, int rate) : score(name, rate), samples(static_cast<std::size_t>(score.Size()), 0.0f) {}
  ClipScore score;
  std::vector<float> samples;
  long next = 0;
};

ClipSynthesis::ClipSynthesis(std::string_view name, int sampleRate)
    : state_(std::make_unique<State>(name, sampleRate)) {}

ClipSynthesis::~ClipSynthesis() = default;
ClipSynthesis::ClipSynthesis(ClipSynthesis&&) noexcept = default;
ClipSynthesis& ClipSynthesis::operator=(ClipSynthesis&&) noexcept = default;

bool ClipSynthesis::Advance(std::chrono::steady_clock::duration budget) {
  State& s = *state_;
  const auto begin = std::chrono::steady_clock::now();
  while (s.next < s.score.Size()) {
    const long length = std::min(kPieceSamples, s.score.Size() - s.next);
    s.score.Render(s.next, std::span<float>(s.samples).subspan(static_cast<std::size_t>(s.next),
                                                                 static_cast<std::size_t>(length)));
    s.next += length;
    if (std::chrono::steady_clock::now() - begin >= budget) break;
  }
  return s.next >= s.score.Size();
}

std::vector<float> ClipSynthesis::Take() {
  State& s = *state_;
  if (s.next < s.score.Size()) return {};
  Normalize(s.samples);
  return std::move(s.samples);
}

}  // namespace backends
