#include "backends/analytics/crash_reporter.hpp"

#include <execinfo.h>
#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <boost/stacktrace/safe_dump_to.hpp>
#include <chrono>
#include <csignal>
#include <cstdint>
#include <cstring>
#include <exception>
#include <string>
#include <system_error>
#include <time.h>
#include <utility>

namespace backends {

namespace {

constexpr int kFatalSignals[] = {SIGSEGV, SIGABRT, SIGFPE, SIGBUS, SIGILL};
constexpr std::size_t kMaxFrames = 64;

int reportFd = -1;
std::atomic<bool> reporting{false};
// Room for the frames, set aside before any crash.
void* frames[kMaxFrames + 1];
// The handler's own stack, for one thread: a stack overflow leaves no room on the thread's
// stack to report it. Far above SIGSTKSZ, since the unwinder and the symbol lookup run on it.
alignas(16) char handlerStack[256 * 1024];

// Everything below runs inside a signal handler or a terminate handler: no allocation, no
// locks, only write(2) on the descriptor opened in advance.

void Write(const char* text) {
  std::size_t length = std::strlen(text);
  while (length > 0) {
    ssize_t written = ::write(reportFd, text, length);
    if (written <= 0) return;
    text += written;
    length -= static_cast<std::size_t>(written);
  }
}

// `value` as `width` decimal digits at least.
void WriteNumber(std::int64_t value, int width) {
  char digits[24];
  int n = 0;
  do {
    digits[n++] = static_cast<char>('0' + value % 10);
    value /= 10;
  } while (value > 0 || n < width);
  char text[24];
  for (int i = 0; i < n; ++i) text[i] = digits[n - 1 - i];
  text[n] = '\0';
  Write(text);
}

// The date of a day counted from 1970-01-01 (the civil calendar, proleptic Gregorian).
void CivilFromDays(std::int64_t days, std::int64_t& year, int& month, int& day) {
  days += 719468;
  const std::int64_t era = (days >= 0 ? days : days - 146096) / 146097;
  const std::int64_t dayOfEra = days - era * 146097;
  const std::int64_t yearOfEra = (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
  const std::int64_t dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
  const std::int64_t monthIndex = (5 * dayOfYear + 2) / 153;
  day = static_cast<int>(dayOfYear - (153 * monthIndex + 2) / 5 + 1);
  month = static_cast<int>(monthIndex < 10 ? monthIndex + 3 : monthIndex - 9);
  year = yearOfEra + era * 400 + (month <= 2 ? 1 : 0);
}

void WriteTime() {
  timespec now{};
  clock_gettime(CLOCK_REALTIME, &now);
  const std::int64_t seconds = now.tv_sec;
  std::int64_t year = 0;
  int month = 0, day = 0;
  CivilFromDays(seconds / 86400, year, month, day);
  const std::int64_t ofDay = seconds % 86400;
  Write("time: ");
  WriteNumber(year, 4);
  Write("-");
  WriteNumber(month, 2);
  Write("-");
  WriteNumber(day, 2);
  Write("T");
  WriteNumber(ofDay / 3600, 2);
  Write(":");
  WriteNumber(ofDay / 60 % 60, 2);
  Write(":");
  WriteNumber(ofDay % 60, 2);
  Write("Z\n");
}

const char* SignalName(int signal) {
  switch (signal) {
    case SIGSEGV: return "SIGSEGV (invalid memory access)";
    case SIGABRT: return "SIGABRT (abort)";
    case SIGFPE: return "SIGFPE (arithmetic error)";
    case SIGBUS: return "SIGBUS (bus error)";
    case SIGILL: return "SIGILL (illegal instruction)";
  }
  return "a fatal signal";
}

void WriteBacktrace() {
  Write("backtrace:\n");
  std::size_t count = boost::stacktrace::safe_dump_to(1, frames, sizeof frames);
  while (count > 0 && frames[count - 1] == nullptr) --count;
  backtrace_symbols_fd(frames, static_cast<int>(count), reportFd);
  Write("\n");
  ::fsync(reportFd);
}

void OnFatalSignal(int signal) {
  // SA_RESETHAND has put the default action back; the first thread to crash reports.
  if (!reporting.exchange(true)) {
    Write("Tarnvelt crash report\n");
    WriteTime();
    Write("signal: ");
    Write(SignalName(signal));
    Write("\n");
    WriteBacktrace();
  }
  ::raise(signal);
}

void OnTerminate() {
  if (!reporting.exchange(true)) {
    Write("Tarnvelt crash report\n");
    WriteTime();
    Write("uncaught exception: ");
    if (std::exception_ptr current = std::current_exception()) {
      try {
        std::rethrow_exception(current);
      } catch (const std::exception& error) {
        Write(error.what());
      } catch (...) {
        Write("(not a std::exception)");
      }
    } else {
      Write("(none; std::terminate was called)");
    }
    Write("\n");
    WriteBacktrace();
  }
  std::signal(SIGABRT, SIG_DFL);
  std::abort();
}

}  // namespace

bool CrashReporter::Install(const std::filesystem::path& reportFile) {
  const int fd = ::open(reportFile.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
  if (fd < 0) return false;
  if (reportFd >= 0) {
    ::close(std::exchange(reportFd, fd));
    return true;
  }
  reportFd = fd;
  // The unwinder may load what it needs on its first use; that first use is here, not in a crash.
  // One frame is enough for that: each further one reads the unwind tables at another place.
  boost::stacktrace::safe_dump_to(frames, 2 * sizeof frames[0]);
  struct sigaction action {};
  action.sa_handler = OnFatalSignal;
  // On the handler stack where the crashing thread has one, on its own stack elsewhere.
  action.sa_flags = SA_RESETHAND | SA_ONSTACK;
  sigemptyset(&action.sa_mask);
  for (int signal : kFatalSignals) sigaction(signal, &action, nullptr);
  std::set_terminate(OnTerminate);
  return true;
}

bool CrashReporter::GiveThisThreadTheHandlerStack() {
  // Two threads crashing on one stack would overwrite each other's frames.
  static std::atomic<bool> given{false};
  if (given.exchange(true)) return false;
  stack_t stack{};
  stack.ss_sp = handlerStack;
  stack.ss_size = sizeof handlerStack;
  return sigaltstack(&stack, nullptr) == 0;
}

std::optional<std::filesystem::path> CrashReporter::TakeEarlierReport(const std::filesystem::path& reportFile) {
  std::error_code error;
  if (std::filesystem::file_size(reportFile, error) == 0 || error) return std::nullopt;
  const auto stamp = std::chrono::duration_cast<std::chrono::seconds>(
                         std::chrono::system_clock::now().time_since_epoch())
                         .count();
  std::filesystem::path aside = reportFile;
  aside.replace_filename(reportFile.stem().string() + "-" + std::to_string(stamp) + reportFile.extension().string());
  std::filesystem::rename(reportFile, aside, error);
  return error ? reportFile : aside;
}

}  // namespace backends
