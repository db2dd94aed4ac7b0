# The Windows build (cross-built with mingw-w64, see mingw-w64-x86_64.cmake).
# No SDL, FreeType, fontconfig or libpng: the Win32 backend draws, GDI
# rasterises the glyphs and the Windows Imaging Component writes the PNG
# files. Google Benchmark has no Windows build here either.
set(QUILL_WITH_SDL OFF CACHE BOOL "Build the SDL2 display backend" FORCE)
set(QUILL_BUILD_BENCH OFF CACHE BOOL "Build the benchmarks" FORCE)

# The build's tools and tests run under Wine in a prefix of the build's own
# (the toolchain file names only Wine itself, as it knows no build folder).
set(CMAKE_CROSSCOMPILING_EMULATOR ${PROJECT_SOURCE_DIR}/tools/windows/wine-run.sh
  ${PROJECT_BINARY_DIR}/wine-prefix)

# localtime_r and the other re-entrant POSIX calls of the C runtime.
add_compile_definitions(_POSIX_THREAD_SAFE_FUNCTIONS=200112L)

# Every program opens its files binary (platform/native/win32/binary_files.cpp).
link_libraries("$<$<STREQUAL:$<TARGET_PROPERTY:TYPE>,EXECUTABLE>:quill_binary_files>")

# GoogleTest built from the sources Debian's libgtest-dev ships, with the
# same target names find_package(GTest) gives.
function(quill_windows_gtest)
  set(source /usr/src/googletest)
  if(NOT EXISTS ${source}/CMakeLists.txt)
    message(FATAL_ERROR "GoogleTest's sources (libgtest-dev) were not found in ${source}")
  endif()
  set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
  set(BUILD_GMOCK ON CACHE BOOL "" FORCE)
  set(gtest_disable_pthreads OFF CACHE BOOL "" FORCE)
  add_subdirectory(${source} ${PROJECT_BINARY_DIR}/googletest EXCLUDE_FROM_ALL)
  foreach(target gtest gtest_main gmock gmock_main)
    # GoogleTest's own code is not held to the project's warnings.
    target_compile_options(${target} PRIVATE -w)
    if(NOT TARGET GTest::${target})
      add_library(GTest::${target} ALIAS ${target})
    endif()
  endforeach()
endfunction()

# Unit-test files about POSIX files, links, FIFOs, locks and processes, or
# decoding PNG with libpng: not built for Windows, whose own cases are in
# tests/platform/windows_services_test.cpp and tests/windows/.
set(QUILL_POSIX_ONLY_TESTS png_test.cpp param_file_failure_test.cpp profile_test.cpp
  services_test.cpp temporary_file_test.cpp)
