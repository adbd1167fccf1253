# Fixtures shared by the game's tests and benchmarks.
add_library(ascuera_apoyo_pruebas STATIC ${CMAKE_CURRENT_LIST_DIR}/Apoyo.cpp)
target_link_libraries(ascuera_apoyo_pruebas PUBLIC ascuera_transcripcion ascuera_tablero)
