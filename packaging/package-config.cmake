# Read by CPack before each package it makes. The files' times in a package are SOURCE_DATE_EPOCH where
# the builder sets it; without it, the time of the source's last commit, so that two builds of one source
# are the same package. A source without its history takes the date of its release.
if("$ENV{SOURCE_DATE_EPOCH}" STREQUAL "")
  set(epoca "${CPACK_ASCUERA_RELEASE_EPOCH}")
  if(CPACK_ASCUERA_GIT)
    execute_process(COMMAND "${CPACK_ASCUERA_GIT}" -C "${CPACK_ASCUERA_SOURCE_DIR}" log -1 --format=%ct
      OUTPUT_VARIABLE commit RESULT_VARIABLE estado ERROR_QUIET OUTPUT_STRIP_TRAILING_WHITESPACE)
    if(estado EQUAL 0 AND commit MATCHES "^[0-9]+$")
      set(epoca "${commit}")
    endif()
  endif()
  set(ENV{SOURCE_DATE_EPOCH} "${epoca}")
endif()
