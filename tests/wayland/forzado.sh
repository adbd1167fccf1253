#!/bin/bash
# SDL_VIDEODRIVER=wayland asks for our own Wayland host even where an X server runs beside a compositor
# that draws no title bars (weston-run-test --xwayland), where the program would otherwise go to the X
# server: its window is a Wayland one with our title bar, and it has none on the X server.
#   weston-run-test --asiento MODULE --xwayland forzado.sh PROGRAM
set -u
programa=$1
[ -n "${DISPLAY:-}" ] && [ -p "${ASCUERA_ORDENES:-}" ] || { echo "FALLO: run through scripts/weston-run-test --xwayland"; exit 1; }
. "$(dirname "$0")/../arnes.sh"
necesita xdotool

. "$(dirname "$0")/asiento.sh"
mkdir -p "$trabajo/datos"
export XDG_DATA_HOME="$trabajo/datos" SDL_AUDIODRIVER=dummy SDL_VIDEODRIVER=wayland
export LSAN_OPTIONS="suppressions=$(dirname "$0")/../lsan.supp:print_suppressions=0"
"$programa" >"$trabajo/salida" 2>"$trabajo/errores" &
apid=$!
barra=""
for _ in $(seq 200); do
    vivo || fallo "the program ended at start"
    read -r vx vy _ <<<"$(orden ventanas | awk '/ Ascuera$/ {print $1, $2; exit}')"
    if [ -n "${vx:-}" ] && [ "$(orden pixel $((vx + 5)) $((vy + 12)))" = 3F4A22 ]; then
        barra=si
        break
    fi
    sleep 0.05
done
[ -n "$barra" ] || fallo "no window with our title bar in 10 s: $(orden ventanas | tr '\n' ';')"
[ -z "$(xdotool search --all --pid "$apid" 2>/dev/null)" ] || fallo "the program has windows on the X server $DISPLAY"
[ -s "$trabajo/errores" ] && fallo "standard error: $(cat "$trabajo/errores")"
echo "SDL_VIDEODRIVER=wayland beside the X server $DISPLAY: our Wayland host, our title bar, no X window"
