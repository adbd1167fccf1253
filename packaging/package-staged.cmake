# CPack runs this between staging the installation and building the package from it: the list of
# installed files that every installation writes (installed-list.cmake) is for removing a source install,
# and has no place in a package, whose files dpkg keeps track of.
file(REMOVE "${CPACK_TEMPORARY_INSTALL_DIRECTORY}${CPACK_PACKAGING_INSTALL_PREFIX}/${CPACK_ASCUERA_INSTALLED_LIST}")
# Lintian and its notes are Debian's.
if(CPACK_GENERATOR STREQUAL "RPM")
  file(REMOVE_RECURSE "${CPACK_TEMPORARY_INSTALL_DIRECTORY}${CPACK_PACKAGING_INSTALL_PREFIX}/share/lintian")
endif()
