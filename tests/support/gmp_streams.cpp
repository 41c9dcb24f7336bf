// GMP's stream output for its integers lives in libgmpxx, which Debian builds against
// libstdc++ only. A test build on libc++ (the clang build) gets it here, in decimal, so that
// GoogleTest can print the values of a failed comparison. Other builds use the library's.
#include <gmpxx.h>

#include <cstdlib>
#include <memory>
#include <ostream>

#ifdef _LIBCPP_VERSION
std::ostream& operator<<(std::ostream& out, const __mpz_struct* value) {
  std::unique_ptr<char, void (*)(void*)> text(mpz_get_str(nullptr, 10, value), std::free);
  return out << text.get();
}
#endif
