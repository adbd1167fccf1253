# Shared by the shell tests that run the real program, sourced after `set -u`: a work folder removed at
# exit together with the program still running (its PID in apid), a failure line followed by what the
# program wrote (the files salida and errores of the work folder), and a skip when a tool is missing.
# A test that starts helpers of its own ends them in a function al_terminar, called at exit after the
# program has been told to end.
arnes=$(dirname "${BASH_SOURCE[0]}")
trabajo=$(mktemp -d)
apid=""
terminar() {
    [ -n "$apid" ] && kill "$apid" 2>/dev/null
    declare -F al_terminar >/dev/null && al_terminar
    wait 2>/dev/null
    rm -rf "$trabajo"
}
trap terminar EXIT
fallo() {
    echo "FALLO: $*"
    cat "$trabajo/salida" "$trabajo/errores" 2>/dev/null | sed 's/^/  ascuera: /'
    exit 1
}
# Whether the program (apid) still runs: a zombie has ended, and so has one the shell has already reaped,
# whose /proc entry may go between two reads.
vivo() {
    local estado
    estado=$(awk '{print $3}' "/proc/$apid/stat" 2>/dev/null) && [ -n "$estado" ] && [ "$estado" != Z ]
}
geometria() { # window -> "x y width height" of its client area
    xwininfo -id "$1" | awk '/Absolute upper-left X/{x=$NF} /Absolute upper-left Y/{y=$NF}
        /^ *Width/{w=$NF} /^ *Height/{h=$NF} END{print x, y, w, h}'
}
necesita() {
    for herramienta in "$@"; do
        command -v "$herramienta" >/dev/null || { echo "SKIP: $herramienta is not installed"; exit 77; }
    done
}
# Under X11, the result window, which has no title: the shown window of the program (apid) that is
# transient for the main one (ventana).
dialogo() {
    local id duena
    duena=$(printf '0x%x' "$ventana")
    for id in $(xdotool search --all --onlyvisible --pid "$apid" 2>/dev/null); do
        xprop -id "$id" WM_TRANSIENT_FOR 2>/dev/null | grep -q "window id # $duena\$" && { echo "$id"; return; }
    done
}
# An X server to show the windows on (scripts/xvfb-run-test's), with a window manager when --wm is given.
pantalla() {
    local uso="scripts/xvfb-run-test${1:+ $1}"
    [ -n "${DISPLAY:-}" ] || fallo "no DISPLAY: run through $uso"
    [ "${1:-}" = --wm ] || return 0
    xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' ||
        fallo "no window manager runs: run through $uso"
}
# Starts the program (apid) with a private font folder, on a real X window whatever the caller's video
# driver (sanitizer runs choose the dummy one), its leaks checked against the project's list; the sound
# driver is the caller's to choose. Its output goes to salida and errores.
arrancar() {
    mkdir -p "$trabajo/datos"
    unset SDL_VIDEODRIVER
    XDG_DATA_HOME="$trabajo/datos" LSAN_OPTIONS="suppressions=$arnes/lsan.supp:print_suppressions=0" \
        "$@" >"$trabajo/salida" 2>"$trabajo/errores" &
    apid=$!
}
# The program's main window once shown (ventana), up to a deadline of $1 seconds (20 unless given).
ventana_principal() {
    local plazo=${1:-20}
    ventana=$(timeout "$plazo" xdotool search --sync --onlyvisible --name '^Ascuera$' | head -1)
    [ -n "$ventana" ] || fallo "the main window did not appear in $plazo s"
}
# Where the game centres its board (tx, ty on the screen) in the main window's client area of va x vh
# at (vx, vy), at the desktop's scale e (1 unless given).
tablero_centrado() {
    local e=${1:-1}
    tx=$((vx + e * ((va / e - 612) / 2)))
    ty=$((vy + e * ((vh / e - 520) / 2 + 10)))
}
foto() { /usr/bin/import -window root "$trabajo/foto.png"; }
pixel() { /usr/bin/convert "$trabajo/foto.png" -alpha off -format "%[hex:p{$1,$2}]" info: | cut -c1-6; }
# A private PulseAudio daemon (spid) for the program's sound: its own runtime folder and socket, a null
# sink named prueba, nothing on the network; its clients (pactl, the program) reach it alone. Skips the
# test where the daemon cannot start.
cliente_pulse() {
    echo "autospawn = no" >"$trabajo/cliente.conf"
    export PULSE_SERVER="unix:$trabajo/nativo" PULSE_CLIENTCONFIG="$trabajo/cliente.conf" HOME="$trabajo"
}
servidor_pulse() {
    mkdir -p "$trabajo/run"
    cliente_pulse
    # Without rewinds the null sink plays small buffers at their pace; with them it stalls a stream of
    # SDL's size after its first buffer, which no hardware sink does.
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
}
# How many streams the sound server plays.
entradas() { pactl list sink-inputs short 2>/dev/null | wc -l; }
