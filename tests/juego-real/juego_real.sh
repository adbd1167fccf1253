#!/bin/bash
# The real program in a real X window: a private Xvfb, clicks from xdotool, pixels from screenshots.
#   xvfb-run-test [--wm] juego_real.sh arranque|partida|repintado PROGRAM
# arranque: the board appears centred with the hint, a click opens a plot, the clock runs, the exit
#           button ends the program with status 0 within a second.
# repintado: after the window's contents were lost (unmapped and mapped again; under a window manager,
#           moved half off the screen and back) the window shows exactly what it showed before.
# partida:  plots are clicked until the game ends; the result window appears centred and its close
#           button closes it; then the exit button ends the program.
# With ASCUERA_ESCALA=N (N > 1) the X server's resources say Xft.dpi N x 96 before the program starts:
# every length on the screen is N times the game's, and every click lands on the last screen pixel of
# the game pixel it is meant for.
set -u
modo=$1
programa=$2

. "$(dirname "$0")/../arnes.sh"
necesita xdotool xwininfo xprop /usr/bin/import /usr/bin/convert

# The X server is scripts/xvfb-run-test's, private to this run.
[ -n "${DISPLAY:-}" ] || fallo "no DISPLAY: run through scripts/xvfb-run-test"
xdotool getdisplaygeometry >/dev/null 2>&1 || fallo "the X server does not answer"
e=${ASCUERA_ESCALA:-1}
if [ "$e" -gt 1 ]; then
    command -v xrdb >/dev/null || { echo "SKIP: xrdb is not installed"; exit 77; }
    echo "Xft.dpi: $((96 * e))" | xrdb -nocpp -merge || fallo "xrdb could not set the resources"
fi

SDL_AUDIODRIVER=dummy arrancar "$programa"
ventana_principal

read -r vx vy va vh < <(geometria "$ventana")
hay_wm=""
xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && hay_wm=si
# Without a window manager there is no frame: the client area is the whole outer size.
[ -n "$hay_wm" ] || { [ "$va" -eq $((800 * e)) ] && [ "$vh" -eq $((600 * e)) ]; } ||
    fallo "main window is ${va}x${vh}, not $((800 * e))x$((600 * e))"
tablero_centrado "$e"
# The average colour of each of the 120 plots, row by row, one per line.
parcelas() {
    /usr/bin/convert "$trabajo/foto.png" -alpha off -crop "$((612 * e))x$((510 * e))+$tx+$ty" +repage -scale '12x10!' -depth 8 txt:- |
        awk 'NR > 1 {print $3}'
}
clic() { xdotool mousemove "$1" "$2" click 1; }
# The screen pixel for the game's pixel (x, y) of a window at (ox, oy): the last of its square.
en() { echo $(($1 + e * $3 + e - 1)) $(($2 + e * $4 + e - 1)); }

# The board: grid corner, last grid lines and the surface's untouched last pixel column, in place.
tablero=""
for _ in $(seq 100); do
    foto
    if [ "$(pixel $tx $ty)" = D8D8A4 ] && [ "$(pixel $((tx + 612 * e)) $((ty + 509 * e)))" = D8D8A4 ] &&
        [ "$(pixel $((tx + 613 * e)) $((ty + 100 * e)))" = EFEFAD ] &&
        [ "$(pixel $((tx + 613 * e + e - 1)) $((ty + 100 * e + e - 1)))" = EFEFAD ]; then
        tablero=si
        break
    fi
    sleep 0.05
done
[ -n "$tablero" ] || fallo "the board did not appear at ($tx, $ty)"
echo "board at ($((tx - vx)), $((ty - vy))) of the ${va}x${vh} window, scale $e"

# The hint: exactly one plot looks different from the 119 covered ones.
parcelas >"$trabajo/p1"
cubierta=$(sort "$trabajo/p1" | uniq -c | sort -rn | awk 'NR == 1 {print $2}')
[ "$(grep -c -x -- "$cubierta" "$trabajo/p1")" -eq 119 ] || fallo "not 119 covered plots and one hint: $(sort "$trabajo/p1" | uniq -c)"
pista=$(grep -n -v -x -- "$cubierta" "$trabajo/p1" | cut -d: -f1)
pc=$(( (pista - 1) % 12 + 1 ))
pf=$(( (pista - 1) / 12 + 1 ))
echo "hint on plot ($pc, $pf)"

