#!/bin/bash
# A compositor without a seat (weston-run-test with no test module), and no X server: the program runs
# there, served by our own Wayland host, and simply takes no input; it says nothing, and it ends as any
# program does when it is asked to (SIGTERM).
#   weston-run-test sin_asiento.sh PROGRAM
set -u
programa=$1
. "$(dirname "$0")/../arnes.sh"
mkdir -p "$trabajo/datos"
export XDG_DATA_HOME="$trabajo/datos" SDL_AUDIODRIVER=dummy
export LSAN_OPTIONS="suppressions=$(dirname "$0")/../lsan.supp:print_suppressions=0"
"$programa" >"$trabajo/salida" 2>"$trabajo/errores" &
apid=$!
# Up once its window is made and it has run a while since: its connection to the compositor is open.
for _ in $(seq 400); do
    vivo || fallo "the program ended at start"
    [ "$(find "/proc/$apid/fd" -lname 'socket:*' 2>/dev/null | wc -l)" -gt 0 ] && break
    sleep 0.05
done
sleep 2
vivo || fallo "the program ended on a compositor without a seat"
[ -s "$trabajo/errores" ] && fallo "standard error: $(cat "$trabajo/errores")"
grep -q -E 'libEGL|mesa' "/proc/$apid/maps" && fallo "OpenGL mapped"
kill "$apid"
wait "$apid"
estado=$?
apid=""
[ "$estado" -eq 143 ] || fallo "exit status $estado on SIGTERM, not 143"
echo "ran 2 s without a seat, nothing on standard error, no OpenGL; ended by SIGTERM"
