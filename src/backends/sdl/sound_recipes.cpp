/*
 * Turns a table of short voices, or a small chord progression, into float samples for a named
 * clip. A clip name leads either to the music builder or to a scan of the table, and both mix
 * voice after voice into one buffer through the same routine, which adds to what is already there.
 * Noise comes from a generator seeded by the clip's name, so a clip comes out the same each time
 * it is made at a given rate. Sums may pass full scale while mixing; they are limited to -1…1
 * once, at the very end. Nothing is kept between calls.
 */
#include "backends/sdl/sound_recipes.hpp"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "scene/sound_list.hpp"

namespace backends {

namespace {

enum class Wave { Sine, Triangle, Square, Noise };

// One voice of a sound: a tone (or filtered noise) that glides exponentially from fromHz to
// toHz, rises over `attack` and dies away by the end of `length`. For noise the frequencies
// are the cut-off of its low-pass filter.
struct Partial {
  // Rows with the same name are mixed into one clip. Their order matters where several are noise,
  // since those draw in turn from one generator.
  const char* sound;
  float start;   // seconds from the sound's start
  float length;  // seconds
  // Must be above zero, as the glide is computed from toHz / fromHz.
  float fromHz;
  float toHz;
  float gain;    // peak
  // Zero is allowed and starts the voice at its peak. Keep it below `length`, or the voice is cut
  // off before it has died away.
  float attack;  // seconds
  Wave wave;
};

// Rising pitch for "1" … "14" (a pentatonic ladder), a short fanfare per "Level0" …
// "Level6" (an arpeggio up to a held chord, each a step higher), the rest by what they mean.
constexpr Partial kPartials[] = {
    // A soft pop.
    {"PanelShow", 0.000f, 0.090f, 380.00f, 760.00f, 0.50f, 0.003f, Wave::Sine},
    {"PanelShow", 0.000f, 0.050f, 1520.00f, 1900.00f, 0.10f, 0.002f, Wave::Sine},
    // A descending blip.
    {"TileBack", 0.000f, 0.130f, 880.00f, 440.00f, 0.40f, 0.004f, Wave::Triangle},
    {"TileBack", 0.000f, 0.090f, 1760.00f, 880.00f, 0.08f, 0.004f, Wave::Sine},
    // A whoosh: noise whose brightness sweeps up and back.
    {"Swipe", 0.000f, 0.240f, 300.00f, 5000.00f, 0.55f, 0.110f, Wave::Noise},
    {"Swipe", 0.060f, 0.200f, 2500.00f, 600.00f, 0.20f, 0.080f, Wave::Noise},
    // A click.
    {"ButtonClick", 0.000f, 0.025f, 1800.00f, 1200.00f, 0.22f, 0.001f, Wave::Square},
    {"ButtonClick", 0.000f, 0.045f, 900.00f, 700.00f, 0.30f, 0.001f, Wave::Sine},
    // A thud: a falling low tone under a short burst of dull noise.
    {"HammerHit", 0.000f, 0.380f, 150.00f, 42.00f, 0.85f, 0.002f, Wave::Sine},
    {"HammerHit", 0.000f, 0.120f, 1200.00f, 150.00f, 0.55f, 0.001f, Wave::Noise},
    {"HammerHit", 0.000f, 0.018f, 2200.00f, 1500.00f, 0.18f, 0.001f, Wave::Triangle},
    // A sparkle: quick high pings over a hiss.
    {"RemoveTile", 0.000f, 0.160f, 1567.98f, 1567.98f, 0.30f, 0.002f, Wave::Sine},
    {"RemoveTile", 0.045f, 0.160f, 2093.00f, 2093.00f, 0.28f, 0.002f, Wave::Sine},
    {"RemoveTile", 0.090f, 0.160f, 2637.02f, 2637.02f, 0.26f, 0.002f, Wave::Sine},
    {"RemoveTile", 0.135f, 0.200f, 3135.96f, 3135.96f, 0.24f, 0.002f, Wave::Sine},
    {"RemoveTile", 0.000f, 0.300f, 6000.00f, 9000.00f, 0.06f, 0.050f, Wave::Noise},
    // A falling, sad motif.
    {"LevelFail", 0.000f, 0.260f, 523.25f, 493.88f, 0.42f, 0.008f, Wave::Triangle},
    {"LevelFail", 0.250f, 0.260f, 466.16f, 440.00f, 0.42f, 0.008f, Wave::Triangle},
    {"LevelFail", 0.500f, 0.260f, 415.30f, 392.00f, 0.42f, 0.008f, Wave::Triangle},
    {"LevelFail", 0.750f, 0.700f, 392.00f, 349.23f, 0.42f, 0.010f, Wave::Triangle},
    {"LevelFail", 0.750f, 0.700f, 196.00f, 174.61f, 0.22f, 0.010f, Wave::Sine},
    {"1", 0.000f, 0.180f, 392.00f, 403.76f, 0.42f, 0.004f, Wave::Sine},
    {"1", 0.000f, 0.120f, 784.00f, 807.52f, 0.12f, 0.004f, Wave::Sine},
    {"2", 0.000f, 0.180f, 440.00f, 453.20f, 0.42f, 0.004f, Wave::Sine},
    {"2", 0.000f, 0.120f, 880.00f, 906.40f, 0.12f, 0.004f, Wave::Sine},
    {"3", 0.000f, 0.180f, 523.25f, 538.95f, 0.42f, 0.004f, Wave::Sine},
    {"3", 0.000f, 0.120f, 1046.50f, 1077.89f, 0.12f, 0.004f, Wave::Sine},
    {"4", 0.000f, 0.180f, 587.33f, 604.95f, 0.42f, 0.004f, Wave::Sine},
    {"4", 0.000f, 0.120f, 1174.66f, 1209.90f, 0.12f, 0.004f, Wave::Sine},
    {"5", 0.000f, 0.180f, 659.25f, 679.03f, 0.42f, 0.004f, Wave::Sine},
    {"5", 0.000f, 0.120f, 1318.50f, 1358.06f, 0.12f, 0.004f, Wave::Sine},
    {"6", 0.000f, 0.180f, 783.99f, 807.51f, 0.42f, 0.004f, Wave::Sine},
    {"6", 0.000f, 0.120f, 1567.98f, 1615.02f, 0.12f, 0.004f, Wave::Sine},
    {"7", 0.000f, 0.180f, 880.00f, 906.40f, 0.42f, 0.004f, Wave::Sine},
    {"7", 0.000f, 0.120f, 1760.00f, 1812.80f, 0.12f, 0.004f, Wave::Sine},
    {"8", 0.000f, 0.180f, 1046.50f, 1077.89f, 0.42f, 0.004f, Wave::Sine},
    {"8", 0.000f, 0.120f, 2093.00f, 2155.79f, 0.12f, 0.004f, Wave::Sine},
    {"9", 0.000f, 0.180f, 1174.66f, 1209.90f, 0.42f, 0.004f, Wave::Sine},
    {"9", 0.000f, 0.120f, 2349.32f, 2419.80f, 0.12f, 0.004f, Wave::Sine},
    {"10", 0.000f, 0.180f, 1318.51f, 1358.07f, 0.42f, 0.004f, Wave::Sine},
    {"10", 0.000f, 0.120f, 2637.02f, 2716.13f, 0.12f, 0.004f, Wave::Sine},
    {"11", 0.000f, 0.180f, 1567.98f, 1615.02f, 0.42f, 0.004f, Wave::Sine},
    {"11", 0.000f, 0.120f, 3135.96f, 3230.04f, 0.12f, 0.004f, Wave::Sine},
    {"12", 0.000f, 0.180f, 1760.00f, 1812.80f, 0.42f, 0.004f, Wave::Sine},
    {"12", 0.000f, 0.120f, 3520.00f, 3625.60f, 0.12f, 0.004f, Wave::Sine},
    {"13", 0.000f, 0.180f, 2093.00f, 2155.79f, 0.42f, 0.004f, Wave::Sine},
    {"13", 0.000f, 0.120f, 4186.00f, 4311.58f, 0.12f, 0.004f, Wave::Sine},
    {"14", 0.000f, 0.180f, 2349.32f, 2419.80f, 0.42f, 0.004f, Wave::Sine},
    {"14", 0.000f, 0.120f, 4698.64f, 4839.60f, 0.12f, 0.004f, Wave::Sine},
    {"Level0", 0.000f, 0.130f, 392.00f, 392.00f, 0.34f, 0.006f, Wave::Triangle},
    {"Level0", 0.100f, 0.130f, 493.89f, 493.89f, 0.34f, 0.006f, Wave::Triangle},
    {"Level0", 0.200f, 0.130f, 587.34f, 587.34f, 0.34f, 0.006f, Wave::Triangle},
    {"Level0", 0.300f, 0.550f, 784.00f, 784.00f, 0.36f, 0.006f, Wave::Triangle},
    {"Level0", 0.300f, 0.550f, 587.34f, 587.34f, 0.16f, 0.006f, Wave::Sine},
    {"Level0", 0.300f, 0.550f, 493.89f, 493.89f, 0.14f, 0.006f, Wave::Sine},
    {"Level1", 0.000f, 0.130f, 440.01f, 440.01f, 0.34f, 0.006f, Wave::Triangle},
    {"Level1", 0.100f, 0.130f, 554.37f, 554.37f, 0.34f, 0.006f, Wave::Triangle},
    {"Level1", 0.200f, 0.130f, 659.26f, 659.26f, 0.34f, 0.006f, Wave::Triangle},
    {"Level1", 0.300f, 0.550f, 880.01f, 880.01f, 0.36f, 0.006f, Wave::Triangle},
    {"Level1", 0.300f, 0.550f, 659.26f, 659.26f, 0.16f, 0.006f, Wave::Sine},
    {"Level1", 0.300f, 0.550f, 554.37f, 554.37f, 0.14f, 0.006f, Wave::Sine},
    {"Level2", 0.000f, 0.130f, 493.89f, 493.89f, 0.34f, 0.006f, Wave::Triangle},
    {"Level2", 0.100f, 0.130f, 622.26f, 622.26f, 0.34f, 0.006f, Wave::Triangle},
    {"Level2", 0.200f, 0.130f, 740.00f, 740.00f, 0.34f, 0.006f, Wave::Triangle},
    {"Level2", 0.300f, 0.550f, 987.78f, 987.78f, 0.36f, 0.006f, Wave::Triangle},
    {"Level2", 0.300f, 0.550f, 740.00f, 740.00f, 0.16f, 0.006f, Wave::Sine},
    {"Level2", 0.300f, 0.550f, 622.26f, 622.26f, 0.14f, 0.006f, Wave::Sine},
    {"Level3", 0.000f, 0.130f, 523.26f, 523.26f, 0.34f, 0.006f, Wave::Triangle},
    {"Level3", 0.100f, 0.130f, 659.26f, 659.26f, 0.34f, 0.006f, Wave::Triangle},
    {"Level3", 0.200f, 0.130f, 784.00f, 784.00f, 0.34f, 0.006f, Wave::Triangle},
    {"Level3", 0.300f, 0.550f, 1046.51f, 1046.51f, 0.36f, 0.006f, Wave::Triangle},
    {"Level3", 0.300f, 0.550f, 784.00f, 784.00f, 0.16f, 0.006f, Wave::Sine},
    {"Level3", 0.300f, 0.550f, 659.26f, 659.26f, 0.14f, 0.006f, Wave::Sine},
    {"Level4", 0.000f, 0.130f, 587.34f, 587.34f, 0.34f, 0.006f, Wave::Triangle},
    {"Level4", 0.100f, 0.130f, 740.00f, 740.00f, 0.34f, 0.006f, Wave::Triangle},
    {"Level4", 0.200f, 0.130f, 880.01f, 880.01f, 0.34f, 0.006f, Wave::Triangle},
    {"Level4", 0.300f, 0.550f, 1174.67f, 1174.67f, 0.36f, 0.006f, Wave::Triangle},
    {"Level4", 0.300f, 0.550f, 880.01f, 880.01f, 0.16f, 0.006f, Wave::Sine},
    {"Level4", 0.300f, 0.550f, 740.00f, 740.00f, 0.14f, 0.006f, Wave::Sine},
    {"Level5", 0.000f, 0.130f, 659.26f, 659.26f, 0.34f, 0.006f, Wave::Triangle},
    {"Level5", 0.100f, 0.130f, 830.62f, 830.62f, 0.34f, 0.006f, Wave::Triangle},
    {"Level5", 0.200f, 0.130f, 987.78f, 987.78f, 0.34f, 0.006f, Wave::Triangle},
    {"Level5", 0.300f, 0.550f, 1318.53f, 1318.53f, 0.36f, 0.006f, Wave::Triangle},
    {"Level5", 0.300f, 0.550f, 987.78f, 987.78f, 0.16f, 0.006f, Wave::Sine},
    {"Level5", 0.300f, 0.550f, 830.62f, 830.62f, 0.14f, 0.006f, Wave::Sine},
    {"Level6", 0.000f, 0.130f, 784.00f, 784.00f, 0.34f, 0.006f, Wave::Triangle},
    {"Level6", 0.100f, 0.130f, 987.78f, 987.78f, 0.34f, 0.006f, Wave::Triangle},
    {"Level6", 0.200f, 0.130f, 1174.67f, 1174.67f, 0.34f, 0.006f, Wave::Triangle},
    {"Level6", 0.300f, 0.550f, 1568.00f, 1568.00f, 0.36f, 0.006f, Wave::Triangle},
    {"Level6", 0.300f, 0.550f, 1174.67f, 1174.67f, 0.16f, 0.006f, Wave::Sine},
    {"Level6", 0.300f, 0.550f, 987.78f, 987.78f, 0.14f, 0.006f, Wave::Sine},
};

// The background music: four chords of three seconds, a soft pad under a plucked arpeggio,
// twelve seconds that loop without a seam.
constexpr float kMusicSeconds = 12.0f;
// Four of these must add up to kMusicSeconds, or the last chord would wrap onto the first or leave
// a gap before the loop.
constexpr float kChordSeconds = 3.0f;
constexpr float kChords[4][3] = {
    {261.63f, 329.63f, 392.00f},  // C
    {220.00f, 261.63f, 329.63f},  // A minor
    {174.61f, 220.00f, 261.63f},  // F
    {196.00f, 246.94f, 293.66f},  // G
};
// Which chord tone (an octave up) each of the eight plucks of a chord plays.
constexpr int kArpeggio[8] = {0, 1, 2, 1, 0, 2, 1, 2};
// Gains are low because voices pile up: three pad tones and at most three overlapping plucks peak
// at 3 × 0.045 + 3 × 0.07 = 0.345, well short of the clamp.
constexpr float kPadGain = 0.045f;
constexpr float kPluckGain = 0.07f;
// Longer than the 0.375 s between plucks, so they ring into each other. The last one starts at
// 11.625 s and ends at 12.525 s, so its final 0.525 s lands on the start of the loop.
constexpr float kPluckSeconds = 0.9f;

constexpr float kTau = 6.28318530718f;

// The same noise on every run, different per sound.
class Noise {
 public:
  // Setting the lowest bit keeps the state odd at the start and never zero; two seeds that differ
  // only in that bit give the same noise.
  explicit Noise(std::uint32_t seed) : state_(seed | 1u) {}
  float Next() {
    // Unsigned arithmetic wraps modulo 2^32, which the generator relies on. The low bits of such a
    // sequence repeat soonest, so the next line drops eight of them; the 24 left fit a float
    // exactly and map to -1 up to just under 1.
    state_ = state_ * 1664525u + 1013904223u;
    return static_cast<float>(state_ >> 8) / 8388608.0f - 1.0f;
  }

