# Checks the include lines of every source file of a tree against the layering of the program:
#   game -> ui -> support -> platform, the board and the rules standing alone; inside the platform,
#   drawing below forms below the hosts; and each outside library's headers only in the files that wrap it.
# Run as: cmake -DRAIZ=<tree> -P Dependencias.cmake; lists every offending line and fails if there is one.

cmake_minimum_required(VERSION 3.25)

if(NOT RAIZ)
  message(FATAL_ERROR "RAIZ: the tree to check")
endif()

# The outside libraries: the headers that are each one's (regular expressions on the included name, a
# macro include such as FT_FREETYPE_H included), and the files that may include them (regular expressions
# on paths relative to RAIZ). A header is the first library's that claims it, so SDL_ttf comes before SDL.
set(bibliotecas libpng fontconfig FreeType HarfBuzz SDL_ttf SDL X11 Wayland xkbcommon)

set(libpng_cabeceras "^(png|pngconf|pnglibconf)\\.h$" "^libpng[0-9]*/")
set(libpng_permitidos
  "^platform/drawing/Picture\\.cpp$"          # decodes the pictures
  "^resources/imagenes/Recodificar\\.cpp$"    # the build's tool that writes them
  "^tests/platform_drawing/PngKindsTest\\.cpp$" # writes PNG inputs of every kind
  "^tests/resources/imagenes_test\\.cpp$")    # reads the built-in pictures' headers

set(fontconfig_cabeceras "^fontconfig/")
set(fontconfig_permitidos
  "^platform/drawing/Font(Lookup|Resources)\\.cpp$" # faces by name, application fonts
  "^tests/fonts/Entorno\\.cpp$"                     # the font tests' own configuration
  "^tests/platform_drawing/FontLookupTest\\.cpp$"
  "^tests/resources/fuente_test\\.cpp$")

set(FreeType_cabeceras "^ft2build\\.h$" "^freetype2?/" "^FT_[A-Z0-9_]+_H$")
set(FreeType_permitidos
  "^platform/drawing/GlyphFace\\.cpp$"       # glyph images
  "^tests/platform_drawing/SpacingTest\\.cpp$") # holds the shaping to the libraries' own figures

set(HarfBuzz_cabeceras "^hb\\.h$" "^hb-[a-z0-9-]+\\.h$" "^harfbuzz/")
set(HarfBuzz_permitidos
  "^platform/drawing/GlyphFace\\.cpp$" # shaping
  "^tests/platform_drawing/SpacingTest\\.cpp$")

set(SDL_ttf_cabeceras "^(SDL2/)?SDL_ttf\\.h$")
set(SDL_ttf_permitidos
  "^platform/drawing/Font\\.cpp$"                # slanted, emboldened and underlined text
  "^tests/platform_drawing/GlyphCacheTest\\.cpp$") # holds the glyph cache to SDL2_ttf's own lines

set(SDL_cabeceras "^SDL[A-Za-z0-9_]*\\.h$" "^SDL2/")
set(SDL_permitidos
  "^platform/sdl_host/"                       # the SDL host
  "^tests/sdl/"                               # its tests
  "^platform/wayland_host/WaylandHost\\.cpp$" # a hint for SDL's audio, which plays its sound
  "^tests/platform_drawing/PictureTest\\.cpp$" # writes its PNG inputs with SDL_image
  "^bench/game/ventana_minima\\.cpp$")        # the bare window

set(X11_cabeceras "^X11/")
set(X11_permitidos
  "^platform/sdl_host/"                        # its presentation and window handling on X11
  "^tests/sdl/"
  "^tests/juego-real/puntero\\.cpp$"          # the real-window tests' reader of the X server's pointer
  "^tests/juego-real/gestor_olvidadizo\\.cpp$" # the real-window tests' window manager that drops requests
  "^bench/game/medir_arranque\\.cpp$")        # the X-side measurement

set(Wayland_cabeceras "^wayland-" "-(client|server)-protocol\\.h$")
set(Wayland_permitidos
  "^platform/sdl_host/"     # its presentation on Wayland
  "^platform/wayland_host/" # the native Wayland host
  "^tests/wayland/")

