/*
 * Checks sound from the recipes that synthesize clips, through the files that keep them, to the
 * mixer and the SDL device that play them. The mixer tests need no device: they call Mix for a
 * buffer and may then read the next window of a streamed clip, as the device would, so the order
 * of these calls decides what the mixer has at hand. The device tests choose SDL's driver through
 * the environment before the device opens, and wait for it to settle before they look at its
 * clips. Expected sound is worked out in the tests or taken from a second way of making the same
 * clip.
 */
#include <SDL.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <vector>

#include "backends/sdl/clip_file.hpp"
#include "backends/sdl/sdl_audio_device.hpp"
#include "backends/sdl/voice_mixer.hpp"
#include "backends/render/sound_recipes.hpp"
#include "engine/log.hpp"
#include "scene/sound_list.hpp"

namespace backends {
namespace {

namespace fs = std::filesystem;

// The cached music's file name further down spells this rate out as 44100, so the two have to
// change together.
constexpr int kRate = 44100;

// A folder of the test's own, removed with all in it; the test fails without one.
class ScratchFolder {
 public:
  // mkdtemp writes the folder's real name over the six X in place, so it needs a writable buffer
  // and `pattern` holds the finished path afterwards.
  ScratchFolder() {
    std::string pattern = (fs::temp_directory_path() / "tarnvelt-clips-XXXXXX").string();
    if (!mkdtemp(pattern.data())) throw std::runtime_error("no scratch folder in " + pattern);
    path_ = pattern;
  }
  ~ScratchFolder() {
    // With an error code remove_all reports trouble there instead of throwing, which a destructor
    // must not do.
    std::error_code error;
    fs::remove_all(path_, error);
  }
  const fs::path& Path() const { return path_; }

