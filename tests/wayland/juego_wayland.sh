#!/bin/bash
# The real program under a Wayland compositor that draws no title bars (scripts/weston-run-test), with no
# X server: the program is served by our own Wayland host. The window appears at the game's size with
# our title bar (its caption and close button) above the board, takes clicks until a game ends, the
# result window opens centred over the game and its close button closes it, the exit button ends the
# program with status 0; no OpenGL library is mapped and nothing is said on standard error.
#   salida: as above.   cierre: the title bar's close button ends the program with status 0 at once.
#   teclas: Q alone leaves the game running, Ctrl+Q ends it with status 0.   escape: Escape ends it so.
#   weston-run-test --asiento MODULE [--scale N] juego_wayland.sh salida|cierre|teclas|escape PROGRAM
set -u
modo=$1
programa=$2
[ -n "${WAYLAND_DISPLAY:-}" ] && [ -p "${ASCUERA_ORDENES:-}" ] || { echo "FALLO: run through scripts/weston-run-test"; exit 1; }

. "$(dirname "$0")/../arnes.sh"
. "$(dirname "$0")/asiento.sh"

# The place of the topmost window of a title (the result window has none). The whole answer is read: a reader that stopped early would
# leave its end in the pipe for the next order.
ventana() {
    local lista
    lista=$(orden ventanas)
    awk -v t="$1" '!hecho {n = $1 " " $2 " " $3 " " $4; sub(/^[^ ]+ [^ ]+ [^ ]+ [^ ]+ ?/, ""); if ($0 == t) {print n; hecho = 1}}' <<<"$lista"
}
clic() { orden mover "$1" "$2" >/dev/null; orden pulsar 1 >/dev/null; orden soltar 1 >/dev/null; }
# Every buffer pixel of the game pixel under the point has this colour.
color() {
    local todos
    todos=$(orden pixel "$1" "$2")
    [ -n "$todos" ] && [ -z "$(echo "$todos" | tr ' ' '\n' | grep -v -x "$3")" ]
}

mkdir -p "$trabajo/datos"
unset SDL_VIDEODRIVER
export XDG_DATA_HOME="$trabajo/datos" SDL_AUDIODRIVER=dummy
export LSAN_OPTIONS="suppressions=$(dirname "$0")/../lsan.supp:print_suppressions=0"
"$programa" >"$trabajo/salida" 2>"$trabajo/errores" &
apid=$!

principal=""
for _ in $(seq 100); do
    principal=$(ventana Ascuera)
    [ -n "$principal" ] && break
    vivo || fallo "the program ended before its window appeared: $(cat "$trabajo/errores")"
    sleep 0.05
done
[ -n "$principal" ] || fallo "the main window did not appear"
read -r vx vy va vh <<<"$principal"
[ "$va" -eq 800 ] && [ "$vh" -eq 600 ] || fallo "main window is ${va}x${vh}, not 800x600"
# Our title bar, 24 rows in the forest's green: the caption's first letter centred on it in straw (the
# top of its A two dots in from its left edge), the close button's frame near the right end.
barra=""
for _ in $(seq 100); do
    if color $((vx + 5)) $((vy + 12)) 3F4A22 && color $((vx + 361)) $((vy + 5)) EFEFAD &&
        color $((vx + 359)) $((vy + 5)) 3F4A22 && color $((vx + 779)) $((vy + 12)) EFEFAD &&
        color $((vx + 790)) $((vy + 12)) 3F4A22; then
        barra=si
        break
    fi
    sleep 0.05
done
[ -n "$barra" ] || fallo "no title bar of ours: $(orden pixel $((vx + 5)) $((vy + 12))), caption $(orden pixel $((vx + 361)) $((vy + 5)))"
echo "title bar: ours, caption and close button drawn"
# The client area below the bar, as large as the window less the bar.
vy=$((vy + 24)); vh=$((vh - 24))
# The board's grid corner, its last lines and the surface's last column, as under X11 (there centred in the
# client area of 800x600; here 24 rows shorter).
tx=$((vx + 94)); ty=$((vy + 38))
tablero=""
for _ in $(seq 100); do
    if color $tx $ty D8D8A4 && color $((tx + 612)) $((ty + 509)) D8D8A4 && color $((tx + 613)) $((ty + 100)) EFEFAD; then
        tablero=si
        break
    fi
    sleep 0.05
done
[ -n "$tablero" ] || fallo "the board did not appear at ($tx, $ty): $(orden pixel $tx $ty)"
echo "main window ${va}x${vh} at ($vx, $vy), board in place, $(orden pixel $tx $ty | wc -w) buffer pixels a game pixel"

if grep -q -E 'libGL|swrast|libEGL|mesa' "/proc/$apid/maps"; then
    fallo "OpenGL mapped: $(grep -o -E '[^/]*(libGL|swrast|libEGL|mesa)[^ ]*' "/proc/$apid/maps" | sort -u | tr '\n' ' ')"
