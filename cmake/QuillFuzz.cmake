# QUILL_FUZZ: libFuzzer programs for the readers of untrusted input, built
# with clang (-DCMAKE_CXX_COMPILER=clang++), best together with
# -DQUILL_SANITIZE=address,undefined. All code is built with coverage for
# the fuzzer to follow.
option(QUILL_FUZZ "Build the libFuzzer targets (needs clang)" OFF)

if(QUILL_FUZZ)
  if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
    message(FATAL_ERROR "QUILL_FUZZ needs clang: configure with -DCMAKE_CXX_COMPILER=clang++")
  endif()
  add_compile_options(-fsanitize=fuzzer-no-link)
  add_link_options(-fsanitize=fuzzer-no-link)
  # Every fuzz program, without the rest: cmake --build DIR --target fuzzers
  add_custom_target(fuzzers)
endif()

# quill_fuzz_target(NAME SOURCES... LIBS... CORPUS DIR [RUNS N]): a fuzz
# program, and a test (label "fuzz") that replays its seed corpus in DIR and
# then tries N more inputs (20000 unless told). Inputs the fuzzer finds go to
# a folder of the build, never into the seed corpus.
function(quill_fuzz_target name)
  cmake_parse_arguments(F "" "CORPUS;RUNS" "SOURCES;LIBS" ${ARGN})
  if(NOT F_RUNS)
    set(F_RUNS 20000)
  endif()
  add_executable(${name} ${F_SOURCES})
  target_link_libraries(${name} PRIVATE ${F_LIBS})
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR})
  target_link_options(${name} PRIVATE -fsanitize=fuzzer)
  add_dependencies(fuzzers ${name})
  set(found ${CMAKE_CURRENT_BINARY_DIR}/${name}-found)
  file(MAKE_DIRECTORY ${found})
  add_test(NAME ${name}
           COMMAND ${name} -runs=${F_RUNS} -seed=1 -timeout=10 ${found} ${F_CORPUS})
  set_tests_properties(${name} PROPERTIES TIMEOUT 300 LABELS "fuzz")
endfunction()
