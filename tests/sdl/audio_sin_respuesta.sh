#!/bin/bash
# A sound server that does not answer never holds the real program: its window takes the exit press and
# the process ends within 2 s of it, with status 0.
#   mudo:   PULSE_SERVER names a socket that accepts connections and never replies (from the first
#           sound on, opening the device would block);
#   parado: a private PulseAudio daemon (its own runtime folder and socket, a null sink), stopped with
#           SIGSTOP while the program's stream is open, resumed and ended here by its PID.
#   xvfb-run-test audio_sin_respuesta.sh mudo|parado PROGRAM SERVIDOR_MUDO
set -u
modo=$1
programa=$2
mudo=$3
for herramienta in xdotool xwininfo; do
    command -v "$herramienta" >/dev/null || { echo "SKIP: $herramienta is not installed (scripts/install-deps installs it)"; exit 77; }
done
[ "$modo" = parado ] && ! command -v pulseaudio >/dev/null && { echo "SKIP: pulseaudio is not installed"; exit 77; }
[ -n "${DISPLAY:-}" ] || { echo "FALLO: no DISPLAY: run through scripts/xvfb-run-test"; exit 1; }

trabajo=$(mktemp -d)
chmod 700 "$trabajo"
mkdir -p "$trabajo/run" "$trabajo/datos"
apid="" spid=""
terminar() {
    [ -n "$spid" ] && kill -CONT "$spid" 2>/dev/null
    for p in $apid $spid; do kill "$p" 2>/dev/null; done
    wait 2>/dev/null
    rm -rf "$trabajo"
}
trap terminar EXIT
fallo() { echo "FALLO: $*"; cat "$trabajo/salida" "$trabajo/errores" 2>/dev/null | sed "s/^/  ascuera: /"; exit 1; }
echo "autospawn = no" >"$trabajo/cliente.conf"
export PULSE_SERVER="unix:$trabajo/nativo" PULSE_CLIENTCONFIG="$trabajo/cliente.conf" HOME="$trabajo"

if [ "$modo" = mudo ]; then
    "$mudo" "$trabajo/nativo" 120 &
    spid=$!
    for _ in $(seq 100); do [ -S "$trabajo/nativo" ] && break; sleep 0.02; done
    [ -S "$trabajo/nativo" ] || fallo "the silent server's socket did not appear within 2 s"
else
    cat >"$trabajo/servidor.pa" <<FIN
load-module module-null-sink sink_name=prueba rate=44100 channels=2 norewinds=1
set-default-sink prueba
load-module module-native-protocol-unix socket=$trabajo/nativo auth-anonymous=1
FIN
    XDG_RUNTIME_DIR="$trabajo/run" pulseaudio -n -F "$trabajo/servidor.pa" --daemonize=no \
        --exit-idle-time=-1 --use-pid-file=no --log-target=file:"$trabajo/servidor.log" >/dev/null 2>&1 &
    spid=$!
    for _ in $(seq 100); do
        pactl info >/dev/null 2>&1 && break
        kill -0 "$spid" 2>/dev/null || break
        sleep 0.05
    done
    if ! pactl info >/dev/null 2>&1; then
        echo "SKIP: the PulseAudio daemon did not start here:"
        sed 's/^/  pulseaudio: /' "$trabajo/servidor.log" 2>/dev/null | tail -5
        exit 77
    fi
fi
entradas() { pactl list sink-inputs short 2>/dev/null | wc -l; }

unset SDL_AUDIODRIVER SDL_VIDEODRIVER
export LSAN_OPTIONS="suppressions=$(dirname "$0")/../lsan.supp:print_suppressions=0"
XDG_DATA_HOME="$trabajo/datos" "$programa" >"$trabajo/salida" 2>"$trabajo/errores" &
apid=$!
vivo() {
    local estado
    estado=$(awk '{print $3}' "/proc/$apid/stat" 2>/dev/null) && [ -n "$estado" ] && [ "$estado" != Z ]
}

ventana=$(timeout 10 xdotool search --sync --onlyvisible --name '^Ascuera$' | head -1)
[ -n "$ventana" ] || fallo "the main window did not appear within 10 s"
read -r vx vy < <(xwininfo -id "$ventana" | awk '/Absolute upper-left X/{x=$NF} /Absolute upper-left Y/{y=$NF} END{print x, y}')

if [ "$modo" = parado ]; then
    abierta=""
    for _ in $(seq 60); do
        [ "$(entradas)" -gt 0 ] && { abierta=1; break; }
        sleep 0.05
    done
    [ -n "$abierta" ] || fallo "no stream of the program reached the server within 3 s of its window"
    kill -STOP "$spid"
    echo "the server is stopped while the program's stream is open"
    # A plot opened makes a sound for the stopped server; then the quiet while passes, when the device
    # would be closed.
    xdotool mousemove $((vx + 94 + 26)) $((vy + 50 + 26)) click 1
    sleep 2.5
else
    # Past the start of play, which holds the window for 1.5 s by design.
    sleep 2.5
fi
vivo || fallo "the program ended before the exit press"
# The press is meant for a program waiting for input, not one still busy with its start (slow under a
# sanitizer): its main thread waits in poll.
listo=""
for _ in $(seq 200); do
    case "$(cat "/proc/$apid/wchan" 2>/dev/null)" in *poll*) listo=1; break ;; esac
    sleep 0.05
done
[ -n "$listo" ] || fallo "the program did not wait for input within 10 s (main thread in $(cat "/proc/$apid/wchan" 2>/dev/null))"

# A plot may have hidden a fire: a result window then waits for its close button first.
resultado=""
for id in $(xdotool search --all --onlyvisible --pid "$apid" 2>/dev/null); do
    [ "$id" != "$ventana" ] && resultado=$id
done
if [ -n "$resultado" ]; then
    read -r rx ry < <(xwininfo -id "$resultado" | awk '/Absolute upper-left X/{x=$NF} /Absolute upper-left Y/{y=$NF} END{print x, y}')
    xdotool mousemove $((rx + 473)) $((ry + 112)) sleep 0.1 click 1
    sleep 0.5
fi
xdotool mousemove $((vx + 57)) $((vy + 47))
sleep 0.1
pulsado=$(date +%s%N)
xdotool click 1
# A sanitizer build checks its whole heap for leaks on the way out, which a loaded machine stretches.
plazo=${PLAZO_SALIDA:-2}
while vivo && [ $(( ($(date +%s%N) - pulsado) / 1000000 )) -lt $((plazo * 1000)) ]; do sleep 0.01; done
fin=$(date +%s%N)
vivo && fallo "the program still runs $plazo s after the exit press"
echo "the process ended $(( (fin - pulsado) / 1000000 )) ms after the exit press"
wait "$apid"
estado=$?
apid=""
[ "$estado" -eq 0 ] || fallo "exit status $estado"
echo "exit status 0"
