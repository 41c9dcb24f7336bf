#pragma once

#include <filesystem>
#include <optional>

namespace backends {

// Leaves a crash report when the process dies of an uncaught exception or a fatal signal
// (SIGSEGV, SIGABRT, SIGFPE, SIGBUS, SIGILL): the time in UTC, the signal or the exception's
// text, and a backtrace with function names. The report file is opened when the reporter is
// installed, so writing it at the crash needs nothing but write(2); the process then ends as
// it would have without the reporter.
class CrashReporter {
 public:
  // Opens `reportFile` for appending and installs the handlers (once per process; a later
  // call only points the reporter at its file). False when the file cannot be opened.
  static bool Install(const std::filesystem::path& reportFile);
  // The calling thread reports on a stack set aside for it, so a stack overflow there leaves
  // a report too. One thread per process (the first to ask: the main thread); any time, before
  // or after Install. False when the stack was given already or could not be set.
  static bool GiveThisThreadTheHandlerStack();

  // A report an earlier run left in `reportFile` (a file that is not empty) is moved aside to
  // a name of its own, which is returned, so it is announced once.
  static std::optional<std::filesystem::path> TakeEarlierReport(const std::filesystem::path& reportFile);
};

}  // namespace backends
