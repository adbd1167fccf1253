#!/bin/bash
# The real program under a compositor that draws no title bars for its clients (scripts/mutter-run-test,
# scripts/weston-run-test --xwayland), as a player of that desktop has it.
#   partida: with its X server the program goes there, where the compositor frames it with a title bar;
#            a game is played to its result window, which opens centred, and the exit button ends the
#            program with status 0 and nothing on standard error.
#   caida:   the compositor dies mid-game; the program ends with status 1 and one line.
# With no X server (mutter-run-test --sin-x, weston-run-test) the program is served by our own Wayland host,
# with no OpenGL library mapped, and caida is checked there.
# caida needs the compositor's PID in COMPOSITOR_PID. LUGAR_DEL_COMPOSITOR set: the compositor places a
# dialog where it likes (weston's X window manager does), and its place is only shown.
#   mutter-run-test [--sin-x] juego_compositor.sh partida|caida PROGRAM
set -u
modo=$1
programa=$2
[ -n "${WAYLAND_DISPLAY:-}" ] || { echo "FALLO: run through scripts/mutter-run-test"; exit 1; }
[ "$modo" = caida ] && [ -z "${COMPOSITOR_PID:-}" ] && { echo "FALLO: no COMPOSITOR_PID"; exit 1; }

. "$(dirname "$0")/../arnes.sh"

mkdir -p "$trabajo/datos"
unset SDL_VIDEODRIVER
export XDG_DATA_HOME="$trabajo/datos" SDL_AUDIODRIVER=dummy
# As under weston: SDL's Wayland start-up leaks at exit in frames of a library it has unloaded by then.
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"
export LSAN_OPTIONS="suppressions=$(dirname "$0")/../lsan.supp:print_suppressions=0"
"$programa" >"$trabajo/salida" 2>"$trabajo/errores" &
apid=$!
pico() { awk '/VmHWM/ {print $2}' "/proc/$apid/status"; }
opengl() {
    if grep -q -E 'libEGL|libGL|swrast|mesa' "/proc/$apid/maps"; then
        echo "OpenGL mapped: $(grep -o -E '[^/]*(libEGL|libGL|swrast|mesa)[^ ]*' "/proc/$apid/maps" | sort -u | tr '\n' ' ')"
    fi
}

if [ -n "${DISPLAY:-}" ]; then
    necesita xdotool xwininfo xprop
    ventana=$(timeout 20 xdotool search --sync --onlyvisible --pid "$apid" --all --name '^Ascuera$' | head -1)
    [ -n "$ventana" ] || fallo "no X11 window of the program appeared: it did not take the X server"
    echo "path: X11 through the compositor's X server $DISPLAY"
    # The frame's extents where the window manager names them (mutter), else the client's place in the
    # frame window it was put in (weston).
    marco=""
    for _ in $(seq 40); do
        extents=$(xprop -id "$ventana" _NET_FRAME_EXTENTS | sed -n 's/.*= //p')
        read -r _ _ arriba _ <<<"${extents//,/ }"
        [ "${arriba:-0}" -gt 0 ] && { marco="frame extents (left, right, top, bottom) $extents"; break; }
        arriba=$(xwininfo -id "$ventana" | awk '/Relative upper-left Y/{print $NF}')
        [ "${arriba:-0}" -gt 0 ] && { marco="client area ${arriba} pixels below the top of its frame window"; break; }
        sleep 0.05
    done
    [ -n "$marco" ] || fallo "no title bar: no frame extents and the window is at the top of its parent"
    nombre=$(xprop -id "$ventana" _NET_WM_NAME | sed -n 's/.*= //p')
    [ "$nombre" = '"Ascuera"' ] || fallo "caption $nombre"
    echo "title bar: $marco, caption $nombre"
else
    # No window list to read here: the program is up once it has run a while without a word.
    for _ in $(seq 40); do vivo || break; sleep 0.05; done
    vivo || fallo "the program ended at start"
    grep -q libwayland-client "/proc/$apid/maps" || fallo "the program is no Wayland client"
    echo "path: our Wayland host (no X server)"
