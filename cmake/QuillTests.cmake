# One helper per kind of test, each with a timeout.
#
# quill_unit_test(NAME SOURCES... LIBS ...): a GoogleTest binary whose cases
# CTest runs one by one, and once more as a whole in a shuffled order.
function(quill_unit_test name)
  cmake_parse_arguments(T "" "TIMEOUT" "SOURCES;LIBS" ${ARGN})
  if(NOT T_TIMEOUT)
    set(T_TIMEOUT 120)
  endif()
  if(WIN32)
    # The cases of POSIX files, links, FIFOs and processes stay on Linux,
    # and with them the only users of libpng's reader.
    list(REMOVE_ITEM T_SOURCES ${QUILL_POSIX_ONLY_TESTS})
    list(REMOVE_ITEM T_LIBS quill_test_png)
  endif()
  add_executable(${name} ${T_SOURCES})
  target_link_libraries(${name} PRIVATE ${T_LIBS} GTest::gtest GTest::gtest_main GTest::gmock)
  if(WIN32)
    target_compile_options(${name} PRIVATE -include ${PROJECT_SOURCE_DIR}/tests/windows/posix_test_names.h)
  endif()
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR})
  gtest_discover_tests(${name}
    WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR}
    PROPERTIES TIMEOUT ${T_TIMEOUT} LABELS unit
    DISCOVERY_TIMEOUT 60)
  # CTest runs each case in a process of its own, which hides a case that
  # leans on what another left behind; the whole binary once more, its cases
  # in a shuffled order, does not (a failure prints the seed, and
  # --gtest_random_seed=N plays that order again).
  add_test(NAME ${name}_shuffled COMMAND ${name} --gtest_shuffle
           WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR})
  set_tests_properties(${name}_shuffled PROPERTIES TIMEOUT 300 LABELS "unit;shuffled")
endfunction()

# How many times slower than a release build the program runs: a script's
# limits on how fast something must happen are multiplied by it.
if(QUILL_SANITIZE)
  set(QUILL_SLOWDOWN 4)
else()
  set(QUILL_SLOWDOWN 1)
endif()

# quill_e2e_test(NAME COMMAND... [LABELS...] [ENVIRONMENT...]): a script or
# program that drives a real binary. It gets the program, the start picture,
# a scratch directory and ENVIRONMENT in its environment. A test labelled
# xvfb also gets the X probe, and counts as skipped when it ends with status
# 77 (Xvfb or xdotool missing).
function(quill_e2e_test name)
  cmake_parse_arguments(T "" "TIMEOUT" "COMMAND;LABELS;ENVIRONMENT" ${ARGN})
  if(NOT T_TIMEOUT)
    set(T_TIMEOUT 300)
  endif()
  set(environment
    "QUILL_BIN=$<TARGET_FILE:quillfathom>"
    "QUILL_START_BMP=${PROJECT_BINARY_DIR}/Start.bmp"
    "QUILL_SCRATCH=${CMAKE_CURRENT_BINARY_DIR}/scratch-${name}"
    "QUILL_README=${PROJECT_SOURCE_DIR}/README.md"
    "QUILL_SLOWDOWN=${QUILL_SLOWDOWN}"
    ${T_ENVIRONMENT})
  add_test(NAME ${name} COMMAND ${T_COMMAND})
  if("xvfb" IN_LIST T_LABELS)
    list(APPEND environment "X_PROBE=$<TARGET_FILE:x_probe>")
    set_tests_properties(${name} PROPERTIES SKIP_RETURN_CODE 77)
  endif()
  set_tests_properties(${name} PROPERTIES
    TIMEOUT ${T_TIMEOUT}
    LABELS "e2e;${T_LABELS}"
    ENVIRONMENT "${environment}")
endfunction()
