#!/bin/bash
# The real program under a window manager (scripts/xvfb-run-test --wm), watched for what a player sees of
# the pointer: the exit button, lit by the pointer, goes out and the pointer is the plain one again when
# the pointer moves straight onto the board or off the window; the result window is a dialog of the main
# window that no window list shows by its caption, and once its close button has closed it the pointer
# over the board is the plain one.
#   xvfb-run-test --wm marco.sh PROGRAM PUNTERO   (PUNTERO prints the pointer picture the server shows)
set -u
programa=$1
puntero=$2

. "$(dirname "$0")/../arnes.sh"
necesita xdotool xwininfo xprop /usr/bin/import /usr/bin/convert

pantalla --wm
SDL_AUDIODRIVER=dummy arrancar "$programa"
ventana_principal
read -r vx vy va vh < <(geometria "$ventana")
tablero_centrado
echo "client area ${va}x${vh} at ($vx, $vy), board at ($((tx - vx)), $((ty - vy)))"

# The exit button's picture, at (0, 5) of the client area, 113 x 83, where the board does not cover it.
boton() { /usr/bin/convert "$trabajo/foto.png" -alpha off -crop "$((tx - vx))x83+$vx+$((vy + 5))" +repage -format '%#' info:; }
ir() { xdotool mousemove "$1" "$2"; sleep 0.3; }

tablero=""
for _ in $(seq 100); do
    foto
    if [ "$(pixel $tx $ty)" = D8D8A4 ] && [ "$(pixel $((tx + 612)) $((ty + 509)))" = D8D8A4 ]; then
        tablero=si
        break
    fi
    sleep 0.05
done
[ -n "$tablero" ] || fallo "the board did not appear at ($tx, $ty)"
sleep 1.6 # the opening pause: the board takes input afterwards

# The exit button and the pointer, from the window's plain background onto the button and on.
ir $((vx + 400)) $((vy + 12))
normal=$("$puntero") || fallo "the pointer picture cannot be read"
foto
apagado=$(boton)
ir $((vx + 40)) $((vy + 47))
mano=$("$puntero")
foto
[ "$(boton)" != "$apagado" ] || fallo "the exit button does not light under the pointer"
[ "$mano" != "$normal" ] || fallo "the pointer over the exit button is the plain one"
ir $((tx + 10)) $((vy + 47))
foto
[ "$(boton)" = "$apagado" ] || fallo "the exit button stays lit with the pointer on the board"
[ "$("$puntero")" = "$normal" ] || fallo "the pointer on the board is still the exit button's"
echo "exit button lit and back to normal on the board; pointer $mano over it, $normal on the board"
ir $((vx + 40)) $((vy + 47))
ir 5 5
foto
[ "$(boton)" = "$apagado" ] || fallo "the exit button stays lit with the pointer off the window"
echo "exit button back to normal with the pointer off the window"

# A game to its end, then the result window.
resultado=""
for f in $(seq 1 10); do
    for c in $(seq 1 12); do
        xdotool mousemove $((tx + (c - 1) * 51 + 26)) $((ty + (f - 1) * 51 + 26)) click 1
        sleep 0.12
        resultado=$(dialogo)
        [ -n "$resultado" ] && break 2
    done
done
for _ in $(seq 50); do [ -n "$resultado" ] && break; sleep 0.1; resultado=$(dialogo); done
[ -n "$resultado" ] || fallo "no result window after clicking every plot"
sleep 0.3
xprop -id "$resultado" _NET_WM_WINDOW_TYPE | grep -q '_NET_WM_WINDOW_TYPE_DIALOG' || fallo "the result window is no dialog"
estado=$(xprop -id "$resultado" _NET_WM_STATE)
for s in _NET_WM_STATE_SKIP_TASKBAR _NET_WM_STATE_SKIP_PAGER; do
    echo "$estado" | grep -q "$s" || fallo "the result window lacks $s: $estado"
done
# Every title of the window manager's list of windows, both kinds of name, one window a line.
titulos=""
for id in $(xprop -root _NET_CLIENT_LIST | sed 's/.*#//; s/,/ /g'); do
    titulos+="$id:$(xprop -id "$id" _NET_WM_NAME WM_NAME 2>/dev/null | sed 's/^[^=]*= //' | tr '\n' ' ')"$'\n'
done
echo "$titulos" | grep -q '"Ascuera"' || fallo "the window list does not show the main window: $titulos"
echo "$titulos" | grep -q 'Form1' && fallo "the window list shows the result window's caption: $titulos"
echo "the result window is a dialog off task bars and pagers; the window list:"
echo "$titulos" | sed '/^$/d; s/^/  /'

read -r rx ry _ _ < <(geometria "$resultado")
ir $((rx + 464 + 9)) $((ry + 96 + 16))
[ "$("$puntero")" != "$normal" ] || fallo "the pointer over the close button is the plain one"
# The press closes the window, and its release comes while the window manager has not yet taken down the
# frame the window sat in (the manager stopped meanwhile): that release must still reach the program, or
# its pointer's button stays down and the exit button's press is lost. The program is stopped while the
# manager hands it the press, and the manager while the program closes the window.
gestor=$(ps -o pid= -o comm= --ppid "$PPID" | awk '$2 == "openbox" {print $1}')
[ -n "$gestor" ] || fallo "the window manager's process is not found beside this test"
kill -STOP "$apid"
xdotool mousedown 1
sleep 0.3
kill -STOP "$gestor"
kill -CONT "$apid"
sleep 0.3
xdotool mouseup 1
sleep 0.1
kill -CONT "$gestor"
for _ in $(seq 50); do [ -z "$(dialogo)" ] && break; sleep 0.02; done
[ -z "$(dialogo)" ] || fallo "the close button did not close the result window"
sleep 0.3
[ "$("$puntero")" = "$normal" ] || fallo "after the result window the pointer over the board is still a button's"
echo "after the result window the pointer over the board is the plain one"

ir $((vx + 57)) $((vy + 47))
xdotool click 1
inicio=$(date +%s%N)
while vivo && [ $(( ($(date +%s%N) - inicio) / 1000000 )) -lt 2000 ]; do sleep 0.01; done
vivo && fallo "the program still runs after the exit button"
wait "$apid"
salida=$?
apid=""
[ "$salida" -eq 0 ] || fallo "exit status $salida"
echo "exit status 0"
