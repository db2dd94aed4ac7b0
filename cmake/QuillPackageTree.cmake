# Run by CPack on the Debian package's staging tree, before it is packed.
# Debian's XScreenSaver looks for its hacks in /usr/libexec/xscreensaver,
# not on PATH alone: the program is linked there. Debian keeps manual pages
# and changelogs compressed (gzip -9n, so that the package is the same from
# build to build) and the licence as /usr/share/doc/NAME/copyright.
set(root "${CPACK_TEMPORARY_INSTALL_DIRECTORY}")
if(NOT EXISTS "${root}/usr/bin/quillfathom")
  message(FATAL_ERROR "no usr/bin/quillfathom in the package tree ${root}")
endif()

file(MAKE_DIRECTORY "${root}/usr/libexec/xscreensaver")
file(CREATE_LINK ../../bin/quillfathom "${root}/usr/libexec/xscreensaver/quillfathom" SYMBOLIC)

set(doc "${root}/usr/share/doc/quillfathom")
file(MAKE_DIRECTORY "${doc}")
file(COPY_FILE "${CPACK_QUILL_SOURCE_DIR}/shell/install/copyright" "${doc}/copyright")
string(TIMESTAMP now "%a, %d %b %Y %H:%M:%S +0000" UTC)
file(WRITE "${doc}/changelog"
"quillfathom (${CPACK_PACKAGE_VERSION}) unstable; urgency=medium

  * Built from the upstream sources with CPack.

 -- ${CPACK_DEBIAN_PACKAGE_MAINTAINER}  ${now}
")

foreach(file "${root}/usr/share/man/man6/quillfathom.6" "${doc}/changelog")
  execute_process(COMMAND gzip -9nf "${file}" RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "gzip ${file} failed")
  endif()
endforeach()

# Files 0644 and folders 0755 whatever the umask of the build.
file(GLOB_RECURSE files LIST_DIRECTORIES true "${root}/usr/*")
foreach(path ${files})
  if(IS_SYMLINK "${path}")
  elseif(IS_DIRECTORY "${path}")
    file(CHMOD "${path}" PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ
      GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
  elseif(NOT path MATCHES "/usr/bin/")
    file(CHMOD "${path}" PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)
  endif()
endforeach()
