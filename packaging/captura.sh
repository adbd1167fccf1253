#!/bin/bash
# Remakes the screenshot that the metainfo file shows (docs/captura.png): a game in progress, taken from
# the real program on a private Xvfb. The hint plot is opened first, then random plots until a few more
# are open; a game lost on the way is started afresh.
#   packaging/captura.sh PROGRAM OUTPUT.png
set -u
programa=$1
salida=$2
for herramienta in Xvfb xdotool /usr/bin/import /usr/bin/convert; do
    command -v "$herramienta" >/dev/null || { echo "$herramienta is not installed" >&2; exit 1; }
done
trabajo=$(mktemp -d)
xpid=""
apid=""
parar() { [ -n "$apid" ] && kill "$apid" 2>/dev/null; wait "$apid" 2>/dev/null; apid=""; }
terminar() { parar; [ -n "$xpid" ] && kill "$xpid" 2>/dev/null; wait 2>/dev/null; rm -rf "$trabajo"; }
trap terminar EXIT

pantalla=""
for n in $(seq 91 199); do
    if [ ! -e "/tmp/.X$n-lock" ] && [ ! -e "/tmp/.X11-unix/X$n" ]; then pantalla=$n; break; fi
done
[ -n "$pantalla" ] || { echo "no free display" >&2; exit 1; }
Xvfb ":$pantalla" -screen 0 1024x768x24 -nolisten tcp >"$trabajo/xvfb" 2>&1 &
xpid=$!
export DISPLAY=":$pantalla" HOME="$trabajo" XDG_DATA_HOME="$trabajo/datos" XDG_CACHE_HOME="$trabajo/cache"
export SDL_AUDIODRIVER=dummy
unset SDL_VIDEODRIVER
for _ in $(seq 100); do xdotool getdisplaygeometry >/dev/null 2>&1 && break; sleep 0.05; done

# The board lies centred in the 800 by 600 client area, 10 pixels low; plots on a pitch of 51.
tx=94
ty=50
centro() { echo $((tx + ($1 - 1) * 51 + 26)) $((ty + ($2 - 1) * 51 + 26)); }
perdida() { xdotool search --name '^Form1$' >/dev/null 2>&1; }

for intento in $(seq 20); do
    "$programa" >/dev/null 2>&1 &
    apid=$!
    ventana=$(timeout 10 xdotool search --sync --name '^Ascuera$' | head -1)
    [ -n "$ventana" ] || { echo "the window did not appear" >&2; exit 1; }
    sleep 0.6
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
        # Pointer off the board and a fresh clock second, so nothing half-drawn is caught.
        xdotool mousemove --window "$ventana" 790 590
        sleep 1.2
        /usr/bin/import -window "$ventana" "$trabajo/captura.png"
        /usr/bin/convert "$trabajo/captura.png" -strip -define png:compression-level=9 "$salida"
        echo "$salida: attempt $intento"
        exit 0
    fi
    parar
done
echo "no game lasted long enough" >&2
exit 1