 private:
  fs::path path_;
};

// A folder that is missing or cannot be read gives an empty list. The order is whatever the file
// system returns, so compare whole lists only where one file is expected.
std::vector<fs::path> FilesIn(const fs::path& folder) {
  std::error_code error;
  std::vector<fs::path> files;
  for (const auto& entry : fs::directory_iterator(folder, error)) files.push_back(entry.path());
  return files;
}

// Tells a file that was reused from one made again with the same samples, which a comparison of
// contents could not. 0 means that there is no such file.
ino_t Inode(const fs::path& path) {
  struct stat status {};
  return stat(path.c_str(), &status) == 0 ? status.st_ino : 0;
}

// Size() counts samples, not bytes. A failed read is noted as a test failure, but the vector is
// still returned.
std::vector<std::int16_t> ReadWhole(const ClipFile& file) {
  std::vector<std::int16_t> samples(file.Size());
  EXPECT_TRUE(file.Read(0, samples));
  return samples;
}

// The music is named apart from the list of sounds, so it is added by hand to have the recipe
// tests cover it too.
std::vector<std::string> GameClipNames() {
  std::vector<std::string> names;
  for (const tarnvelt::Sound& sound : tarnvelt::SoundList()) names.push_back(sound.clip);
  names.emplace_back(tarnvelt::kMusicClip);
  return names;
}

// Looks at samples from `from` up to but not including `to`, which may not exceed the size. An
// empty range gives 0.
float Peak(const std::vector<float>& samples, std::size_t from, std::size_t to) {
  float peak = 0.0f;
  for (std::size_t i = from; i < to; ++i) peak = std::max(peak, std::fabs(samples[i]));
  return peak;
}

// Rounds down: 0.00025 s is 11 samples and 0.005 s is 220.
std::size_t Samples(float seconds) { return static_cast<std::size_t>(seconds * kRate); }

// Sign changes per second, twice a pure tone's frequency.
double CrossingRate(const std::vector<float>& samples) {
  int crossings = 0;
  // Zero counts as positive, so a stretch of silence adds no crossings of its own. A 440 Hz sine
  // gives about 880 a second.
  for (std::size_t i = 1; i < samples.size(); ++i) crossings += (samples[i] >= 0.0f) != (samples[i - 1] >= 0.0f);
  return crossings * static_cast<double>(kRate) / static_cast<double>(samples.size());
}

// The biggest jump between neighbouring samples, used as the measure for the jump from a loop's
// end back to its start.
float LargestStep(const std::vector<float>& samples) {
  float step = 0.0f;
  for (std::size_t i = 1; i < samples.size(); ++i) step = std::max(step, std::fabs(samples[i] - samples[i - 1]));
  return step;
}

TEST(SoundRecipes, EveryClipTheGamePlaysIsLoudEnoughUnclippedAndFadesInAndOut) {
  const std::vector<std::string> synthesized = SynthesizedClipNames();
  for (const std::string& name : GameClipNames()) {
    SCOPED_TRACE(name);
    EXPECT_NE(std::find(synthesized.begin(), synthesized.end(), name), synthesized.end());
    const std::vector<float> clip = SynthesizeClip(name, kRate);
    // More than 2205 samples, which also keeps the ranges below inside the clip: the subtraction
    // for its last 220 samples cannot go below zero.
    ASSERT_GT(clip.size(), Samples(0.05f));
    const float peak = Peak(clip, 0, clip.size());
    EXPECT_LE(peak, 1.0f);
    EXPECT_GT(peak, 0.5f);
    if (name == tarnvelt::kMusicClip) {
      // It loops: from its last sample to its first is a step like any other.
      EXPECT_LE(std::fabs(clip.front() - clip.back()), LargestStep(clip));
      // The loop is meant to run on without a gap, so the checks for a quiet start and end do not
      // apply to it.
      continue;
    }
    // The first 11 samples may reach a tenth of full scale; the last 220 are held to a hundredth.
    EXPECT_LE(Peak(clip, 0, Samples(0.00025f)), 0.1f) << "starts with a click";
    EXPECT_LE(Peak(clip, clip.size() - Samples(0.005f), clip.size()), 0.01f) << "ends with a click";
  }
  // A name without a recipe gives an empty clip, not an error.
  EXPECT_TRUE(SynthesizeClip("NoSuchSound", kRate).empty());
}

// The device makes its clips a piece at a time in 16 bits, the browser a piece a frame:
// both are the clip made whole, sample for sample (the music's voices wrap round its loop).
TEST(SoundRecipes, AClipMadeInPiecesIsTheClipMadeWhole) {
  for (int rate : {kRate, 48000}) {
    for (const std::string& name : SynthesizedClipNames()) {
      SCOPED_TRACE(name + " at " + std::to_string(rate));
      const std::vector<float> whole = SynthesizeClip(name, rate);
      const std::vector<std::int16_t> rounded = SynthesizeClip16(name, rate);
      ClipSynthesis synthesis(name, rate);
      // Starts at 1 because the call that returns true ends the loop without being counted in it.
      // With no time allowed, Advance should stop as early as it can, which gives the most joins
      // between pieces to check.
      int calls = 1;
      while (!synthesis.Advance(std::chrono::nanoseconds(0))) ++calls;
      const std::vector<float> pieces = synthesis.Take();
      ASSERT_EQ(rounded.size(), whole.size());
      ASSERT_EQ(pieces.size(), whole.size());
      // Only the music has to take several calls; a short clip may be done in the first.
      if (name == tarnvelt::kMusicClip) {
        EXPECT_GT(calls, 1);
      }
      // Differences are counted and checked once, so a broken recipe prints one number and not a
      // line for each wrong sample.
      std::size_t roundedApart = 0;
      std::size_t piecesApart = 0;
      for (std::size_t i = 0; i < whole.size(); ++i) {
        // Full scale is 32767 and halves round away from zero: 0.5 becomes 16383.5 and then 16384.
        roundedApart += rounded[i] != static_cast<std::int16_t>(std::lround(whole[i] * 32767.0f));
        piecesApart += pieces[i] != whole[i];
      }
      EXPECT_EQ(roundedApart, 0u);
      EXPECT_EQ(piecesApart, 0u);
    }
  }
}

// The tones are the clips named "1" to "14". Each must cross zero over 5% more often than the one
// before, which a semitone, about 5.9%, just satisfies. The first only has to be above 0.
TEST(SoundRecipes, ChainTonesRiseInPitch) {
  double previous = 0.0;
  for (int step = 1; step <= 14; ++step) {
    const double rate = CrossingRate(SynthesizeClip(std::to_string(step), kRate));
    EXPECT_GT(rate, previous * 1.05) << "tone " << step;
    previous = rate;
  }
}

TEST(SoundRecipes, NoTwoClipsSoundAlike) {
  struct Signature {
    std::string name;
    double seconds;
    double crossings;
  };
  std::vector<Signature> signatures;
  for (const std::string& name : GameClipNames()) {
    const std::vector<float> clip = SynthesizeClip(name, kRate);
    signatures.push_back({name, static_cast<double>(clip.size()) / kRate, CrossingRate(clip)});
  }
  // Apart means by more than 3% of the larger value: 1.00 and 1.04 are apart (0.04 against
  // 0.0312), 1.00 and 1.02 are not.
  auto apart = [](double a, double b) { return std::fabs(a - b) > 0.03 * std::max(a, b); };
  for (std::size_t i = 0; i < signatures.size(); ++i) {
    for (std::size_t j = i + 1; j < signatures.size(); ++j) {
      const Signature& a = signatures[i];
      const Signature& b = signatures[j];
      EXPECT_TRUE(apart(a.seconds, b.seconds) || apart(a.crossings, b.crossings)) << a.name << " and " << b.name;
    }
  }
}

// Sets an environment variable for a scope and puts back what was there.
class ScopedEnvironment {
 public:
  // Only the pointer to the name is kept, so it must outlive the object, as a literal does. The
  // old value is copied, since setenv may invalidate what getenv returned.
  ScopedEnvironment(const char* name, const char* value) : name_(name) {
    if (const char* old = std::getenv(name)) old_ = old;
    setenv(name, value, 1);
  }
  ~ScopedEnvironment() {
    if (old_) {
      setenv(name_, old_->c_str(), 1);
    } else {
      unsetenv(name_);
    }
  }

