#!/bin/bash
# A compositor without a seat (weston-run-test with no test module), and no X server: the program says so
# in one line and ends with status 1, instead of starting on a desktop that can send it no input.
#   weston-run-test sin_asiento.sh PROGRAM
set -u
programa=$1
. "$(dirname "$0")/../arnes.sh"
mkdir -p "$trabajo/datos"
export XDG_DATA_HOME="$trabajo/datos" SDL_AUDIODRIVER=dummy
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"
timeout 30 "$programa" >"$trabajo/salida" 2>"$trabajo/errores"
estado=$?
[ "$estado" -eq 1 ] || fallo "exit status $estado, not 1"
lineas=$(wc -l <"$trabajo/errores")
[ "$lineas" -eq 1 ] || fallo "$lineas lines on standard error, not one"
echo "exit status 1, one line: $(cat "$trabajo/errores")"
