/*
 * Stores a clip as a header, a key and raw 16-bit samples, and reads it back by position. Make
 * writes the samples under a temporary name and renames the finished file into place; Open accepts
 * a file only when its header, key, length and checksum all agree. Both hand an open descriptor to
 * a ClipFile, which closes it when destroyed. Each read and write carries its own offset, so none
 * depends on a shared file position.
 */
#include "backends/sdl/clip_file.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <system_error>
#include <vector>

namespace backends {

namespace {

constexpr std::array<char, 8> kMagic = {'T', 'V', 'C', 'L', 'I', 'P', '1', '6'};
// Native byte order: a file from a machine of the other order fails here too.
constexpr std::uint32_t kFormat = 1;
// Bounds the key on both sides: Make refuses a longer one, so it never writes a file that Open
// would reject for it.
constexpr std::uint32_t kLongestKey = 4096;
// Samples checked a piece at a time on opening.
constexpr std::size_t kCheckPiece = 8192;

// Goes to disk as raw bytes, 8 + 4 + 4 + 8 + 8 + 4 + 4 = 40 with no padding, so changing a field
// changes the file's layout.
struct Header {
  std::array<char, 8> magic;
  std::uint32_t format;
  std::uint32_t rate;
  std::uint64_t samples;
  std::uint64_t checksum;
  std::uint32_t keyLength;
  std::uint32_t unused;
};

// FNV-1a over the samples, one 16-bit sample a step.
struct Checksum {
  std::uint64_t value = 14695981039346656037ull;
  // The value carries over between calls, so the order of the samples matters but not how they are
  // cut into pieces.
  void Add(std::span<const std::int16_t> samples) {
    // The cast stops sign extension: a sample of -1 mixes in 0xFFFF, not 64 set bits.
    for (std::int16_t s : samples) value = (value ^ static_cast<std::uint16_t>(s)) * 1099511628211ull;
  }
};

// pread or pwrite until all `bytes` are through; false on an error or at the file's end.
template <typename Byte, typename Io>
bool Whole(Io io, int descriptor, Byte* bytes, std::size_t count, off_t at) {
  while (count > 0) {
    const ssize_t done = io(descriptor, bytes, count, at);
    // A signal came before any byte moved, so the same request is made again.
    if (done < 0 && errno == EINTR) continue;
    if (done <= 0) return false;
    // A call may move less than asked: with 100 bytes to go at offset 40, a result of 60 leaves 40
    // to go at offset 100.
    bytes += done;
    count -= static_cast<std::size_t>(done);
    at += done;
  }
  return true;
}

bool ReadAll(int descriptor, void* to, std::size_t bytes, off_t at) {
  return Whole(pread, descriptor, static_cast<char*>(to), bytes, at);
}

bool WriteAll(int descriptor, const void* from, std::size_t bytes, off_t at) {
  return Whole(pwrite, descriptor, static_cast<const char*>(from), bytes, at);
}

}  // namespace

// Takes over the descriptor. The size counts samples, the offset counts bytes.
ClipFile::ClipFile(int descriptor, std::size_t size, std::size_t offset)
    : descriptor_(descriptor), size_(size), offset_(offset) {}

ClipFile::~ClipFile() { close(descriptor_); }

bool ClipFile::Read(std::size_t at, std::span<std::int16_t> out) const {
  // Subtracting avoids the overflow that at + out.size() could have. With 10 samples, a read at 8
  // may ask for 2 but not 3.
  if (at > size_ || out.size() > size_ - at) return false;
  return ReadAll(descriptor_, out.data(), out.size_bytes(), static_cast<off_t>(offset_ + at * sizeof(std::int16_t)));
}

std::shared_ptr<const ClipFile> ClipFile::Open(const std::filesystem::path& path, std::string_view key, int rate) {
  const int descriptor = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (descriptor < 0) return nullptr;
  Header header{};
  struct stat status {};
  // The checks run in order, so no header field is looked at before the header was read whole.
  // Bounding the sample count by the file's size keeps the multiplication below from overflowing.
  const bool headed = ReadAll(descriptor, &header, sizeof header, 0) && fstat(descriptor, &status) == 0 &&
                      header.magic == kMagic && header.format == kFormat &&
                      header.rate == static_cast<std::uint32_t>(rate) && header.keyLength == key.size() &&
                      header.keyLength <= kLongestKey && header.samples > 0 &&
                      header.samples <= static_cast<std::uint64_t>(status.st_size) / sizeof(std::int16_t);
  std::string stored(headed ? header.keyLength : 0, '\0');
  const std::size_t offset = sizeof header + stored.size();
  // The length must match exactly: a 40-byte header, a 10-byte key and 100 samples make 250 bytes,
  // and one more or less is refused.
  if (!headed || !ReadAll(descriptor, stored.data(), stored.size(), sizeof header) || stored != key ||
      static_cast<std::uint64_t>(status.st_size) != offset + header.samples * sizeof(std::int16_t)) {
    close(descriptor);
    return nullptr;
  }
  // From here the ClipFile owns the descriptor, so the returns below close it by dropping the
  // file.
  auto file = std::make_shared<const ClipFile>(descriptor, static_cast<std::size_t>(header.samples), offset);
  Checksum checksum;
  std::vector<std::int16_t> piece;
  for (std::size_t at = 0; at < file->Size(); at += piece.size()) {
    // The last piece is shorter: 20000 samples are checked as 8192, 8192 and 3616.
    piece.resize(std::min(kCheckPiece, file->Size() - at));
    if (!file->Read(at, piece)) return nullptr;
    checksum.Add(piece);
  }
  return checksum.value == header.checksum ? file : nullptr;
}

std::shared_ptr<const ClipFile> ClipFile::Make(const std::filesystem::path& path, std::string_view key, int rate,
                                               const Pieces& pieces) {
  if (key.size() > kLongestKey) return nullptr;
  std::error_code error;
  // A failure here is not examined, because opening the file below then fails too.
  std::filesystem::create_directories(path.parent_path(), error);
  // Our own process's name for it: two games never write the same unfinished file.
  std::filesystem::path unfinished = path;
  // Staying in the same folder keeps the rename within one file system, where it replaces the old
  // file in one step.
  unfinished += "." + std::to_string(getpid()) + ".part";
  const int descriptor = open(unfinished.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (descriptor < 0) return nullptr;
  Header header{kMagic, kFormat, static_cast<std::uint32_t>(rate), 0, 0, static_cast<std::uint32_t>(key.size()), 0};
  bool written = WriteAll(descriptor, key.data(), key.size(), sizeof header);
  off_t at = static_cast<off_t>(sizeof header + key.size());
  Checksum checksum;
  pieces([&](std::span<const std::int16_t> piece) {
    // After one failed write the rest are skipped, and written stays false to the end.
    written = written && WriteAll(descriptor, piece.data(), piece.size_bytes(), at);
    at += static_cast<off_t>(piece.size_bytes());
    header.samples += piece.size();
    checksum.Add(piece);
  });
  // The header last: until it is written the file is no clip.
  header.checksum = checksum.value;
  written = written && WriteAll(descriptor, &header, sizeof header, 0);
  // close stands first so that it runs even after a failed write; its own error also counts as a
  // failure.
  written = close(descriptor) == 0 && written;
  if (!written || std::rename(unfinished.c_str(), path.c_str()) != 0) {
    std::filesystem::remove(unfinished, error);
    return nullptr;
  }
  // Every byte was written as it stands: no need to read it back through the checksum.
  const int reading = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  // The first descriptor was write-only and is closed, so reading needs a new one.
  if (reading < 0) return nullptr;
  return std::make_shared<const ClipFile>(reading, static_cast<std::size_t>(header.samples),
                                          sizeof header + key.size());
}

}  // namespace backends
