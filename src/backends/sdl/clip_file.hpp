#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <span>
#include <string_view>

namespace backends {

// A clip's 16-bit samples kept in a file, so that a long clip (the music) is not held in
// memory: made once from its recipe, then read back a window at a time as it plays. The file
// says which build made it (`key`) and at which rate, and carries a checksum of its samples,
// so that a file from another build, a cut or damaged one, is never played.
class ClipFile {
 public:
  // The clip in the file at `path` when the file is whole and was made for `key` at `rate`;
  // null otherwise. Reads the file through once to check its samples.
  static std::shared_ptr<const ClipFile> Open(const std::filesystem::path& path, std::string_view key, int rate);
  // Gives the samples of a clip a piece at a time, in order, to the function it is passed.
  using Pieces = std::function<void(const std::function<void(std::span<const std::int16_t>)>&)>;
  // Writes the samples `pieces` gives into a file of its own, renamed to `path` once complete
  // (a crash leaves no file that looks whole), creating the folder; then opens it. Null when
  // the file cannot be written.
  static std::shared_ptr<const ClipFile> Make(const std::filesystem::path& path, std::string_view key, int rate,
                                              const Pieces& pieces);

  ClipFile(int descriptor, std::size_t size, std::size_t offset);
  ~ClipFile();
  ClipFile(const ClipFile&) = delete;
  ClipFile& operator=(const ClipFile&) = delete;

  std::size_t Size() const { return size_; }
  // Samples [at, at + out.size()); false when the file cannot give them all. Any thread.
  bool Read(std::size_t at, std::span<std::int16_t> out) const;

 private:
  int descriptor_;
  std::size_t size_;
  std::size_t offset_;  // where the samples begin
};

}  // namespace backends