 private:
  const char* name_;
  // Empty when the variable was not set at all, which is not the same as set to an empty text; the
  // destructor then removes it again.
  std::optional<std::string> old_;
};

// Each test starts with SDL's audio off and counts the warnings logged while it runs, so it can
// tell a quiet fallback from a reported one.
class SdlAudioDeviceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(SDL_WasInit(SDL_INIT_AUDIO), 0u) << "an earlier test left the audio subsystem running";
    // The sink holds `this`, so it has to be removed before the fixture goes. Messages of other
    // levels add nothing to the count.
    sink_ = engine::Log::AddSink([this](engine::LogLevel level, std::string_view) {
      warnings_ += level == engine::LogLevel::Warning;
    });
  }
  void TearDown() override { engine::Log::RemoveSink(sink_); }

  int warnings_ = 0;

 private:
  int sink_ = 0;
};

TEST_F(SdlAudioDeviceTest, WithoutASoundDeviceRunsSilentWithOneWarning) {
  {
    // SDL knows no driver of this name, so starting its audio fails even on a machine that has
    // sound.
    ScopedEnvironment driver("SDL_AUDIODRIVER", "nonexistent");
    SdlAudioDevice device;
    const int channel = device.OpenChannel();
    device.Play(channel, {tarnvelt::kMusicClip, 1.0f, 0.35f, true});
    device.Open();
    device.WaitUntilSettled();
    EXPECT_TRUE(device.Silent());
    // A second try must not warn again: the count at the end is still one.
    device.Open();
    device.Play(channel, {"1"});
    EXPECT_FALSE(device.Playing(channel));
    device.Stop(channel);
    device.WaitUntilSettled();
    // The loop asked for before opening was dropped as well; a silent device makes no clips.
    EXPECT_EQ(device.ClipCount(), 0);
  }
  // Checked after the inner scope, once the device is destroyed: the failed opening must leave
  // nothing of SDL's audio running.
  EXPECT_EQ(SDL_WasInit(SDL_INIT_AUDIO), 0u);
  EXPECT_EQ(warnings_, 1);
}

TEST_F(SdlAudioDeviceTest, MakesEachClipWhenFirstAskedForAndPlaysItOnItsChannel) {
  ScopedEnvironment driver("SDL_AUDIODRIVER", "dummy");
  {
    SdlAudioDevice device;
    const int music = device.OpenChannel();
    const int effect = device.OpenChannel();
    // Both are asked for before there is a device, so they show what becomes of waiting requests
    // once it opens.
    device.Play(music, {tarnvelt::kMusicClip, 1.0f, 0.35f, true});
    device.Play(effect, {"HammerHit"});
    device.Open();
    device.WaitUntilSettled();
    EXPECT_FALSE(device.Silent());
    // The loop waited for the device; the one-shot was stale by then.
    EXPECT_TRUE(device.Playing(music));
    EXPECT_FALSE(device.Playing(effect));
    EXPECT_EQ(device.ClipCount(), 1) << "only the music is made at start";

    const int late = device.OpenChannel();
    device.Play(late, {"Level6"});
    // Nothing has waited for this clip yet, so a channel counts as playing from the request on,
    // before there is any sound.
    EXPECT_TRUE(device.Playing(late)) << "waits for its clip";
    // The same clip twice on one channel: it is made once, so the count is 3 with the music and
    // "Level6".
    device.Play(effect, {"1", 1.0f, 0.5f});
    device.Play(effect, {"1", 1.0f, 0.5f});
    device.WaitUntilSettled();
    EXPECT_EQ(device.ClipCount(), 3);
    EXPECT_TRUE(device.Playing(effect));

    device.Stop(music);
    EXPECT_FALSE(device.Playing(music));
    EXPECT_TRUE(device.Playing(late));
    // Three channels were opened above, and 7 is none of them. The request is ignored without a
    // warning.
    device.Play(7, {"1"});
    EXPECT_FALSE(device.Playing(7)) << "not an opened channel";
  }
  EXPECT_EQ(SDL_WasInit(SDL_INIT_AUDIO), 0u);
  EXPECT_EQ(warnings_, 0);
}