fi
echo "no OpenGL library mapped; threads: $(ls "/proc/$apid/task" | wc -l); peak RSS so far $(awk '/VmHWM/ {print $2}' "/proc/$apid/status") kB"

# The program ends within 5 s of what was done ($1) with status 0 and nothing on standard error.
acaba() {
    local inicio
    inicio=$(date +%s%N)
    while vivo && [ $(( ($(date +%s%N) - inicio) / 1000000 )) -lt 5000 ]; do sleep 0.01; done
    vivo && fallo "the program still runs 5 s after $1"
    wait "$apid"
    estado=$?
    apid=""
    [ "$estado" -eq 0 ] || fallo "exit status $estado after $1"
    [ -s "$trabajo/errores" ] && fallo "standard error: $(cat "$trabajo/errores")"
    echo "$1 ended the program: exit status 0, nothing on standard error"
    exit 0
}
# evdev codes of the keys
tecla() { local k; for k in "$@"; do orden tecla_abajo "$k" >/dev/null; done; for k in "$@"; do orden tecla_arriba "$k" >/dev/null; done; }
KEY_ESC=1 KEY_Q=16 KEY_LEFTCTRL=29
case "$modo" in
cierre)
    # The title bar's close button asks the program to end, as a window manager's does.
    clic $((vx + 788)) $((vy - 12))
    acaba "the title bar's close button" ;;
teclas)
    # The keyboard goes to the window the compositor activated; the pointer is left off it.
    orden mover 5 1000 >/dev/null
    tecla $KEY_Q
    sleep 0.5
    vivo || fallo "Q without Ctrl ended the program"
    tecla $KEY_LEFTCTRL $KEY_Q
    acaba "Ctrl+Q" ;;
escape)
    orden mover 5 1000 >/dev/null
    tecla $KEY_ESC
    acaba "Escape" ;;
esac

sleep 1.6
resultado=""
for f in $(seq 1 10); do
    for c in $(seq 1 12); do
        clic $((tx + (c - 1) * 51 + 26)) $((ty + (f - 1) * 51 + 26))
        sleep 0.12
        resultado=$(ventana "")
        [ -n "$resultado" ] && break 2
    done
done
for _ in $(seq 50); do
    [ -n "$resultado" ] && break
    sleep 0.1
    resultado=$(ventana "")
done
[ -n "$resultado" ] || fallo "no result window after clicking every plot: $(orden ventanas | tr "\n" ";")"
sleep 0.3
read -r rx ry ra rh <<<"$(ventana "")"
[ "$ra" -eq 590 ] && [ "$rh" -eq 307 ] || fallo "result window is ${ra}x${rh}"
arriba=$(orden ventanas)
arriba=$(head -1 <<<"$arriba" | cut -s -d' ' -f5-)
[ -z "$arriba" ] || fallo "the result window is not on top: $arriba"
cx=$((vx + (va - ra) / 2)); cy=$((vy + (vh - rh) / 2))
[ "$rx" -eq "$cx" ] && [ "$ry" -eq "$cy" ] || fallo "result window at ($rx, $ry), not centred over the client area at ($vx, $vy): ($cx, $cy)"
echo "result window at ($rx, $ry), centred over the client area at ($vx, $vy)"
# The main window takes no input meanwhile: its exit button does not end the program.
clic $((vx + 57)) $((vy + 47))
sleep 0.5
vivo || fallo "the exit button of the main window answered while the result window was open"
[ -n "$(ventana "")" ] || fallo "the result window went away on a click in the main window"
arriba=$(orden ventanas)
echo "after a click on the main window the topmost window is \"$(head -1 <<<"$arriba" | cut -s -d' ' -f5-)\""
read -r rx ry ra rh <<<"$(ventana "")"
clic $((rx + 464 + 9)) $((ry + 96 + 16))
for _ in $(seq 50); do [ -z "$(ventana "")" ] && break; sleep 0.02; done
[ -z "$(ventana "")" ] || fallo "the close button did not close the result window: $(orden ventanas | tr '\n' ';')"
vivo || fallo "the program ended with the result window"
echo "the close button closes the result window"

read -r vx vy va vh <<<"$(ventana Ascuera)"
vy=$((vy + 24))
inicio=$(date +%s%N)
clic $((vx + 57)) $((vy + 47))
while vivo && [ $(( ($(date +%s%N) - inicio) / 1000000 )) -lt 1000 ]; do sleep 0.01; done
vivo && fallo "the program still runs a second after the exit button"
echo "ended $(( ($(date +%s%N) - inicio) / 1000000 )) ms after the exit button"
wait "$apid"
estado=$?
apid=""
[ "$estado" -eq 0 ] || fallo "exit status $estado"
[ -s "$trabajo/errores" ] && fallo "standard error: $(cat "$trabajo/errores")"
echo "exit status 0, nothing on standard error"