fi
sleep 1.6
# Neither an X11 window nor our Wayland host needs OpenGL (SDL's own Wayland window would load it).
[ -n "$(opengl)" ] && fallo "$(opengl)"
echo "no OpenGL library mapped; peak RSS so far $(pico) kB"

if [ "$modo" = caida ]; then
    kill "$COMPOSITOR_PID"
    inicio=$(date +%s%N)
    while vivo && [ $(( ($(date +%s%N) - inicio) / 1000000 )) -lt 2000 ]; do sleep 0.01; done
    vivo && fallo "the program still runs 2 s after its compositor died"
    echo "ended $(( ($(date +%s%N) - inicio) / 1000000 )) ms after the compositor died"
    wait "$apid"
    estado=$?
    apid=""
    [ "$estado" -eq 1 ] || fallo "exit status $estado, not 1"
    lineas=$(wc -l <"$trabajo/errores")
    [ "$lineas" -eq 1 ] || fallo "$lineas lines on standard error, not one"
    echo "exit status 1, one line: $(cat "$trabajo/errores")"
    exit 0
fi

[ -n "${DISPLAY:-}" ] || fallo "a game is played only through the X server"
read -r vx vy va vh < <(geometria "$ventana")
tx=$((vx + (va - 612) / 2))
ty=$((vy + (vh - 520) / 2 + 10))
echo "client area ${va}x${vh} at ($vx, $vy)"
resultado=""
for f in $(seq 1 10); do
    for c in $(seq 1 12); do
        xdotool mousemove $((tx + (c - 1) * 51 + 26)) $((ty + (f - 1) * 51 + 26)) click 1
        sleep 0.12
        resultado=$(dialogo)
        [ -n "$resultado" ] && break 2
    done
done
for _ in $(seq 50); do [ -n "$resultado" ] && break; sleep 0.1; resultado=$(dialogo); done
[ -n "$resultado" ] || fallo "no result window after clicking every plot"
sleep 0.3
read -r rx ry ra rh < <(geometria "$resultado")
read -r sw sh < <(xwininfo -root | awk '/^ *Width/{w=$NF} /^ *Height/{h=$NF} END{print w, h}')
# Centred on the screen, or over the game: either within a pixel of the halves.
centrado() { local d=$(($1 - $2)); [ "${d#-}" -le 1 ]; }
if centrado "$rx" $(((sw - ra) / 2)) && centrado "$ry" $(((sh - rh) / 2)); then
    donde="centred on the ${sw}x${sh} screen"
elif centrado "$rx" $((vx + (va - ra) / 2)) && centrado "$ry" $((vy + (vh - rh) / 2)); then
    donde="centred over the game"
elif [ -n "${LUGAR_DEL_COMPOSITOR:-}" ]; then
    donde="where the compositor put it"
else
    fallo "result window ${ra}x${rh} at ($rx, $ry), neither centred on the ${sw}x${sh} screen nor over the game"
fi
echo "result window ${ra}x${rh} at ($rx, $ry), $donde"
xdotool mousemove $((rx + 464 + 9)) $((ry + 96 + 16)) click 1
for _ in $(seq 50); do [ -z "$(dialogo)" ] && break; sleep 0.05; done
[ -z "$(dialogo)" ] || fallo "the close button did not close the result window"
sleep 0.3
rss=$(pico)
xdotool mousemove $((vx + 57)) $((vy + 47)) click 1
for _ in $(seq 200); do vivo || break; sleep 0.025; done
vivo && fallo "the program still runs 5 s after the exit button"
wait "$apid"
estado=$?
apid=""
[ "$estado" -eq 0 ] || fallo "exit status $estado"
[ -s "$trabajo/errores" ] && fallo "standard error: $(cat "$trabajo/errores")"
echo "peak RSS $rss kB; exit status 0, nothing on standard error"