// SDL counts how often a subsystem is started, so the device may give back only its own start.
TEST_F(SdlAudioDeviceTest, ClosingLeavesTheAudioSubsystemToWhoeverElseHoldsIt) {
  ScopedEnvironment driver("SDL_AUDIODRIVER", "dummy");
  // The test's own hold on the subsystem. It is released at the end, or the next test's SetUp
  // would find the audio running.
  ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_AUDIO), 0);
  {
    SdlAudioDevice device;
    device.Open();
    device.WaitUntilSettled();
    EXPECT_FALSE(device.Silent());
  }
  EXPECT_NE(SDL_WasInit(SDL_INIT_AUDIO), 0u);
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

TEST_F(SdlAudioDeviceTest, KeepsTheMusicInAFileForItsBuildAndHoldsItWhenNoFileCanBeKept) {
  ScopedEnvironment driver("SDL_AUDIODRIVER", "dummy");
  ScratchFolder folder;
  // Plays the music for a while on a device that keeps its loops in `cache` for `build`.
  const auto play = [](const fs::path& cache, const std::string& build) {
    SdlAudioDevice device;
    device.KeepLoopsIn(cache, build);
    const int music = device.OpenChannel();
    device.Play(music, {tarnvelt::kMusicClip, 1.0f, 0.35f, true});
    device.Open();
    device.WaitUntilSettled();
    EXPECT_FALSE(device.Silent());
    EXPECT_TRUE(device.Playing(music));
    EXPECT_EQ(device.ClipCount(), 1);
    // Gives the device time to ask for some buffers, about 4410 frames at this rate, so that
    // trouble while playing from the file would show in the warnings.
    SDL_Delay(100);
  };
  const fs::path cache = folder.Path() / "cache";
  const fs::path file = cache / (std::string(tarnvelt::kMusicClip) + "-44100.clip");
  // A file is bound to the build and the clip together: the full key is the build's name, a space
  // and the clip's name.
  const std::string key = std::string(" ") + tarnvelt::kMusicClip;
  play(cache, "build 1");
  // Exactly one file, so nothing half written is left beside it.
  EXPECT_EQ(FilesIn(cache), std::vector<fs::path>{file});
  const std::shared_ptr<const ClipFile> kept = ClipFile::Open(file, "build 1" + key, kRate);
  ASSERT_TRUE(kept);
  EXPECT_EQ(ReadWhole(*kept), SynthesizeClip16(tarnvelt::kMusicClip, kRate));
  const ino_t made = Inode(file);
  play(cache, "build 1");
  EXPECT_EQ(Inode(file), made) << "reused, not made again";
  play(cache, "build 2");
  EXPECT_NE(Inode(file), made) << "made again for another build";
  EXPECT_TRUE(ClipFile::Open(file, "build 2" + key, kRate));
  // The second build's file took the place of the first one's, so old builds do not pile up in the
  // cache.
  EXPECT_EQ(FilesIn(cache).size(), 1u);
  // No folder can be made under a file; without a build's name no file is trusted.
  play(file / "cache", "build 1");
  const fs::path unnamed = folder.Path() / "unnamed";
  play(unnamed, "");
  // Not even the folder is made. The music played all the same, as the checks inside `play` show,
  // and neither fallback gives a warning.
  EXPECT_FALSE(fs::exists(unnamed));
  EXPECT_EQ(warnings_, 0);
}

// A clip whose samples are in memory; the null file marks that there is nothing to stream.
std::shared_ptr<const Clip> Held(std::vector<std::int16_t> samples) {
  return std::make_shared<const Clip>(Clip{std::move(samples), nullptr});
}

TEST(VoiceMixer, AddsTheVoicesAtTheirVolumesOnEveryOutputChannel) {
  VoiceMixer mixer;
  // At half volume 1000 becomes 500, and with -400 from the other voice the first frame is 100.
  // The next are 1000 - 400 and 1500 - 400, then the second voice plays on alone and the fifth
  // frame is silent.
  mixer.Start(0, {"a", Held({1000, 2000, 3000}), 0, 0.5f, false});
  mixer.Start(2, {"b", Held({-400, -400, -400, -400}), 0, 1.0f, false});
  // Filled with 1 so that a frame the mixer failed to write would show, above all the silent last
  // one.
  std::vector<std::int16_t> out(2 * 5, 1);
  mixer.Mix(out.data(), 5, 2);
  EXPECT_EQ(out, (std::vector<std::int16_t>{100, 100, 600, 600, 1100, 1100, -400, -400, 0, 0}));
  EXPECT_FALSE(mixer.Busy(0)) << "a one-shot stops at its end";
  EXPECT_FALSE(mixer.Busy(2));
}

