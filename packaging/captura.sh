#!/bin/bash
# Remakes the screenshot that the metainfo file shows (docs/captura.png): a game in progress in its window
# as a player sees it, title bar and border of a window manager (openbox) included, taken from the real
# program on a private Xvfb. The hint plot is opened first, then random plots until a few more are open;
# a game lost on the way is started afresh.
#   packaging/captura.sh PROGRAM OUTPUT.png
set -u
aqui=$(cd "$(dirname "$0")" && pwd)
if [ -z "${CAPTURA_EN_X:-}" ]; then
    # Once more, on a private X server with a window manager.
    CAPTURA_EN_X=1 exec "$aqui/../scripts/xvfb-run-test" --wm "$0" "$@"
fi
programa=$1
salida=$2
for herramienta in xdotool xwininfo /usr/bin/import /usr/bin/convert; do
    command -v "$herramienta" >/dev/null || { echo "$herramienta is not installed" >&2; exit 1; }
done
trabajo=$(mktemp -d)
apid=""
parar() { [ -n "$apid" ] && kill "$apid" 2>/dev/null; wait "$apid" 2>/dev/null; apid=""; }
terminar() { parar; rm -rf "$trabajo"; }
trap terminar EXIT
export HOME="$trabajo" XDG_DATA_HOME="$trabajo/datos" XDG_CACHE_HOME="$trabajo/cache" SDL_AUDIODRIVER=dummy

# The result window is the program's second window on the screen.
perdida() { [ "$(xdotool search --onlyvisible --pid "$apid" 2>/dev/null | wc -l)" -gt 1 ]; }

for intento in $(seq 20); do
    "$programa" >/dev/null 2>&1 &
    apid=$!
    # Polled rather than waited for: a window the window manager drops meanwhile would end a waiting search.
    ventana=""
    for _ in $(seq 100); do
        ventana=$(xdotool search --onlyvisible --name '^Ascuera$' 2>/dev/null | head -1)
        [ -n "$ventana" ] && break
        sleep 0.1
    done
    [ -n "$ventana" ] || { echo "the window did not appear" >&2; exit 1; }
    sleep 0.6
    # The board lies centred in the client area that the frame leaves, 10 pixels low; plots on a pitch of 51.
    read -r ancho alto < <(xwininfo -id "$ventana" | awk '/^ *Width/{w=$NF} /^ *Height/{h=$NF} END{print w, h}')
    tx=$(((ancho - 612) / 2))
    ty=$(((alto - 520) / 2 + 10))
    centro() { echo $((tx + ($1 - 1) * 51 + 26)) $((ty + ($2 - 1) * 51 + 26)); }
    # The hint is the one plot whose colour differs from the other 119.
    /usr/bin/import -window "$ventana" "$trabajo/a.png"
    /usr/bin/convert "$trabajo/a.png" -alpha off -crop "612x510+$tx+$ty" +repage -scale '12x10!' -depth 8 txt:- |
        awk 'NR > 1 {print $3}' >"$trabajo/p"
    cubierta=$(sort "$trabajo/p" | uniq -c | sort -rn | awk 'NR == 1 {print $2}')
    pista=$(grep -n -v -x -- "$cubierta" "$trabajo/p" | head -1 | cut -d: -f1)
    sleep 1.5
    if [ -n "$pista" ]; then
        # shellcheck disable=SC2046
        xdotool mousemove --window "$ventana" $(centro $(((pista - 1) % 12 + 1)) $(((pista - 1) / 12 + 1))) click 1
        sleep 0.3
    fi
    abiertas=0
    for _ in $(seq 12); do
        # shellcheck disable=SC2046
        xdotool mousemove --window "$ventana" $(centro $((RANDOM % 12 + 1)) $((RANDOM % 10 + 1))) click 1
        sleep 0.4
        perdida && break
        abiertas=$((abiertas + 1))
    done
    if ! perdida && [ "$abiertas" -ge 12 ]; then
        # Pointer off the window and a fresh clock second, so nothing half-drawn is caught.
        xdotool mousemove 1020 760
        sleep 1.2
        /usr/bin/import -frame -window "$ventana" "$trabajo/captura.png"
        /usr/bin/convert "$trabajo/captura.png" -strip -define png:compression-level=9 "$salida"
        echo "$salida: attempt $intento, $(/usr/bin/identify -format '%wx%h' "$salida") with its frame"
        exit 0
    fi
    parar
done
echo "no game lasted long enough" >&2
exit 1
