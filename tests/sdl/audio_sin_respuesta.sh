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
. "$(dirname "$0")/../arnes.sh"
necesita xdotool xwininfo
[ "$modo" = parado ] && necesita pulseaudio pactl
pantalla
spid=""
# A stopped server is resumed first, so that it can end.
al_terminar() { [ -n "$spid" ] && kill -CONT "$spid" 2>/dev/null && kill "$spid" 2>/dev/null; }

if [ "$modo" = mudo ]; then
    cliente_pulse
    "$mudo" "$trabajo/nativo" 120 &
    spid=$!
    for _ in $(seq 100); do [ -S "$trabajo/nativo" ] && break; sleep 0.02; done
    [ -S "$trabajo/nativo" ] || fallo "the silent server's socket did not appear within 2 s"
else
    servidor_pulse
fi

unset SDL_AUDIODRIVER
arrancar "$programa"
ventana_principal 10
read -r vx vy _ < <(geometria "$ventana")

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
    read -r rx ry _ < <(geometria "$resultado")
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
