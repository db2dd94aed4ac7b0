# Writes the Windows zip's LICENSE.txt (cmake -P, with OUT and SOURCE_DIR):
# Quillfathom's licence, the notices of what the static Quillfathom.scr
# holds, and the licence texts those name, in CR LF for Windows' editors.
# The GNU texts are Debian's copies, the mingw-w64 runtime's terms its
# package's copyright file, so that none of them is retyped here.
set(parts
  "${SOURCE_DIR}/LICENSE"
  "${SOURCE_DIR}/shell/windows/third-party-notices.txt"
  /usr/share/common-licenses/LGPL-3
  /usr/share/common-licenses/GPL-3
  /usr/share/doc/mingw-w64-x86-64-dev/copyright)
set(titles
  "Quillfathom"
  ""
  "GNU Lesser General Public License, version 3 (MPFR, GMP)"
  "GNU General Public License, version 3 (which the LGPL adds to, for GMP and the GCC runtime)"
  "The mingw-w64 runtime, its copyright file")
set(text "")
foreach(part title IN ZIP_LISTS parts titles)
  if(NOT EXISTS "${part}")
    message(FATAL_ERROR "${part} is missing: it goes into the zip's LICENSE.txt")
  endif()
  file(READ "${part}" body)
  if(title)
    string(APPEND text "\n\n==== ${title} ====\n\n")
  else()
    string(APPEND text "\n\n")
  endif()
  string(APPEND text "${body}")
endforeach()
string(STRIP "${text}" text)
string(REPLACE "\r\n" "\n" text "${text}")
string(REPLACE "\n" "\r\n" text "${text}")
file(WRITE "${OUT}" "${text}\r\n")
