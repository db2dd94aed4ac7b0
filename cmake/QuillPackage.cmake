# The Debian package: `cmake --build build --target package` writes
# build/quillfathom_VERSION_amd64.deb from the install rules, installed
# under /usr. What only the package has is added to its staging tree by
# QuillPackageTree.cmake: the program again where Debian's XScreenSaver runs
# its hacks, the copyright file, the changelog, and the manual page
# compressed as Debian keeps them.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME quillfathom)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "endless zoom into the Mandelbrot set, as a screen saver")
set(CPACK_PACKAGE_DESCRIPTION
"Quillfathom covers the screen with a picture of the Mandelbrot set and
zooms into it without end: each cycle picks a spot on the set's edge and
magnifies the picture twofold towards it while the next picture, twice as
deep, is computed column by column. Past the end of 80-bit numbers it goes
on with arbitrary-precision arithmetic, far beyond 1e-1000.

It runs on its own on X11 and on Wayland compositors with the layer shell,
as a hack of XScreenSaver (with its settings in XScreenSaver's dialog), and
headless. A key saves the view on the screen, and --render draws a saved
view as a PNG picture.")
set(QUILL_PACKAGE_MAINTAINER "Quillfathom contributors <quillfathom@example.org>" CACHE STRING
  "The Debian package's Maintainer field")
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${QUILL_PACKAGE_MAINTAINER}")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION x11)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS fonts-dejavu-core)
set(CPACK_DEBIAN_PACKAGE_SUGGESTS "xscreensaver | swayidle")
set(CPACK_PRE_BUILD_SCRIPTS ${PROJECT_SOURCE_DIR}/cmake/QuillPackageTree.cmake)
# The staging script reads these from CPack's configuration.
set(CPACK_QUILL_SOURCE_DIR ${PROJECT_SOURCE_DIR})
set(CPACK_QUILL_BINARY_DIR ${PROJECT_BINARY_DIR})
include(CPack)