TEST(VoiceMixer, LoopsWrapRoundStopsSilenceAndLoudSumsAreClipped) {
  VoiceMixer mixer;
  // The sums are 60000, 30010, 60000, 10 and 30000: the loop is back at its first sample in frames
  // three and five, the one-shot is over after the third, and both 60000s are cut to 32767.
  mixer.Start(0, {"loop", Held({30000, 10}), 0, 1.0f, true});
  mixer.Start(1, {"loud", Held({30000, 30000, 30000}), 0, 1.0f, false});
  std::vector<std::int16_t> out(5);
  mixer.Mix(out.data(), 5, 1);
  EXPECT_EQ(out, (std::vector<std::int16_t>{32767, 30010, 32767, 10, 30000}));
  EXPECT_TRUE(mixer.Busy(0));
  mixer.Stop(0);
  // The first sample still holds 32767 from the last buffer, so 0 shows that silence is written
  // too and not just left out.
  mixer.Mix(out.data(), 2, 1);
  EXPECT_EQ(out[0], 0);
  EXPECT_FALSE(mixer.Busy(0));
}

TEST(VoiceMixer, AVoiceWaitsSilentlyForItsClip) {
  VoiceMixer mixer;
  mixer.Start(0, {"late", nullptr, 0, 1.0f, true});
  std::vector<std::int16_t> out(3, 5);
  mixer.Mix(out.data(), 3, 1);
  EXPECT_EQ(out, (std::vector<std::int16_t>{0, 0, 0}));
  EXPECT_TRUE(mixer.Busy(0));
  // Clips are matched to waiting voices by name, so this one changes nothing. The three silent
  // frames do not move the voice on: it starts with 9, not part way in.
  mixer.Supply("other", Held({7}));
  mixer.Supply("late", Held({9, 8}));
  mixer.Mix(out.data(), 3, 1);
  EXPECT_EQ(out, (std::vector<std::int16_t>{9, 8, 9})) << "from its beginning";
}

// What the mixer must play: each voice's samples at its volume in 1/256 steps, added up and
// clipped to 16 bits, the same on every output channel; loops wrap round, one-shots end.
struct MixedVoice {
  // Also the seed of the voice's samples and the name of its file, so the voices of one case need
  // different channels.
  int channel;
  std::size_t length;
  // May lie outside 0 to 1; it is clamped before it is used.
  float volume;
  bool loop;
  bool streamed = false;  // from a file, a window at a time
};

// Repeatable samples over the whole 16-bit range. The step 7919 is odd, so no value returns within
// 65536 samples, and a window played from the wrong place shows. Seed 0 starts -32768, -24849;
// seed 1 starts at 6425.
std::vector<std::int16_t> LoudSamples(std::size_t length, int seed) {
  std::vector<std::int16_t> samples(length);
  for (std::size_t i = 0; i < length; ++i) {
    samples[i] = static_cast<std::int16_t>(static_cast<int>((i * 7919 + static_cast<std::size_t>(seed) * 104729) % 65536) - 32768);
  }
  return samples;
}

// The key the test files are made with. One case below appends to it, to catch a comparison that
// stops at the shorter name.
constexpr const char* kTestBuild = "test build";

// `samples` kept in a file at `path`, handed over in uneven pieces as a recipe gives them.
std::shared_ptr<const ClipFile> Kept(const fs::path& path, const std::vector<std::int16_t>& samples) {
  // Make calls this with `use`, which takes one piece at a time. 2500 samples would go over as
  // 1000, 1000 and 500. The result is null when the file cannot be made.
  return ClipFile::Make(path, kTestBuild, kRate, [&](const auto& use) {
    for (std::size_t at = 0; at < samples.size(); at += 1000) {
      use(std::span(samples).subspan(at, std::min<std::size_t>(1000, samples.size() - at)));
    }
  });
}

// The opposite of Held: no samples in memory, so the mixer has to get them from the file by
// windows.
std::shared_ptr<const Clip> Streamed(std::shared_ptr<const ClipFile> file) {
  return std::make_shared<const Clip>(Clip{{}, std::move(file)});
}

// What the device does after each buffer: reads the window a voice needs next and hands it
// over. False when no window was wanted or it could not be read.
bool ReadAhead(VoiceMixer& mixer) {
  // The request says which file, from which sample and how many, and brings the buffer to fill.
  std::optional<VoiceMixer::Read> read = mixer.NextRead();
  if (!read) return false;
  if (!read->file->Read(read->at, {read->samples.get(), read->count})) return false;
  // Moved, because the filled buffer now belongs to the mixer.
  mixer.Deliver(std::move(*read));
  return true;
}

