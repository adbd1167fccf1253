#!/bin/bash
# A whole game (juego_real.sh partida) under a window manager that drops the first request to map each
# window, as one that is still starting does: the main window and the result window are shown all the same,
# and the exit button ends the program with status 0.
#   xvfb-run-test gestor_olvidadizo.sh PROGRAM GESTOR   (GESTOR: the window manager that drops requests)
set -u
programa=$1
gestor=$2
[ -n "${DISPLAY:-}" ] || { echo "FALLO: no DISPLAY: run through scripts/xvfb-run-test"; exit 1; }
salida=$(mktemp)
"$gestor" >"$salida" &
gpid=$!
trap 'kill "$gpid" 2>/dev/null; wait 2>/dev/null; rm -f "$salida"' EXIT
for _ in $(seq 100); do
    grep -q '^listo$' "$salida" && break
    kill -0 "$gpid" 2>/dev/null || { echo "FALLO: the window manager did not start"; exit 1; }
    sleep 0.05
done
grep -q '^listo$' "$salida" || { echo "FALLO: the window manager did not start"; exit 1; }
"$(dirname "$0")/juego_real.sh" partida "$programa"
