# Quillfathom.scr: the name Windows lists comes from string 1, the version
# from the version resource; the manifest makes it aware of each monitor's
# DPI and gives it UTF-8 as its code page. Statically linked (the toolchain
# file), a windowed program (no console opens with it).
enable_language(RC)
set_target_properties(quillfathom PROPERTIES OUTPUT_NAME Quillfathom SUFFIX .scr WIN32_EXECUTABLE TRUE)
target_link_options(quillfathom PRIVATE $<$<CONFIG:Release>:-s>)

set(windows_dir ${CMAKE_CURRENT_SOURCE_DIR}/windows)
set(QUILL_ICON ${PROJECT_BINARY_DIR}/Quillfathom.ico)
set(QUILL_MANIFEST ${CMAKE_CURRENT_BINARY_DIR}/Quillfathom.manifest)
string(REPLACE "." "," QUILL_VERSION_COMMAS "${PROJECT_VERSION_MAJOR}.${PROJECT_VERSION_MINOR}.0.0")
set(QUILL_VERSION_FOUR "${PROJECT_VERSION_MAJOR}.${PROJECT_VERSION_MINOR}.0.0")
configure_file(${windows_dir}/Quillfathom.manifest ${QUILL_MANIFEST} @ONLY)
configure_file(${windows_dir}/quillfathom.rc.in ${CMAKE_CURRENT_BINARY_DIR}/quillfathom.rc @ONLY)

add_custom_command(OUTPUT ${QUILL_ICON}
  COMMAND make_icon ${QUILL_ICON}
  DEPENDS make_icon
  COMMENT "Rendering the icon")
target_sources(quillfathom PRIVATE ${CMAKE_CURRENT_BINARY_DIR}/quillfathom.rc)
set_source_files_properties(${CMAKE_CURRENT_BINARY_DIR}/quillfathom.rc PROPERTIES
  OBJECT_DEPENDS "${QUILL_ICON};${QUILL_MANIFEST}")

# The package: a zip of the screen saver, its start picture, how to install
# it and the licences of all it holds, laid out by
# `cmake --build build-windows --target package_zip`.
set(QUILL_ZIP ${PROJECT_BINARY_DIR}/Quillfathom-${PROJECT_VERSION}-windows.zip)
configure_file(${windows_dir}/README.txt.in ${PROJECT_BINARY_DIR}/README.txt @ONLY
  NEWLINE_STYLE CRLF)
add_custom_command(OUTPUT ${PROJECT_BINARY_DIR}/LICENSE.txt
  COMMAND ${CMAKE_COMMAND} -DOUT=${PROJECT_BINARY_DIR}/LICENSE.txt -DSOURCE_DIR=${PROJECT_SOURCE_DIR}
    -P ${PROJECT_SOURCE_DIR}/cmake/QuillWindowsLicence.cmake
  DEPENDS ${PROJECT_SOURCE_DIR}/LICENSE ${windows_dir}/third-party-notices.txt
    ${PROJECT_SOURCE_DIR}/cmake/QuillWindowsLicence.cmake
  COMMENT "Gathering the licences into LICENSE.txt")
add_custom_command(OUTPUT ${QUILL_ZIP}
  COMMAND ${CMAKE_COMMAND} -E rm -f ${QUILL_ZIP}
  COMMAND ${CMAKE_COMMAND} -E tar cf ${QUILL_ZIP} --format=zip
    Quillfathom.scr Start.bmp README.txt LICENSE.txt
  WORKING_DIRECTORY ${PROJECT_BINARY_DIR}
  DEPENDS quillfathom start_picture ${PROJECT_BINARY_DIR}/Start.bmp
    ${PROJECT_BINARY_DIR}/README.txt ${PROJECT_BINARY_DIR}/LICENSE.txt
  COMMENT "Packing ${QUILL_ZIP}")
add_custom_target(package_zip DEPENDS ${QUILL_ZIP})
