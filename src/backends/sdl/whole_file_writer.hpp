#pragma once

#include <string>
#include <string_view>

namespace backends {

// Writes `bytes` to `path` so that nobody ever finds part of them there: into a temporary file
// in the same directory, every write, the sync and the close checked, then renamed into place
// (a full disk leaves the old file, or none, never a truncated one). Only a regular file, or
// nothing, may stand at `path`: a FIFO would block the caller for good and a device or
// /dev/stdout would take the bytes elsewhere. false with `error` saying why.
bool WriteWholeFile(const std::string& path, std::string_view bytes, std::string& error);

}  // namespace backends