TEST(ClipFile, KeepsTheSamplesItIsGivenAndOpensThemAgain) {
  ScratchFolder folder;
  // The folder "made" does not exist yet, so Make has to create it.
  const fs::path path = folder.Path() / "made" / "clip";
  const std::vector<std::int16_t> samples = LoudSamples(20000, 3);
  const std::shared_ptr<const ClipFile> made = Kept(path, samples);
  ASSERT_TRUE(made);
  EXPECT_EQ(ReadWhole(*made), samples);
  EXPECT_EQ(FilesIn(path.parent_path()), std::vector<fs::path>{path}) << "no unfinished file is left";
  const std::shared_ptr<const ClipFile> opened = ClipFile::Open(path, kTestBuild, kRate);
  ASSERT_TRUE(opened);
  EXPECT_EQ(ReadWhole(*opened), samples);
  // Five samples from size - 5 end exactly at the file's end. From size - 4 the last one would lie
  // beyond it, and the whole read is refused.
  std::vector<std::int16_t> tail(5);
  EXPECT_TRUE(opened->Read(samples.size() - 5, tail));
  EXPECT_EQ(tail, std::vector<std::int16_t>(samples.end() - 5, samples.end()));
  EXPECT_FALSE(opened->Read(samples.size() - 4, tail)) << "past its end";
  EXPECT_FALSE(ClipFile::Open(folder.Path() / "none", kTestBuild, kRate));
  // A folder cannot be made under a file.
  EXPECT_FALSE(Kept(path / "clip", samples));
}

// Writes altered copies of one good file and tries to open them. The first case changes nothing
// and must open, which shows that the others fail because of their change and not because of the
// copying.
TEST(ClipFile, NeverOpensAFileOfAnotherBuildOrRateNorOneCutOrChanged) {
  struct Case {
    const char* name;
    std::function<void(std::string&)> change;
    const char* key;
    int rate;
    bool opens;
  };
  const auto none = [](std::string&) {};
  // Turns over the lowest bit of one byte, the smallest change a file can suffer there.
  const auto flip = [](std::size_t at) { return [at](std::string& bytes) { bytes[at] = static_cast<char>(bytes[at] ^ 1); }; };
  // Takes bytes off the end. A sample is two bytes, so cut(2) leaves whole samples and cut(1)
  // leaves half of one.
  const auto cut = [](std::size_t by) { return [by](std::string& bytes) { bytes.resize(bytes.size() - by); }; };
  const Case cases[] = {
      {"as made", none, kTestBuild, kRate, true},
      {"another build", none, "other build", kRate, false},
      {"a build whose name goes on", none, "test build 2", kRate, false},
      {"another rate", none, kTestBuild, 48000, false},
      {"another magic", flip(0), kTestBuild, kRate, false},
      {"another format", flip(8), kTestBuild, kRate, false},
      {"more samples said", flip(16), kTestBuild, kRate, false},
      {"a sample changed", [](std::string& bytes) { bytes[bytes.size() - 1000] ^= 4; }, kTestBuild, kRate, false},
      {"cut by a sample", cut(2), kTestBuild, kRate, false},
      {"cut by a byte", cut(1), kTestBuild, kRate, false},
      {"a sample more", [](std::string& bytes) { bytes.append(2, '\0'); }, kTestBuild, kRate, false},
      {"the header only", [](std::string& bytes) { bytes.resize(40); }, kTestBuild, kRate, false},
      {"empty", [](std::string& bytes) { bytes.clear(); }, kTestBuild, kRate, false},
  };
  ScratchFolder folder;
  const fs::path made = folder.Path() / "made";
  // 5000 samples take 10000 bytes, so the byte changed 1000 from the end is well inside the
  // samples.
  ASSERT_TRUE(Kept(made, LoudSamples(5000, 1)));
  std::ifstream in(made, std::ios::binary);
  const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  for (const Case& test : cases) {
    SCOPED_TRACE(test.name);
    std::string changed = bytes;
    test.change(changed);
    const fs::path path = folder.Path() / "changed";
    // The stream is a temporary that closes at the end of the statement, so the bytes are in the
    // file before Open reads it.
    std::ofstream(path, std::ios::binary | std::ios::trunc) << changed;
    EXPECT_EQ(ClipFile::Open(path, test.key, test.rate) != nullptr, test.opens);
  }
}

