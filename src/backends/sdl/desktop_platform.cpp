/*
 * Tells whether a network is reachable from a briefly cached look at the system's interfaces, and
 * opens addresses by starting another program. OpenAddress keeps the process id of each opener it
 * starts, and ReapOpeners later collects those that have ended; without that call finished
 * children would stay behind as zombies.
 */
#include "backends/sdl/desktop_platform.hpp"

#include <ifaddrs.h>
#include <net/if.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>

#include <algorithm>
#include <cctype>
#include <cstring>

#include "engine/log.hpp"

extern char** environ;

namespace backends {

namespace {

// Some interface is up, running, not the loopback and has an IPv4 or IPv6 address.
bool AnyInterfaceConnected() {
  // The list is allocated by getifaddrs; the loop ends early through its condition, so the one
  // release below covers both outcomes.
  ifaddrs* list = nullptr;
  if (getifaddrs(&list) != 0) return false;
  bool connected = false;
  for (ifaddrs* entry = list; entry && !connected; entry = entry->ifa_next) {
    // An interface may be listed without an address, and reading its family would then follow a
    // null pointer.
    if (!entry->ifa_addr) continue;
    const int family = entry->ifa_addr->sa_family;
    const unsigned flags = entry->ifa_flags;
    connected = (family == AF_INET || family == AF_INET6) && (flags & IFF_UP) && (flags & IFF_RUNNING) &&
                !(flags & IFF_LOOPBACK);
  }
  freeifaddrs(list);
  return connected;
}

}  // namespace

bool DesktopPlatform::NetworkReachable() const {
  const auto now = std::chrono::steady_clock::now();
  // The flag forces a scan on the first call, when no time has been stored. After a scan at 5.0 s,
  // calls before 6.0 s get the stored answer.
  if (!reachableKnown_ || now - reachableReadAt_ >= std::chrono::seconds(1)) {
    reachable_ = AnyInterfaceConnected();
    reachableKnown_ = true;
    reachableReadAt_ = now;
  }
  return reachable_;
}

bool IsOpenableAddress(std::string_view address) {
  for (std::string_view scheme : {"http:", "https:", "mailto:"}) {
    // Keeps address[i] below within range.
    if (address.size() < scheme.size()) continue;
    bool same = true;
    for (std::size_t i = 0; i < scheme.size(); ++i) {
      // tolower is undefined for negative values, which a plain char can hold.
      same = same && std::tolower(static_cast<unsigned char>(address[i])) == scheme[i];
    }
    if (same) return true;
  }
  return false;
}

void DesktopPlatform::OpenAddress(std::string_view address) {
  // Anything else could be read by the opener as an option ("-…") or open a local file.
  if (!IsOpenableAddress(address)) {
    engine::Log::Warning("Refused to open '" + std::string(address.substr(0, 80)) +
                         "': only http:, https: and mailto: addresses are opened");
    return;
  }
  // argv needs writable, null-terminated strings, which a string_view does not promise, hence the
  // copies.
  std::string program = opener;
  std::string argument(address);
  char* argv[] = {program.data(), argument.data(), nullptr};
  pid_t pid = 0;
  // The error is the return value, not errno. The program is looked up in PATH and inherits this
  // process's environment.
  const int error = posix_spawnp(&pid, program.c_str(), nullptr, nullptr, argv, environ);
  if (error != 0) {
    engine::Log::Warning("Could not open " + argument + ": " + program + " did not start (" +
                         std::strerror(error) + ")");
    return;
  }
  openers_.push_back(pid);
}

void DesktopPlatform::ReapOpeners() {
  auto finished = [](pid_t pid) {
    int status = 0;
    const pid_t result = waitpid(pid, &status, WNOHANG);
    if (result == 0) return false;  // still running
    // A waitpid error is not logged, but the id is still dropped from the list.
    if (result == pid && !(WIFEXITED(status) && WEXITSTATUS(status) == 0)) {
      const std::string how = WIFEXITED(status) ? "exit status " + std::to_string(WEXITSTATUS(status))
                                                : std::string("a signal");
      engine::Log::Warning("Opening an address failed: the opener ended with " + how);
    }
    return true;
  };
  // The test itself collects the child, so it must run just once for each id, as remove_if does.
  openers_.erase(std::remove_if(openers_.begin(), openers_.end(), finished), openers_.end());
}

}  // namespace backends
