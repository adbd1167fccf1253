# The hardening that Debian gives every package it builds: a stack protector, fortified C library calls,
# read-only relocations bound at start, a position-independent executable. The flags are dpkg-buildflags'
# where it exists (so that a Debian build follows Debian's current choice), the same set elsewhere; the
# optimisation and debug levels stay the build type's. A sanitizer build goes without: it checks more.
option(ASCUERA_HARDENING "Build with the distribution's hardening flags" ON)
if(NOT ASCUERA_HARDENING OR ASCUERA_SANITIZE)
  return()
endif()

include(CheckPIESupported)
check_pie_supported()
set(CMAKE_POSITION_INDEPENDENT_CODE ON)

find_program(ASCUERA_DPKG_BUILDFLAGS dpkg-buildflags)
set(compilar -fstack-protector-strong -Wformat -Werror=format-security -D_FORTIFY_SOURCE=2)
set(enlazar -Wl,-z,relro -Wl,-z,now)
if(ASCUERA_DPKG_BUILDFLAGS)
  set(opciones "$ENV{DEB_BUILD_MAINT_OPTIONS}")
  if(opciones STREQUAL "")
    # Debian's default leaves out binding at start, which its packages of games turn on.
    set(opciones hardening=+all)
  endif()
  foreach(clase CPPFLAGS CXXFLAGS LDFLAGS)
    execute_process(COMMAND ${CMAKE_COMMAND} -E env DEB_BUILD_MAINT_OPTIONS=${opciones}
      ${ASCUERA_DPKG_BUILDFLAGS} --get ${clase}
      OUTPUT_VARIABLE banderas OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
    separate_arguments(banderas UNIX_COMMAND "${banderas}")
    # Optimisation and debug information are the build type's; the folder map is set below for both folders.
    list(FILTER banderas EXCLUDE REGEX "^-(O.*|g.*|ffile-prefix-map=.*|fdebug-prefix-map=.*)$")
    set(banderas_${clase} ${banderas})
  endforeach()
  set(compilar ${banderas_CPPFLAGS} ${banderas_CXXFLAGS})
  set(enlazar ${banderas_LDFLAGS})
endif()
# Newer Debian releases add these two where the compiler has them; hardening-check looks for both.
include(CheckCXXCompilerFlag)
foreach(bandera -fstack-clash-protection -fcf-protection)
  string(MAKE_C_IDENTIFIER "ASCUERA_HAS${bandera}" tiene)
  check_cxx_compiler_flag(${bandera} ${tiene})
  if(${tiene} AND NOT bandera IN_LIST compilar)
    list(APPEND compilar ${bandera})
  endif()
endforeach()
foreach(bandera IN LISTS compilar)
  if(bandera MATCHES "^-D_FORTIFY_SOURCE")
    # Fortified calls need optimisation: an unoptimised build would only be warned.
    add_compile_options("$<$<NOT:$<CONFIG:Debug>>:-U_FORTIFY_SOURCE;${bandera}>")
  else()
    add_compile_options(${bandera})
  endif()
endforeach()
add_link_options(${enlazar})
# No folder of the build machine in what is shipped, so that two builds in different folders agree.
add_compile_options("$<$<CONFIG:Release>:-ffile-prefix-map=${CMAKE_SOURCE_DIR}=.;-ffile-prefix-map=${CMAKE_BINARY_DIR}=.>")
message(STATUS "Hardening: ${compilar} ${enlazar}")
