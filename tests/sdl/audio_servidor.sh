#!/bin/bash
# The real program's sound through a desktop audio server: a private PulseAudio daemon (its own runtime
# folder and socket, a null sink, nothing on the network), started and ended here by its PID, and the
# program with no SDL_AUDIODRIVER. The start effect reaches the server whole, at the WAVE's length and
# level (recorded from the sink's monitor); no stream stays open once the effect has had its quiet while;
# and a server that goes away while the program's stream is open leaves the program running and silent,
# with nothing on standard error.
#   xvfb-run-test audio_servidor.sh PROGRAM START_EFFECT.wav
set -u
programa=$1
efecto=$2
. "$(dirname "$0")/../arnes.sh"
necesita pulseaudio pactl parecord sox xdotool xwininfo xprop
pantalla
spid="" rpid=""
al_terminar() { for p in $rpid $spid; do kill "$p" 2>/dev/null; done; }
servidor_pulse

formato=(-t raw -r 44100 -e signed -b 16 -c 2)
parecord --device=prueba.monitor --raw --format=s16le --rate=44100 --channels=2 --latency-msec=20 "$trabajo/grabado.raw" &
rpid=$!
sleep 0.3

unset SDL_AUDIODRIVER
arrancar "$programa"
ventana_principal
read -r vx vy _ < <(geometria "$ventana")

# The start effect opens a stream of the program's; once the effect has had its quiet while it is gone.
abierta=""
for _ in $(seq 60); do
    [ "$(entradas)" -gt 0 ] && { abierta=$(date +%s%N); break; }
    sleep 0.05
done
[ -n "$abierta" ] || fallo "no stream of the program reached the server within 3 s of its window"
cerrada=""
for _ in $(seq 80); do
    [ "$(entradas)" -eq 0 ] && { cerrada=$(date +%s%N); break; }
    sleep 0.05
done
[ -n "$cerrada" ] || fallo "the program's stream was still open 4 s after it opened"
echo "the program's stream was open for $(( (cerrada - abierta) / 1000000 )) ms, then none (pactl list sink-inputs is empty)"
kill -INT "$rpid"
wait "$rpid" 2>/dev/null
rpid=""

# The sounding part of the recording against the sounding part of the WAVE, trimmed alike.
recorte=(silence 1 1 0.5% reverse silence 1 1 0.5% reverse)
sox "${formato[@]}" "$trabajo/grabado.raw" "${formato[@]}" "$trabajo/oido.raw" "${recorte[@]}" || fallo "sox could not read the recording"
sox "$efecto" -r 44100 -c 2 -b 16 "${formato[@]}" "$trabajo/onda.raw" "${recorte[@]}" || fallo "sox could not read $efecto"
dato() { sox "${formato[@]}" "$1" -n stat 2>&1 | awk -v c="$2" -F: '$1 ~ c {gsub(/ /, "", $2); print $2}'; }
lo=$(dato "$trabajo/oido.raw" '^Length'); lw=$(dato "$trabajo/onda.raw" '^Length')
po=$(dato "$trabajo/oido.raw" '^Maximum amplitude'); pw=$(dato "$trabajo/onda.raw" '^Maximum amplitude')
ro=$(dato "$trabajo/oido.raw" '^RMS +amplitude'); rw=$(dato "$trabajo/onda.raw" '^RMS +amplitude')
echo "recorded start effect: ${lo} s, peak ${po}, RMS ${ro}; the WAVE: ${lw} s, peak ${pw}, RMS ${rw}"
awk -v a="$lo" -v b="$lw" 'BEGIN {exit !(a - b < 0.01 && b - a < 0.01)}' || fallo "the recorded effect lasts $lo s, the WAVE $lw s"
awk -v a="$po" -v b="$pw" 'BEGIN {exit !(a > b * 0.97 && a < b * 1.03)}' || fallo "the recorded peak is $po, the WAVE's $pw"
awk -v a="$ro" -v b="$rw" 'BEGIN {exit !(a > b * 0.95 && a < b * 1.05)}' || fallo "the recorded RMS is $ro, the WAVE's $rw"

# A plot opened makes a sound; the server goes away while that stream is open, and plots go on opening.
tx=$((vx + 94)); ty=$((vy + 50))
clic() { xdotool mousemove "$1" "$2" click 1; }
clic $((tx + 26)) $((ty + 26))
for _ in $(seq 40); do [ "$(entradas)" -gt 0 ] && break; sleep 0.025; done
[ "$(entradas)" -gt 0 ] || fallo "a click's sound opened no stream"
kill "$spid"
wait "$spid" 2>/dev/null
spid=""
for c in 2 3 4; do
    clic $((tx + (c - 1) * 51 + 26)) $((ty + 26))
    sleep 0.4
done
sleep 2.5 # past the quiet while, so that a device left open would be closed (or fail) by now
vivo || fallo "the program ended when the audio server went away"
echo "the server went away with a stream open; the program runs on"

# A plot may have hidden a fire: a result window then waits for its close button first.
resultado=$(dialogo)
if [ -n "$resultado" ]; then
    read -r rx ry _ < <(geometria "$resultado")
    xdotool mousemove $((rx + 473)) $((ry + 112))
    sleep 0.1
    clic $((rx + 473)) $((ry + 112))
    sleep 0.5
fi
xdotool mousemove $((vx + 57)) $((vy + 47))
sleep 0.1
clic $((vx + 57)) $((vy + 47))
for _ in $(seq 100); do vivo || break; sleep 0.02; done
vivo && fallo "the program still runs 2 s after the exit button"
wait "$apid"
estado=$?
apid=""
[ "$estado" -eq 0 ] || fallo "exit status $estado"
[ -s "$trabajo/errores" ] && fallo "the program wrote on standard error"
echo "exit status 0, nothing on standard error"
