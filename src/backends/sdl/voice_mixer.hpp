#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "backends/sdl/clip_file.hpp"

namespace backends {

// A made clip, shared by every voice that plays it: mono 16-bit samples at the device's rate,
// held in memory, or kept in a file that its voices read a window at a time.
struct Clip {
  std::vector<std::int16_t> samples;
  std::shared_ptr<const ClipFile> file;
};

// Adds up the voices of the game's channels, one voice a channel, into interleaved 16-bit
// frames with the same sound on every output channel. Not thread-safe: its owner locks.
class VoiceMixer {
 public:
  struct Voice {
    std::string clip;
    std::shared_ptr<const Clip> samples;  // null while the clip is being made
    std::size_t position = 0;
    float volume = 1.0f;
    bool loop = false;
  };

  // Room for a window's samples, not cleared first: a read fills it.
  using Window = std::unique_ptr<std::int16_t[]>;

  // The next window of a voice that plays from a file, for the owner to read into `samples`
  // outside its lock and Deliver; the file is held until then, and the voice's spare window
  // travels with it, so that a voice keeps two windows at most.
  struct Read {
    std::size_t channel;
    std::shared_ptr<const ClipFile> file;
    std::size_t at;
    std::size_t count;
    Window samples;
  };

  // Samples a voice reads from its file at a time (32 KiB, 0.37 s): a read every eight
  // buffers. A read costs about 12 us and 0.6 us a KiB on a cold cache, so smaller windows
  // would cost the still screen more, larger ones little less.
  static constexpr std::size_t kWindow = 16384;

  // Starts `clip` on the channel from its beginning, in place of what it played; without
  // samples the voice waits for Supply.
  void Start(int channel, Voice voice);
  void Stop(int channel);
  // Gives a made clip to the voices waiting for it; a voice whose file failed goes on from
  // where it was.
  void Supply(const std::string& clip, const std::shared_ptr<const Clip>& samples);
  // Still playing, or waiting for its clip.
  bool Busy(int channel) const;
  // Writes `frames` frames of `channels` samples each; voices that reach their end stop,
  // loops wrap round. A voice whose next window has not been delivered reads it here.
  void Mix(std::int16_t* out, std::size_t frames, int channels);

  // The window a voice will need after the ones it has, if any. The audio thread asks after
  // every buffer, and a window is due after one in eight: the others answer from a flag.
  std::optional<Read> NextRead() { return readDue_ ? DueRead() : std::nullopt; }
  // Hands a window read for NextRead to its voice, if it still plays that file.
  void Deliver(Read read);
  // The clip whose file could not be read since the last call, if any: its voices wait,
  // silent, until Supply gives it again.
  std::optional<std::string> TakeFailure() { return failure_ ? std::exchange(failure_, std::nullopt) : std::nullopt; }

 private:
  // A channel's voice with what the mix reads kept beside it, so that the audio thread's
  // wake-up touches little memory: the file it plays from, if any, the samples in reach (the
  // whole clip held, or the window read from its file), which sample of the clip they start
  // at, the clip's length (0 while it waits) and the volume in 1/256 steps; then the window
  // read ahead, if any (`aheadCount` samples from the clip's `aheadAt`).
  struct Channel {
    Voice voice;
    const ClipFile* file = nullptr;
    std::span<const std::int16_t> samples;
    std::size_t at = 0;
    std::size_t length = 0;
    std::int32_t gain = 0;
    Window window;
    Window ahead;
    std::size_t aheadAt = 0;
    std::size_t aheadCount = 0;
  };

  // Makes `channel` reach its clip's samples.
  static void Attach(Channel& channel, std::shared_ptr<const Clip> samples);
  // Brings the sample at the voice's position into reach: the window read ahead, or one read
  // now. False when the file fails; the voice then waits.
  bool Reach(Channel& channel);
  // Hands the channel's next `frames` samples to `take(frame, samples, count)` a stretch at a
  // time, wrapping a loop round and ending a one-shot at its end; returns the frames covered.
  template <typename Take>
  std::size_t Advance(Channel& channel, std::size_t frames, Take take);

  // NextRead's search, and whether a window may be due: set when a voice starts, gets its
  // clip or moves to another window, cleared when a search finds none.
  std::optional<Read> DueRead();

  std::vector<Channel> channels_;
  bool readDue_ = false;
  std::vector<std::int32_t> sum_;
  std::optional<std::string> failure_;
};

}  // namespace backends
