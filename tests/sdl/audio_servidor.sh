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
for herramienta in pulseaudio pactl parecord sox xdotool xwininfo xprop; do
    command -v "$herramienta" >/dev/null || { echo "SKIP: $herramienta is not installed (scripts/install-deps installs it)"; exit 77; }
done
[ -n "${DISPLAY:-}" ] || { echo "FALLO: no DISPLAY: run through scripts/xvfb-run-test"; exit 1; }

trabajo=$(mktemp -d)
chmod 700 "$trabajo"
mkdir -p "$trabajo/run" "$trabajo/datos"
apid="" spid="" rpid=""
terminar() {
    for p in $apid $rpid $spid; do kill "$p" 2>/dev/null; done
    wait 2>/dev/null
    rm -rf "$trabajo"
}
trap terminar EXIT
fallo() { echo "FALLO: $*"; cat "$trabajo/salida" "$trabajo/errores" 2>/dev/null | sed "s/^/  ascuera: /"; exit 1; }

# Without rewinds the null sink plays small buffers at their pace; with them it stalls a stream of
# SDL's size after its first buffer, which no hardware sink does.
cat >"$trabajo/servidor.pa" <<FIN
load-module module-null-sink sink_name=prueba rate=44100 channels=2 norewinds=1
set-default-sink prueba
load-module module-native-protocol-unix socket=$trabajo/nativo auth-anonymous=1
FIN
HOME="$trabajo" XDG_RUNTIME_DIR="$trabajo/run" pulseaudio -n -F "$trabajo/servidor.pa" --daemonize=no \
    --exit-idle-time=-1 --use-pid-file=no --log-target=file:"$trabajo/servidor.log" >/dev/null 2>&1 &
spid=$!
echo "autospawn = no" >"$trabajo/cliente.conf"
export PULSE_SERVER="unix:$trabajo/nativo" PULSE_CLIENTCONFIG="$trabajo/cliente.conf" HOME="$trabajo"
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
entradas() { pactl list sink-inputs short 2>/dev/null | wc -l; }

formato=(-t raw -r 44100 -e signed -b 16 -c 2)
parecord --device=prueba.monitor --raw --format=s16le --rate=44100 --channels=2 --latency-msec=20 "$trabajo/grabado.raw" &
rpid=$!
sleep 0.3

unset SDL_AUDIODRIVER SDL_VIDEODRIVER
export LSAN_OPTIONS="suppressions=$(dirname "$0")/../lsan.supp:print_suppressions=0"
XDG_DATA_HOME="$trabajo/datos" "$programa" >"$trabajo/salida" 2>"$trabajo/errores" &
apid=$!
vivo() {
    local estado
    estado=$(awk '{print $3}' "/proc/$apid/stat" 2>/dev/null) && [ -n "$estado" ] && [ "$estado" != Z ]
}

ventana=$(timeout 20 xdotool search --sync --onlyvisible --name '^Ascuera$' | head -1)
[ -n "$ventana" ] || fallo "the main window did not appear in 20 s"
read -r vx vy < <(xwininfo -id "$ventana" | awk '/Absolute upper-left X/{x=$NF} /Absolute upper-left Y/{y=$NF} END{print x, y}')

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

# A plot may have hidden a fire: a result window then waits for its close button first. It has no
# title: it is the shown window of the program that is transient for the main one.
dialogo() {
    local id duena
    duena=$(printf '0x%x' "$ventana")
    for id in $(xdotool search --all --onlyvisible --pid "$apid" 2>/dev/null); do
        xprop -id "$id" WM_TRANSIENT_FOR 2>/dev/null | grep -q "window id # $duena\$" && { echo "$id"; return; }
    done
}
resultado=$(dialogo)
if [ -n "$resultado" ]; then
    read -r rx ry < <(xwininfo -id "$resultado" | awk '/Absolute upper-left X/{x=$NF} /Absolute upper-left Y/{y=$NF} END{print x, y}')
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
