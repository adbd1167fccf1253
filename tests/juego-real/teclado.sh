#!/bin/bash
# The real program under a window manager played with the keyboard alone (xdotool key), the pointer left
# off the window: Down shows the cursor on plot (1, 1), Right takes it to (2, 1), Space marks that plot,
# Right and Return open (3, 1); Escape closes the result window if that plot was a fire, and Escape ends
# the program with status 0.
#   xvfb-run-test --wm teclado.sh PROGRAM
set -u
programa=$1

. "$(dirname "$0")/../arnes.sh"
necesita xdotool xwininfo xprop /usr/bin/import /usr/bin/convert

pantalla --wm
SDL_AUDIODRIVER=dummy arrancar "$programa"
ventana_principal
read -r vx vy va vh < <(geometria "$ventana")
tablero_centrado
read -r pa ph < <(xdotool getdisplaygeometry)
# The pointer where no window of the game is, so that nothing but keys reaches it.
px=$((pa - 1)) py=$((ph - 1))
[ $((vx + va)) -lt "$px" ] || [ $((vy + vh)) -lt "$py" ] || { px=0; py=0; }
xdotool mousemove "$px" "$py"
echo "client area ${va}x${vh} at ($vx, $vy), board at ($((tx - vx)), $((ty - vy))), pointer at ($px, $py)"

# The average colour of each of the 120 plots, row by row, one per line.
parcelas() {
    /usr/bin/convert "$trabajo/foto.png" -alpha off -crop "612x510+$tx+$ty" +repage -scale '12x10!' -depth 8 txt:- |
        awk 'NR > 1 {print $3}'
}
# The middle of plot (C, R), inside the cursor's rims: "C R" -> its picture's signature.
centro() {
    /usr/bin/convert "$trabajo/foto.png" -alpha off -crop "40x40+$((tx + ($1 - 1) * 51 + 6))+$((ty + ($2 - 1) * 51 + 6))" \
        +repage -format '%#' info:
}
# Looks at the screen until the condition holds, up to a deadline: "seconds what condition..."
esperar() {
    local plazo=$1 que=$2
    shift 2
    local fin=$(($(date +%s%N) + plazo * 1000000000))
    while [ "$(date +%s%N)" -lt "$fin" ]; do
        foto
        "$@" && return 0
        sleep 0.1
    done
    fallo "waited ${plazo} s for $que"
}

# The board with its hint, which shows the pressed look: 119 plots alike and one other.
con_pista() {
    parcelas >"$trabajo/p"
    cubierta=$(sort "$trabajo/p" | uniq -c | sort -rn | awk 'NR == 1 {print $2}')
    [ "$(grep -c -x -- "$cubierta" "$trabajo/p")" -eq 119 ]
}
esperar 15 "the board with its hint" con_pista
pista=$(grep -n -v -x -- "$cubierta" "$trabajo/p" | cut -d: -f1)
clara=$(centro $(((pista - 1) % 12 + 1)) $(((pista - 1) / 12 + 1)))
# Play has begun and the first tick took the hint away: all 120 plots look covered.
todas_cubiertas() {
    parcelas >"$trabajo/p"
    cubierta=$(sort "$trabajo/p" | uniq -c | sort -rn | awk 'NR == 1 {print $2}')
    [ "$(grep -c -x -- "$cubierta" "$trabajo/p")" -eq 120 ]
}
esperar 15 "a board of 120 covered plots" todas_cubiertas
tapada=$(centro 6 6)
# Keys go to the window that has the keyboard; the window manager gives it to the new window.
timeout 20 xdotool windowactivate --sync "$ventana" 2>/dev/null || true

# The cursor's rims: dark at the tile's edge, the glow inside it; the grid line beside it untouched.
con_cursor() { # C R
    local x=$((tx + ($1 - 1) * 51 + 1)) y=$((ty + ($2 - 1) * 51 + 1))
    [ "$(pixel $x $y)" = 3A2414 ] && [ "$(pixel $((x + 1)) $((y + 1)))" = FFC83D ] &&
        [ "$(pixel $((x + 25)) $((y + 2)))" = FF8C1A ] && [ "$(pixel $((x - 1)) $((y + 25)))" = D8D8A4 ]
}
sin_cursor() { # C R: the plot's average is the covered one's again
    [ "$(parcelas | sed -n "$((($2 - 1) * 12 + $1))p")" = "$cubierta" ]
}

xdotool key Down
esperar 5 "the cursor on plot (1, 1) after Down" con_cursor 1 1
sin_cursor 2 1 || fallo "plot (2, 1) changed with the first key"
echo "Down shows the cursor on plot (1, 1)"

xdotool key Right
dos() { con_cursor 2 1 && sin_cursor 1 1; }
esperar 5 "the cursor on plot (2, 1) and plot (1, 1) covered again after Right" dos
cp "$trabajo/foto.png" "${ASCUERA_FOTO:-/dev/null}" 2>/dev/null
echo "Right takes it to plot (2, 1)"

xdotool key space
marcada() { con_cursor 2 1 && [ "$(centro 2 1)" != "$tapada" ]; }
esperar 5 "plot (2, 1) marked after Space" marcada
echo "Space marks plot (2, 1)"

xdotool key Right Return
# Neither covered nor pressed: a fire keeps the pressed look while its sound plays.
abierta() { local c=$(centro 3 1); [ "$c" != "$tapada" ] && [ "$c" != "$clara" ]; }
esperar 10 "plot (3, 1) no longer covered after Right and Return" abierta
# A fire opens the whole board, and the result window follows.
abiertas=$(parcelas | grep -c -v -x -- "$cubierta")
echo "Right and Return open plot (3, 1); $abiertas plots no longer look covered"
if [ "$abiertas" -ge 100 ]; then
    resultado=""
    for _ in $(seq 100); do resultado=$(dialogo); [ -n "$resultado" ] && break; sleep 0.05; done
    [ -n "$resultado" ] || fallo "the board burnt but no result window appeared"
    xdotool key Escape
    for _ in $(seq 100); do [ -z "$(dialogo)" ] && break; sleep 0.05; done
    [ -z "$(dialogo)" ] || fallo "Escape did not close the result window"
    vivo || fallo "the program ended with the result window"
    echo "Escape closes the result window"
fi

# Dynamite under (3, 1) may burn the board before the exit: its result window takes one Escape more.
for _ in 1 2 3; do
    vivo || break
    otro=$(dialogo)
    xdotool key Escape
    for _ in $(seq 100); do
        if [ -n "$otro" ]; then [ -z "$(dialogo)" ] && break; else vivo || break; fi
        sleep 0.05
    done
done
vivo && fallo "the program still runs after Escape"
wait "$apid"
estado=$?
apid=""
[ "$estado" -eq 0 ] || fallo "exit status $estado"
echo "Escape ends the program with status 0"
