#!/bin/bash
# A session that names a Wayland compositor that does not answer (its socket is gone), beside an X server
# (xvfb-run-test --wm): the program goes to the X server without a word.
#   xvfb-run-test --wm sin_compositor.sh PROGRAM
set -u
programa=$1
. "$(dirname "$0")/../arnes.sh"
necesita xdotool
[ -n "${DISPLAY:-}" ] || fallo "no DISPLAY: run through scripts/xvfb-run-test --wm"
mkdir -p "$trabajo/datos" "$trabajo/runtime"
chmod 700 "$trabajo/runtime"
unset SDL_VIDEODRIVER
export XDG_DATA_HOME="$trabajo/datos" SDL_AUDIODRIVER=dummy XDG_RUNTIME_DIR="$trabajo/runtime" WAYLAND_DISPLAY=wayland-ido
export LSAN_OPTIONS="suppressions=$(dirname "$0")/../lsan.supp:print_suppressions=0"
"$programa" >"$trabajo/salida" 2>"$trabajo/errores" &
apid=$!
ventana=$(timeout 20 xdotool search --sync --onlyvisible --pid "$apid" --all --name '^Ascuera$' | head -1)
[ -n "$ventana" ] || fallo "no X11 window of the program in 20 s"
vivo || fallo "the program ended"
[ -s "$trabajo/errores" ] && fallo "standard error: $(cat "$trabajo/errores")"
echo "compositor gone, X server beside it: the program's window is on $DISPLAY, nothing on standard error"