// Works out each buffer sample by sample with a simple model and compares it with Mix. The model
// keeps its positions between buffers, so a mistake at a join or a loop's seam also upsets the
// buffers after it.
TEST(VoiceMixer, EveryBufferIsTheClippedSumOfItsVoices) {
  constexpr std::size_t kWindow = VoiceMixer::kWindow;
  // Two windows and a part of one, as the music is many and a part.
  constexpr std::size_t kLong = 2 * kWindow + 3616;
  struct Case {
    const char* name;
    std::vector<MixedVoice> voices;
    int channels;
    std::vector<std::size_t> buffers;
    // As the device does: after each buffer, a voice's next window is read and delivered.
    bool readAhead = true;
  };
  const std::vector<Case> cases = {
      {"nothing playing", {}, 2, {2048}},
      {"music alone, shorter than a buffer", {{0, 1000, 0.7f, true}}, 2, {2048, 2048, 37}},
      {"music alone, mono", {{3, 5000, 1.0f, true}}, 1, {2048, 2048, 2048}},
      {"a one-shot ending inside a buffer", {{1, 100, 0.5f, false}}, 2, {64, 64, 16}},
      {"volumes beyond the ends clamp", {{0, 300, 1.7f, true}, {1, 300, -0.5f, true}}, 2, {333}},
      {"music under a loud one-shot, which ends", {{0, 4000, 0.6f, true}, {2, 2500, 1.0f, false}}, 2, {2048, 2048}},
      {"three voices on three output channels", {{0, 700, 0.3f, true}, {1, 900, 0.9f, true}, {4, 50, 1.0f, false}}, 3, {129, 1000}},
      {"music from its file, round its loop", {{0, kLong, 0.7f, true, true}}, 2, std::vector<std::size_t>(kLong / 2048 + 4, 2048)},
      {"music from its file, the loop's seam inside buffers", {{0, kLong, 1.0f, true, true}}, 1, {1000, kWindow - 1000, kWindow + 9, 3000, kWindow - 9, kWindow, kLong}},
      {"music from its file, each window read when needed", {{0, kLong, 0.6f, true, true}}, 2, {kWindow + 808, kWindow, 5000, 3000, 700, kWindow + 808}, false},
      {"music from a file shorter than a window", {{0, 1000, 1.0f, true, true}}, 1, {2048, 2048, 333}},
      {"two voices from their files, a one-shot ends", {{0, kLong, 0.6f, true, true}, {1, kWindow + 808, 1.0f, false, true}}, 2, std::vector<std::size_t>(kLong / 4096 + 2, 4096)},
      {"music from its file under a held one-shot", {{0, kLong, 0.6f, true, true}, {2, 2500, 1.0f, false}}, 2, {2048, 2048, 2048}},
  };
  ScratchFolder folder;
  for (const Case& test : cases) {
    SCOPED_TRACE(test.name);
    VoiceMixer mixer;
    std::vector<std::vector<std::int16_t>> clips;
    for (const MixedVoice& voice : test.voices) {
      clips.push_back(LoudSamples(voice.length, voice.channel));
      std::shared_ptr<const Clip> samples = Held(clips.back());
      if (voice.streamed) {
        // Cases share the folder, so a later case makes its file over the one an earlier case left
        // for the same channel.
        samples = Streamed(Kept(folder.Path() / std::to_string(voice.channel), clips.back()));
        ASSERT_TRUE(samples->file);
      }
      mixer.Start(voice.channel, {"clip", samples, 0, voice.volume, voice.loop});
    }
    // The model's state: where each voice is in its clip, and whether it has ended.
    std::vector<std::size_t> positions(test.voices.size(), 0);
    std::vector<bool> ended(test.voices.size(), false);
    for (std::size_t frames : test.buffers) {
      const auto channels = static_cast<std::size_t>(test.channels);
      std::vector<std::int16_t> expected;
      for (std::size_t frame = 0; frame < frames; ++frame) {
        std::int32_t sum = 0;
        for (std::size_t v = 0; v < test.voices.size(); ++v) {
          if (ended[v]) continue;
          const float volume = std::clamp(test.voices[v].volume, 0.0f, 1.0f);
          // Volume becomes a whole number of 256ths: 0.7 gives 179, so a sample of 1000 adds
          // 179000, which alone comes out as 699.
          sum += clips[v][positions[v]] * static_cast<std::int32_t>(std::lround(volume * 256.0f));
          // A one-shot ends with its last sample, not when the next is wanted, so it is no longer
          // busy even if the buffer stops right there.
          if (++positions[v] < clips[v].size()) continue;
          positions[v] = 0;
          ended[v] = !test.voices[v].loop;
        }
        // The division by 256 comes after the adding, so the sum is rounded once, downwards, and
        // not once for each voice. One copy goes to each output channel.
        expected.insert(expected.end(), channels, static_cast<std::int16_t>(std::clamp(sum >> 8, -32768, 32767)));
      }
      std::vector<std::int16_t> out(frames * channels, 1);
      mixer.Mix(out.data(), frames, test.channels);
      EXPECT_EQ(out, expected) << frames << " frames";
      EXPECT_FALSE(mixer.TakeFailure());
      // The result is not checked, as many buffers leave no window to read.
      if (test.readAhead) ReadAhead(mixer);
    }
    for (std::size_t v = 0; v < test.voices.size(); ++v) EXPECT_EQ(mixer.Busy(test.voices[v].channel), !ended[v]);
  }
}

