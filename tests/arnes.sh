# Shared by the shell tests that run the real program, sourced after `set -u`: a work folder removed at
# exit together with the program still running (its PID in apid), a failure line followed by what the
# program wrote (the files salida and errores of the work folder), and a skip when a tool is missing.
trabajo=$(mktemp -d)
apid=""
terminar() {
    [ -n "$apid" ] && kill "$apid" 2>/dev/null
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
