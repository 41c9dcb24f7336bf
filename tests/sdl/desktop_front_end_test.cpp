#include <gtest/gtest.h>

#include <dlfcn.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "backends/sdl/desktop_front_end.hpp"

namespace {

// The front end loads the GL driver ahead only where it will draw with it: on SDL's dummy
// display the window draws in software, and the process must not carry the driver.
TEST(DesktopFrontEndTest, DummyDisplayLoadsNoGlDriver) {
  setenv("SDL_VIDEODRIVER", "dummy", 1);
  std::string error;
  std::unique_ptr<backends::DesktopFrontEnd> frontEnd = backends::DesktopFrontEnd::Open(error);
  ASSERT_TRUE(frontEnd) << error;
  EXPECT_EQ(dlopen("libGL.so.1", RTLD_LAZY | RTLD_NOLOAD), nullptr);
  frontEnd.reset();
  unsetenv("SDL_VIDEODRIVER");
}

}  // namespace