TEST(VoiceMixer, AStreamedVoiceWantsEachWindowOnceAsItMovesIntoTheOneBefore) {
  constexpr std::size_t kWindow = VoiceMixer::kWindow;
  constexpr std::size_t kBuffer = 2048;
  ScratchFolder folder;
  VoiceMixer mixer;
  mixer.Start(0, {"music", Streamed(Kept(folder.Path() / "music", LoudSamples(3 * kWindow, 5))), 0, 1.0f, true});
  std::vector<std::int16_t> out(2 * kBuffer);
  std::vector<std::size_t> readAfter;
  // Four windows' worth of a clip of three: once round the loop and through its first window
  // again, so that the request after the seam is seen too.
  for (std::size_t buffer = 0; buffer < 4 * kWindow / kBuffer; ++buffer) {
    mixer.Mix(out.data(), kBuffer, 2);
    // Asked after each buffer, so a window wanted twice would add an extra entry to the list.
    if (ReadAhead(mixer)) readAfter.push_back(buffer);
  }
  // The first window is read as it starts to play; each next one, round the loop, after the
  // buffer that went into the window before it, and never again while that one plays.
  constexpr std::size_t kPerWindow = kWindow / kBuffer;
  EXPECT_EQ(readAfter, (std::vector<std::size_t>{0, kPerWindow, 2 * kPerWindow, 3 * kPerWindow}));
}

TEST(VoiceMixer, AVoiceWhoseFileFailsFallsSilentUntilItsClipIsHeldThenGoesOnFromThere) {
  constexpr std::size_t kWindow = VoiceMixer::kWindow;
  ScratchFolder folder;
  const fs::path path = folder.Path() / "music";
  const std::vector<std::int16_t> samples = LoudSamples(3 * kWindow, 5);
  VoiceMixer mixer;
  mixer.Start(0, {"music", Streamed(Kept(path, samples)), 0, 1.0f, true});
  // The samples of one window of the clip, counted from 0. The buffers here are exactly one window
  // long, so each Mix should give one part.
  const auto part = [&](std::size_t window) {
    return std::vector<std::int16_t>(samples.begin() + static_cast<long>(window * kWindow),
                                     samples.begin() + static_cast<long>((window + 1) * kWindow));
  };
  std::vector<std::int16_t> out(kWindow);
  mixer.Mix(out.data(), kWindow, 1);
  EXPECT_EQ(out, part(0));
  // Each window read ahead, round the seam too, is what plays: the file, cut at last, is not
  // read again for it.
  for (std::size_t next : {1, 2, 0}) {
    ASSERT_TRUE(ReadAhead(mixer));
    // Cut only once window 0 has been read and handed over, so the mixer can still play it from
    // memory. The next window has not been read and is now beyond the file's end.
    if (next == 0) fs::resize_file(path, 100);
    mixer.Mix(out.data(), kWindow, 1);
    EXPECT_EQ(out, part(next)) << "window " << next;
  }
  // Any value but 0 will do: it shows that the mixer writes the silence itself.
  std::fill(out.begin(), out.end(), std::int16_t{1});
  mixer.Mix(out.data(), kWindow, 1);
  EXPECT_EQ(out, std::vector<std::int16_t>(kWindow, 0)) << "silence, not garbage";
  // The failure is reported by the clip's name, and taking it clears it, so the owner hears of it
  // once.
  EXPECT_EQ(mixer.TakeFailure(), "music");
  EXPECT_EQ(mixer.TakeFailure(), std::nullopt);
  EXPECT_TRUE(mixer.Busy(0));
  // The voice stays busy but asks for nothing more from the broken file; it waits to be supplied
  // by name.
  EXPECT_FALSE(mixer.NextRead());
  mixer.Supply("music", Held(samples));
  mixer.Mix(out.data(), kWindow, 1);
  // The silent buffer did not count as played: window 0 was the last one heard, so the held clip
  // goes on with window 1.
  EXPECT_EQ(out, part(1)) << "from where the file failed";
}

}  // namespace
}  // namespace backends
