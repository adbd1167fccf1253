#!/bin/bash
# The command line: --help and --version answer on stdout with status 0 and no display, window or font
# touched (no DISPLAY, an empty HOME and XDG_DATA_HOME that must stay empty); any other argument is one
# line on stderr and status 2; an answer that cannot be written is status 1. The options that --help
# names are the manual page's.
#   linea_ordenes.sh PROGRAM VERSION MANPAGE.in
set -u
programa=$1
version=$2
pagina=$3
. "$(dirname "$0")/../arnes.sh"
mkdir -p "$trabajo/casa" "$trabajo/datos"

ejecutar() {
    timeout 20 env -u DISPLAY -u WAYLAND_DISPLAY HOME="$trabajo/casa" XDG_DATA_HOME="$trabajo/datos" \
        "$programa" "$@" >"$trabajo/salida" 2>"$trabajo/errores"
}

casos=0
# arguments | status | what stdout must hold (an extended regex, empty for nothing) | lines on stderr
while IFS='|' read -r argumentos estado salida errores; do
    # shellcheck disable=SC2086
    ejecutar $argumentos
    obtenido=$?
    [ "$obtenido" -eq 124 ] && fallo "ascuera $argumentos: still running after 20 s"
    [ "$obtenido" -eq "$estado" ] || fallo "ascuera $argumentos: status $obtenido, not $estado"
    if [ -n "$salida" ]; then
        grep -Eq -- "$salida" "$trabajo/salida" || fallo "ascuera $argumentos: stdout does not match $salida"
    else
        [ -s "$trabajo/salida" ] && fallo "ascuera $argumentos: wrote to stdout"
    fi
    [ "$(wc -l <"$trabajo/errores")" -eq "$errores" ] ||
        fallo "ascuera $argumentos: $(wc -l <"$trabajo/errores") lines on stderr, not $errores"
    escrito=$(find "$trabajo/casa" "$trabajo/datos" -mindepth 1)
    [ -z "$escrito" ] || fallo "ascuera $argumentos: wrote $escrito"
    casos=$((casos + 1))
done <<TABLA
--version|0|^ascuera ${version//./\\.}\$|0
--help|0|^Uso: ascuera .*--help.*--version|0
--versión|2||1
-h|2||1
version|2||1
--version=2|2||1
--version --help|2||1
--help extra|2||1
TABLA
# The one line names the argument it does not take.
ejecutar --tamano 9
grep -q '«--tamano»' "$trabajo/errores" || fallo "the error does not name --tamano: $(cat "$trabajo/errores")"

# A full stdout: the answer was not given, and the status says so.
if [ -w /dev/full ]; then
    for opcion in --help --version; do
        timeout 20 env -u DISPLAY "$programa" $opcion >/dev/full 2>"$trabajo/errores"
        obtenido=$?
        [ "$obtenido" -eq 1 ] || fallo "ascuera $opcion >/dev/full: status $obtenido, not 1"
        [ "$(wc -l <"$trabajo/errores")" -eq 1 ] || fallo "ascuera $opcion >/dev/full: $(cat "$trabajo/errores")"
    done
fi

# The manual page and --help name the same options.
ejecutar --help
diff <(grep -o -- '--[a-z]*' "$trabajo/salida" | sort -u) \
    <(sed -n 's/^\.B \\-\\-\([a-z]*\)$/--\1/p' "$pagina" | sort -u) >"$trabajo/diferencia" ||
    { cat "$trabajo/diferencia"; fallo "--help and the manual page's OPCIONES differ"; }
echo "$casos command lines answered as they should, without a display; the manual page agrees"