 private:
  std::uint32_t state_;
};

std::uint32_t Seed(std::string_view name) {
  std::uint32_t hash = 2166136261u;
  // The cast keeps characters above 127 from being sign-extended, so the hash is the same whether
  // or not the platform's char is signed.
  for (char c : name) hash = (hash ^ static_cast<unsigned char>(c)) * 16777619u;
  return hash;
}

// `phase` counts cycles, not radians, and must lie in 0…1: the triangle and square are only right
// there.
float Shape(Wave wave, float phase) {
  switch (wave) {
    case Wave::Sine: return std::sin(kTau * phase);
    // Runs from -1 at phase 0 through 0 at 0.25 to 1 at 0.5, and back down.
    case Wave::Triangle: return 1.0f - 4.0f * std::fabs(phase - 0.5f);
    case Wave::Square: return phase < 0.5f ? 0.6f : -0.6f;
    // Noise has no phase; AddPartial makes it itself and doesn't come here for it.
    case Wave::Noise: return 0.0f;
  }
  return 0.0f;
}

// Rises linearly over the attack, then falls away as the square of what is left.
float Envelope(float t, float attack, float length) {
  // With t from zero up, this is reached only when attack is above zero, so the division is sound.
  if (t < attack) return t / attack;
  // `rest` goes from 1 at the end of the attack to 0 at `length`. For attack 0.004 and length
  // 0.130, t = 0.067 gives 0.5, and so a level of 0.25. The floor avoids dividing by zero when the
  // attack takes up the whole length.
  const float rest = 1.0f - (t - attack) / std::max(length - attack, 1e-4f);
  return rest * rest;
}

// Adds one partial into `out`, wrapping around its end (the music loops).
void AddPartial(const Partial& p, int sampleRate, Noise& noise, std::vector<float>& out) {
  const auto rate = static_cast<float>(sampleRate);
  const auto first = static_cast<std::size_t>(p.start * rate);
  const auto count = static_cast<std::size_t>(p.length * rate);
  // The factor per sample that, applied `count` times, takes fromHz to toHz. Equal ratios take
  // equal times: 880 to 440 Hz passes about 622 Hz halfway. The floor of 1 covers a voice shorter
  // than one sample, for which the loop doesn't run.
  const float glide = std::pow(p.toHz / p.fromHz, 1.0f / std::max<float>(static_cast<float>(count), 1.0f));
  float hz = p.fromHz;
  float phase = 0.0f;
  float filtered = 0.0f;
  for (std::size_t i = 0; i < count; ++i) {
    float value;
    if (p.wave == Wave::Noise) {
      // The share of the way `filtered` moves towards each new noise value. At 44100 samples a
      // second a cut-off of 300 Hz gives about 0.04, a dull rumble, and 6000 Hz about 0.57, a
      // bright hiss. It is worked out per sample because hz glides.
      const float k = 1.0f - std::exp(-kTau * hz / rate);  // one-pole low-pass
      filtered += k * (noise.Next() - filtered);
      // The low-pass lowers the level; this raises it again, so a noise voice can go beyond its
      // `gain`.
      value = filtered * 1.6f;
    } else {
      value = Shape(p.wave, phase);
      // Adding up the phase step by step keeps the wave continuous while hz changes; computing it
      // from i × hz would make the pitch glide wrongly.
      phase += hz / rate;
      // Back into 0…1 for Shape, which also keeps the float precise over long voices.
      phase -= std::floor(phase);
    }
    // `out` must not be empty, because of the modulo. Clips from the table are sized to hold their
    // voices whole, so only the music wraps.
    out[(first + i) % out.size()] += value * p.gain * Envelope(static_cast<float>(i) / rate, p.attack, p.length);
    hz *= glide;
  }
}

std::vector<float> FromPartials(std::string_view name, int sampleRate) {
  // A first pass finds where the last voice ends, as the buffer must have its full size before
  // mixing. For "RemoveTile" that is 0.135 + 0.200 = 0.335 s, later than the hiss's 0.300.
  float seconds = 0.0f;
  for (const Partial& p : kPartials) {
    if (name == p.sound) seconds = std::max(seconds, p.start + p.length);
  }
  // No row has this name: an empty clip, not an error.
  if (seconds == 0.0f) return {};
  // Ten milliseconds of silence follow the last voice, and the extra sample keeps the buffer from
  // being empty at very low rates.
  std::vector<float> out(static_cast<std::size_t>((seconds + 0.01f) * static_cast<float>(sampleRate)) + 1, 0.0f);
  // One generator for the whole clip, so the second noise voice of "Swipe" carries on the sequence
  // instead of repeating the first.
  Noise noise(Seed(name));
  for (const Partial& p : kPartials) {
    if (name == p.sound) AddPartial(p, sampleRate, noise, out);
  }
  return out;
}

std::vector<float> Music(int sampleRate) {
  std::vector<float> out(static_cast<std::size_t>(kMusicSeconds * static_cast<float>(sampleRate)), 0.0f);
  Noise noise(Seed(tarnvelt::kMusicClip));
  const float step = kChordSeconds / 8.0f;
  for (int c = 0; c < 4; ++c) {
    const float begin = static_cast<float>(c) * kChordSeconds;
    for (float hz : kChords[c]) {
      // Each pad tone swells for 0.8 s and reaches silence just as the next chord begins, so
      // neither the chord changes nor the loop point click.
      AddPartial({tarnvelt::kMusicClip, begin, kChordSeconds, hz, hz, kPadGain, 0.8f, Wave::Sine}, sampleRate, noise, out);
    }
    for (int i = 0; i < 8; ++i) {
      // For the second chord, i = 2 picks tone 2, 329.63 Hz, played at 659.26 Hz.
      const float hz = kChords[c][kArpeggio[i]] * 2.0f;
      AddPartial({tarnvelt::kMusicClip, begin + static_cast<float>(i) * step, kPluckSeconds, hz, hz, kPluckGain, 0.005f,
                  Wave::Triangle},
                 sampleRate, noise, out);
    }
  }
  return out;
}

// Runs after all mixing: limiting between voices would make the result depend on their order.
void ClampToRange(std::vector<float>& samples) {
  for (float& s : samples) s = std::clamp(s, -1.0f, 1.0f);
}

}  // namespace

std::vector<std::string> SynthesizedClipNames() {
  std::vector<std::string> names;
  for (const Partial& p : kPartials) {
    // Compares text, not pointers. Names come out once each, in the order they first appear in the
    // table.
    if (std::find(names.begin(), names.end(), p.sound) == names.end()) names.emplace_back(p.sound);
  }
  // The music has no rows in the table, so it is added by hand.
  names.emplace_back(tarnvelt::kMusicClip);
  return names;
}

std::vector<float> SynthesizeClip(std::string_view name, int sampleRate) {
  // Without this, a negative rate would turn into a negative sample count, whose conversion to an
  // unsigned size is undefined.
  if (sampleRate <= 0) return {};
  std::vector<float> samples = name == tarnvelt::kMusicClip ? Music(sampleRate) : FromPartials(name, sampleRate);
  ClampToRange(samples);
  return samples;
}

}  // namespace backends
