# The game's own test suites compiled to WebAssembly and run under node, when GoogleTest's
# sources are given (Debian's googletest package has them): the engine, board and progression
# behave on libc++ 13, the coroutine TS header and Boost's big integers as they do natively.
if(TARNVELT_GTEST_SOURCE)
  # No threads in this build: GoogleTest without its thread support.
  set(gtest_disable_pthreads ON CACHE BOOL "" FORCE)
  set(BUILD_GMOCK OFF CACHE BOOL "" FORCE)
  set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
  add_subdirectory(${TARNVELT_GTEST_SOURCE} googletest EXCLUDE_FROM_ALL SYSTEM)
  enable_testing()
  file(GLOB tarnvelt_support_sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/tests/support/*.cpp)
  add_library(tarnvelt_test_support STATIC ${tarnvelt_support_sources})
  target_include_directories(tarnvelt_test_support PUBLIC ${CMAKE_CURRENT_SOURCE_DIR}/tests)
  target_link_libraries(tarnvelt_test_support PUBLIC tarnvelt_app tarnvelt_scene GTest::gtest)
  tarnvelt_warnings(tarnvelt_test_support)
  foreach(suite engine board progression)
    file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/tests/${suite}/*.cpp)
    add_executable(${suite}_tests_web ${sources})
    target_link_libraries(${suite}_tests_web PRIVATE tarnvelt_test_support GTest::gtest_main)
    tarnvelt_warnings(${suite}_tests_web)
    target_link_options(${suite}_tests_web PRIVATE -sENVIRONMENT=node -sWASM_ASYNC_COMPILATION=0)
    add_test(NAME ${suite}_tests_web COMMAND node $<TARGET_FILE:${suite}_tests_web>)
  endforeach()
endif()