if [ "$modo" = repintado ]; then
    # After the first tick the window changes only in the clock, which both pictures leave out.
    sleep 2.8
    ventanilla() { # the client area, clock blanked
        /usr/bin/convert "$trabajo/foto.png" -alpha off -crop "${va}x${vh}+$vx+$vy" +repage \
            -fill black -draw "rectangle 715,0 799,75" "$1"
    }
    foto
    ventanilla "$trabajo/antes.png"
    mismo() { # what changed against the first picture, in pixels
        /usr/bin/compare -metric AE "$trabajo/antes.png" "$trabajo/ahora.png" null: 2>&1 | cut -d' ' -f1
    }
    if [ -n "$hay_wm" ]; then
        xdotool windowmove "$ventana" -500 -300
        sleep 0.4
        xdotool windowmove "$ventana" 40 30
        como="moved half off the screen and back"
    else
        timeout 20 xdotool windowunmap --sync "$ventana" || fallo "the window was not unmapped in 20 s"
        sleep 0.2
        timeout 20 xdotool windowmap --sync "$ventana" || fallo "the window was not mapped again in 20 s"
        como="unmapped and mapped again"
    fi
    sleep 0.5
    read -r vx vy va vh < <(geometria "$ventana")
    foto
    ventanilla "$trabajo/ahora.png"
    diferencia=$(mismo)
    [ "$diferencia" = 0 ] || {
        [ -n "${ASCUERA_FOTO_DIR:-}" ] && cp "$trabajo/antes.png" "$trabajo/ahora.png" "$ASCUERA_FOTO_DIR/"
        fallo "$diferencia pixels differ after the window was $como"
    }
    echo "the whole window is shown again after it was $como"
elif [ "$modo" = arranque ]; then
    # The hint plot is safe; a click on it opens it (or shows its owl).
    sleep 1.6
    clic $(en $tx $ty $(((pc - 1) * 51 + 26)) $(((pf - 1) * 51 + 26)))
    # Looked at until it opens: a slow machine or a sanitizer build takes longer than a fixed pause.
    for _ in $(seq 20); do
        sleep 0.25
        foto
        parcelas >"$trabajo/p2"
        despues=$(sed -n "${pista}p" "$trabajo/p2")
        [ "$despues" != "$cubierta" ] && break
    done
    [ "$despues" != "$cubierta" ] || fallo "the clicked plot still looks covered"
    cp "$trabajo/foto.png" "${ASCUERA_FOTO:-/dev/null}" 2>/dev/null
    echo "plot ($pc, $pf) opened: $despues, covered $cubierta"

    reloj() { /usr/bin/convert "$trabajo/foto.png" -alpha off -crop "$((74 * e))x$((62 * e))+$((vx + 720 * e))+$((vy + 3 * e))" +repage -format '%#' info:; }
    r1=$(reloj)
    sleep 1.3
    foto
    [ "$(reloj)" != "$r1" ] || fallo "the clock did not advance in 1.3 s"
    echo "the clock advances"
else
    sleep 1.6
    resultado=""
    for f in $(seq 1 10); do
        for c in $(seq 1 12); do
            clic $(en $tx $ty $(((c - 1) * 51 + 26)) $(((f - 1) * 51 + 26)))
            sleep 0.12
            resultado=$(dialogo)
            [ -n "$resultado" ] && break 2
        done
    done
    for _ in $(seq 50); do [ -n "$resultado" ] && break; sleep 0.1; resultado=$(dialogo); done
    [ -n "$resultado" ] || fallo "no result window after clicking every plot"
    sleep 0.3
    read -r rx ry ra rh < <(geometria "$resultado")
    read -r pa ph < <(xdotool getdisplaygeometry)
    [ "$ra" -eq $((590 * e)) ] && [ "$rh" -eq $((307 * e)) ] || fallo "result window is ${ra}x${rh}"
    ex=$(((pa - ra) / 2)); ey=$(((ph - rh) / 2))
    [ $((rx - ex)) -le 1 ] && [ $((ex - rx)) -le 1 ] && [ $((ry - ey)) -le 1 ] && [ $((ey - ry)) -le 1 ] ||
        fallo "result window at ($rx, $ry), centred would be ($ex, $ey)"
    echo "result window centred at ($rx, $ry)"
    foto
    cp "$trabajo/foto.png" "${ASCUERA_FOTO:-/dev/null}" 2>/dev/null
    xdotool mousemove $(en $rx $ry $((464 + 9)) $((96 + 16)))
    sleep 0.1
    # Held a moment, as a hand does: the window closes at the press, and the release that follows must not
    # leave the pointer's button down for the exit button.
    xdotool mousedown 1
    sleep 0.3
    xdotool mouseup 1
    for _ in $(seq 50); do [ -z "$(dialogo)" ] && break; sleep 0.02; done
    [ -z "$(dialogo)" ] || fallo "the close button did not close the result window"
    vivo || fallo "the program ended with the result window"
    echo "the close button closes the result window"
fi

# The exit button, at (0, 5) of the window, 113 x 83.
xdotool mousemove $(en $vx $vy 57 47)
sleep 0.1
inicio=$(date +%s%N)
clic $(en $vx $vy 57 47)
while vivo && [ $(( ($(date +%s%N) - inicio) / 1000000 )) -lt 1000 ]; do sleep 0.01; done
vivo && fallo "the program still runs a second after the exit button"
echo "ended $(( ($(date +%s%N) - inicio) / 1000000 )) ms after the exit button"
wait "$apid"
estado=$?
apid=""
[ "$estado" -eq 0 ] || fallo "exit status $estado"
echo "exit status 0"
