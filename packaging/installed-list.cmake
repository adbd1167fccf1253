# Run as the last step of an installation (never at configure time): writes the list of every file that
# this installation put under its prefix, the list itself included, into the game's own folder there, as
# absolute paths without DESTDIR. Removing what it lists undoes that installation and touches nothing
# else, whatever was installed or packaged from the same build folder before or since. CPack drops it
# from the package, whose files dpkg keeps track of.
#   install(CODE "set(ASCUERA_PKG_DIR lib/ascuera)"), the same for ASCUERA_BUILD_MANIFEST (the build
#   folder's install_manifest.txt), then install(SCRIPT installed-list.cmake)
set(destdir "$ENV{DESTDIR}")
string(REGEX REPLACE "/+$" "" prefix "${CMAKE_INSTALL_PREFIX}")
set(list "${prefix}/${ASCUERA_PKG_DIR}/install_manifest.txt")
string(LENGTH "${destdir}" skip)
set(content "")
foreach(file IN LISTS CMAKE_INSTALL_MANIFEST_FILES)
  string(SUBSTRING "${file}" 0 ${skip} head)
  if(head STREQUAL destdir)
    string(SUBSTRING "${file}" ${skip} -1 file)
  endif()
  string(FIND "${file}" "${prefix}/" at)
  if(at EQUAL 0 AND NOT file STREQUAL list)
    string(APPEND content "${file}\n")
  endif()
endforeach()
string(APPEND content "${list}\n")
message(STATUS "Installing: ${destdir}${list}")
file(WRITE "${destdir}${list}" "${content}")
file(CHMOD "${destdir}${list}" PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)

# CMake writes its own list into the build folder right after this, over the one of the last install.
# That one may be another user's (a sudo install before this one), which could not be written over; a
# file removed from our own folder is written anew, the current user's.
file(REMOVE "${ASCUERA_BUILD_MANIFEST}")
