# Checks the include lines of every source file of a tree against the layering of the program:
#   game -> ui -> support -> platform, the board model standing alone, and SDL, X11 and Wayland headers
#   only in the SDL host (and the glyph rasteriser, which draws with SDL2_ttf).
# Run as: cmake -DRAIZ=<tree> -P Dependencias.cmake; lists every offending line and fails if there is one.

if(NOT RAIZ)
  message(FATAL_ERROR "RAIZ: the tree to check")
endif()

# Files that may include SDL, X11 or Wayland headers, as regular expressions on paths relative to RAIZ.
set(sistema_permitido
  "^platform/sdl_host/"                        # the SDL host, its audio and its X11 parts
  "^platform/wayland_host/"                    # our Wayland host
  "^platform/drawing/Font\\.cpp$"             # glyphs through SDL2_ttf
  "^tests/sdl/"                               # tests of the SDL host itself
  "^tests/juego-real/puntero\\.cpp$"          # the real-window tests' reader of the X server's pointer
  "^tests/juego-real/gestor_olvidadizo\\.cpp$" # the real-window tests' window manager that drops requests
  "^tests/platform_drawing/PictureTest\\.cpp$" # writes its PNG inputs with SDL_image
  "^tests/platform_drawing/GlyphCacheTest\\.cpp$" # holds the glyph cache to SDL2_ttf's own lines
  "^bench/game/(ventana_minima|medir_arranque)\\.cpp$") # the bare window and the X-side measurement

set(cabecera_sistema "^(SDL[A-Za-z0-9_]*\\.h|SDL2/|X11/|wayland-|xkbcommon/)")

# folder (regular expression) @ include prefixes it must not use
set(reglas
  "^platform/@game/ ui/ support/ tools/ tests/"
  "^support/@game/ ui/ tools/"
  "^ui/@game/ tools/"
  "^game/(Tablero|Reglas|Azar|Fichas)\\.(cpp|h)$@platform/ ui/ tools/ support/LibreriaGeneral"
  "^tests/game/test_reglas\\.cpp$@platform/"
  "^game/@tools/")

file(GLOB_RECURSE fuentes RELATIVE "${RAIZ}" "${RAIZ}/*.cpp" "${RAIZ}/*.h")
list(FILTER fuentes EXCLUDE REGEX "^(build|\\.git)/")
set(faltas "")
foreach(fuente IN LISTS fuentes)
  file(STRINGS "${RAIZ}/${fuente}" lineas REGEX "^[ \t]*#[ \t]*include[ \t]*[<\"]")
  foreach(linea IN LISTS lineas)
    string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*[<\"]([^>\"]*)[>\"].*$" "\\1" cabecera "${linea}")
    if(cabecera MATCHES "${cabecera_sistema}")
      set(permitido FALSE)
      foreach(patron IN LISTS sistema_permitido)
        if(fuente MATCHES "${patron}")
          set(permitido TRUE)
        endif()
      endforeach()
      if(NOT permitido)
        list(APPEND faltas "${fuente}: <${cabecera}> is a system header of the SDL host only")
      endif()
    endif()
    foreach(regla IN LISTS reglas)
      string(REPLACE "@" ";" partes "${regla}")
      list(GET partes 0 carpeta)
      list(GET partes 1 prohibidos)
      if(fuente MATCHES "${carpeta}")
        string(REPLACE " " ";" prohibidos "${prohibidos}")
        foreach(prefijo IN LISTS prohibidos)
          string(FIND "${cabecera}" "${prefijo}" donde)
          if(donde EQUAL 0)
            list(APPEND faltas "${fuente}: \"${cabecera}\" reaches up the layers")
          endif()
        endforeach()
      endif()
    endforeach()
  endforeach()
endforeach()

if(faltas)
  list(JOIN faltas "\n  " texto)
  message(FATAL_ERROR "Includes against the layering:\n  ${texto}")
endif()
list(LENGTH fuentes n)
message(STATUS "${n} files follow the layering")
