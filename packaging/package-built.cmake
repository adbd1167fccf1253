# CPack runs this after making the packages. The members of a .deb (an ar archive) carry the modes of the
# files CPack wrote them from, that is the builder's umask; written again by ar in its deterministic mode
# they are 0644, owned by 0 and dated 0, whoever builds, as dpkg-deb itself would write them.
foreach(paquete IN LISTS CPACK_PACKAGE_FILES)
  if(NOT paquete MATCHES "\\.deb$")
    continue()
  endif()
  set(carpeta "${paquete}.miembros")
  file(REMOVE_RECURSE "${carpeta}")
  file(MAKE_DIRECTORY "${carpeta}")
  execute_process(COMMAND "${CPACK_ASCUERA_AR}" t "${paquete}" OUTPUT_VARIABLE miembros COMMAND_ERROR_IS_FATAL ANY)
  string(REGEX REPLACE "\n$" "" miembros "${miembros}")
  string(REPLACE "\n" ";" miembros "${miembros}")
  execute_process(COMMAND "${CPACK_ASCUERA_AR}" x "${paquete}" WORKING_DIRECTORY "${carpeta}" COMMAND_ERROR_IS_FATAL ANY)
  file(REMOVE "${paquete}")
  execute_process(COMMAND "${CPACK_ASCUERA_AR}" rcD "${paquete}" ${miembros}
    WORKING_DIRECTORY "${carpeta}" COMMAND_ERROR_IS_FATAL ANY)
  file(REMOVE_RECURSE "${carpeta}")
endforeach()
