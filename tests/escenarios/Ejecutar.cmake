# Runs the scenario runner on one file and checks its exit status, its transcript (exactly) and, for a
# failing run, its one line on standard error naming the expected line.
#   -D RUNNER=... -D ESCENARIO=... -D ESPERADO=... -D SALIDA=... -D ESTADO=0|2 [-D LINEA=n]
execute_process(COMMAND "${RUNNER}" "${ESCENARIO}"
  OUTPUT_VARIABLE salida ERROR_VARIABLE errores RESULT_VARIABLE estado)
file(WRITE "${SALIDA}" "${salida}")
file(READ "${ESPERADO}" esperado)
if(NOT salida STREQUAL esperado)
  execute_process(COMMAND diff -u "${ESPERADO}" "${SALIDA}" OUTPUT_VARIABLE diferencias)
  string(LENGTH "${diferencias}" largo)
  if(largo GREATER 6000)
    string(SUBSTRING "${diferencias}" 0 6000 diferencias)
    string(APPEND diferencias "\n[...]")
  endif()
  message(FATAL_ERROR "the transcript differs from ${ESPERADO} (actual in ${SALIDA}):\n${diferencias}\n"
    "exit status ${estado}, standard error:\n${errores}")
endif()
if(NOT "${estado}" STREQUAL "${ESTADO}")
  message(FATAL_ERROR "exit status ${estado}, expected ${ESTADO}; standard error:\n${errores}")
endif()
if(DEFINED LINEA)
  if(NOT errores MATCHES "^[^\n]*línea ${LINEA}: [^\n]+\n$")
    message(FATAL_ERROR "standard error should be one line naming line ${LINEA}, it is:\n${errores}")
  endif()
endif()
