# QUILL_SANITIZE: address, undefined, or both (address,undefined). Every
# target is built with them, and every program carries the run-time options
# below, so the tests, the program they start and a run by hand all stop at
# the first report with their own exit status.
set(QUILL_SANITIZE "" CACHE STRING "Sanitizers to build with: address, undefined or address,undefined")

if(QUILL_SANITIZE)
  string(REPLACE "," ";" sanitizers "${QUILL_SANITIZE}")
  foreach(sanitizer ${sanitizers})
    if(NOT sanitizer MATCHES "^(address|undefined)$")
      message(FATAL_ERROR "QUILL_SANITIZE: '${sanitizer}' is not address or undefined")
    endif()
  endforeach()
  # A report is an error, never a line to scroll past.
  add_compile_options(-fsanitize=${QUILL_SANITIZE} -fno-sanitize-recover=all -fno-omit-frame-pointer)
  add_link_options(-fsanitize=${QUILL_SANITIZE})

  add_library(quill_sanitizer_options OBJECT ${PROJECT_SOURCE_DIR}/tests/sanitize/default_options.cpp)
  target_compile_definitions(quill_sanitizer_options PRIVATE
    QUILL_LSAN_SUPPRESSIONS="${PROJECT_SOURCE_DIR}/tests/sanitize/lsan.supp")
  link_libraries("$<$<STREQUAL:$<TARGET_PROPERTY:TYPE>,EXECUTABLE>:quill_sanitizer_options>")
endif()
