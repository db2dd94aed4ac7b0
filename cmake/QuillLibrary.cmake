# quill_library(NAME DEPS...): a static library of the *.cpp files of the
# current folder (a main.cpp there is the program, not part of the library),
# linking DEPS and checked to need nothing else (quill_link_check).
function(quill_library name)
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  list(FILTER sources EXCLUDE REGEX "/main\\.cpp$")
  add_library(${name} STATIC ${sources})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
  target_link_libraries(${name} PUBLIC ${ARGN})
  quill_link_check(${name} ${ARGN})
endfunction()

# quill_link_check(NAME DEPS...): a program made of every object of library
# NAME and nothing else but DEPS (and what those name in turn). It builds
# only while NAME needs no library beyond them, so a tie to a library above
# it breaks the build here rather than in whatever program links both.
function(quill_link_check name)
  set(main ${PROJECT_BINARY_DIR}/link_check/main.cpp)
  if(NOT EXISTS ${main})
    file(WRITE ${main} "int main() { return 0; }\n")
  endif()
  add_executable(link_check_${name} ${main})
  target_link_libraries(link_check_${name} PRIVATE
    -Wl,--whole-archive ${name} -Wl,--no-whole-archive ${ARGN})
  set_target_properties(link_check_${name} PROPERTIES
    RUNTIME_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR}/link_check)
endfunction()
