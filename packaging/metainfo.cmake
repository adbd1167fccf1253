# Writes the AppStream file with the project's homepage, when it has one, before its <launchable>.
#   cmake -DENTRADA=es.ascuera.Ascuera.metainfo.xml -DSALIDA=... [-DPAGINA=https://...] -P metainfo.cmake
file(READ "${ENTRADA}" texto)
if(NOT "${PAGINA}" STREQUAL "")
  if(NOT PAGINA MATCHES "^https?://[^ <>&\"]+$")
    message(FATAL_ERROR "The homepage must be an http or https address: ${PAGINA}")
  endif()
  string(REPLACE "  <launchable " "  <url type=\"homepage\">${PAGINA}</url>\n  <launchable " texto "${texto}")
endif()
file(WRITE "${SALIDA}" "${texto}")