set(xkbcommon_cabeceras "^xkbcommon/")
set(xkbcommon_permitidos "^platform/wayland_host/" "^tests/wayland/")

# Our own folders: name @ files (regular expression) @ include prefixes they must not use
# [@ headers under those prefixes that they may use all the same [@ files (regular expression) exempt]].
set(reglas
  "the platform reaches up@^platform/@game/ ui/ support/ tools/ tests/"
  "drawing reaches the forms or a host@^platform/drawing/@platform/forms/ platform/sdl_host/ platform/wayland_host/"
  "the forms reach a host@^platform/forms/@platform/sdl_host/ platform/wayland_host/"
  "the SDL host reaches the Wayland host@^platform/sdl_host/@platform/wayland_host/"
  # Its sound is SDL's audio, its start-up error the SDL host's; the choice between the two hosts reaches both.
  "the Wayland host reaches into the SDL host@^platform/wayland_host/@platform/sdl_host/@platform/sdl_host/SdlAudio.h platform/sdl_host/SdlHost.h@^platform/wayland_host/DesktopHost\\.cpp$"
  "support reaches up@^support/@game/ ui/ tools/"
  "ui reaches up@^ui/@game/ tools/"
  "the board and the rules reach out@^game/(Tablero|Reglas|Azar|Fichas)\\.(cpp|h)$@platform/ ui/ tools/ support/LibreriaGeneral"
  "the rule test reaches the platform@^tests/game/test_reglas\\.cpp$@platform/"
  "the game reaches the tools@^game/@tools/")

file(GLOB_RECURSE fuentes RELATIVE "${RAIZ}" "${RAIZ}/*.cpp" "${RAIZ}/*.h" "${RAIZ}/*.c")
list(FILTER fuentes EXCLUDE REGEX "^(build|\\.git)/")
set(faltas "")
foreach(fuente IN LISTS fuentes)
  file(STRINGS "${RAIZ}/${fuente}" lineas REGEX "^[ \t]*#[ \t]*include[ \t]*[<\"A-Za-z_]")
  foreach(linea IN LISTS lineas)
    string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*[<\"]?([^>\" \t]*).*$" "\\1" cabecera "${linea}")

    foreach(biblioteca IN LISTS bibliotecas)
      set(suya FALSE)
      foreach(patron IN LISTS ${biblioteca}_cabeceras)
        if(cabecera MATCHES "${patron}")
          set(suya TRUE)
        endif()
      endforeach()
      if(suya)
        set(permitido FALSE)
        foreach(patron IN LISTS ${biblioteca}_permitidos)
          if(fuente MATCHES "${patron}")
            set(permitido TRUE)
          endif()
        endforeach()
        if(NOT permitido)
          list(APPEND faltas "${fuente}: <${cabecera}> is ${biblioteca}'s, outside the files that wrap it")
        endif()
        break()
      endif()
    endforeach()

    foreach(regla IN LISTS reglas)
      string(REPLACE "@" ";" partes "${regla}")
      list(GET partes 0 nombre)
      list(GET partes 1 carpeta)
      list(GET partes 2 prohibidos)
      set(excepciones "")
      set(exentos "^$")
      list(LENGTH partes n)
      if(n GREATER 3)
        list(GET partes 3 excepciones)
        string(REPLACE " " ";" excepciones "${excepciones}")
      endif()
      if(n GREATER 4)
        list(GET partes 4 exentos)
      endif()
      if(fuente MATCHES "${carpeta}" AND NOT fuente MATCHES "${exentos}" AND NOT cabecera IN_LIST excepciones)
        string(REPLACE " " ";" prohibidos "${prohibidos}")
        foreach(prefijo IN LISTS prohibidos)
          string(FIND "${cabecera}" "${prefijo}" donde)
          if(donde EQUAL 0)
            list(APPEND faltas "${fuente}: \"${cabecera}\": ${nombre}")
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
