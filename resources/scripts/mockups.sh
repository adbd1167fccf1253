#!/bin/sh
# Writes two mock-ups into <folder>, for judging the pictures with the display font in place:
#   maqueta-principal.png  the main window (800 x 600) with the exit button's normal face, a sample board over it and
#                          the clock "12:34" written as the game writes it (36 points at 96 pixels per inch,
#                          a light copy 4 pixels right and down, then black);
#   maqueta-resultado.png  the result window with the winning text (two-digit minutes) and the losing text,
#                          white at 24 points, centred and wrapped inside (152, 112) 257 x 121.
# Usage: mockups.sh <ImageMagick convert> <folder of the built pictures> <font file>
set -eu
convert=$1 dir=$2 font=$3
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

# The sample board, one letter per plot: . covered, 0-8 open with that many burning neighbours, F fire,
# M mark, H hint, D dynamite, a-d stopwatch 00:03 to 00:00, O owl, B burnt forest (the owl's pointer).
cat > "$tmp/tablero" <<'TAB'
..M1001.....
.M21002M....
..1001M3H...
.1100012M...
.1O0001221..
.2100000011.
.M1000000B1.
.21100a0012.
..M1111M23M.
....M....M..
TAB

tile() {
  case "$1" in
    .) echo "0 1" ;; M) echo "2 1" ;; H) echo "1 1" ;; D) echo "3 1" ;; a) echo "4 1" ;; b) echo "5 1" ;;
    c) echo "6 1" ;; d) echo "7 1" ;; O) echo "8 1" ;; B) echo "9 1" ;; F) echo "9 0" ;; *) echo "$1 0" ;;
  esac
}

set -- -size 614x512 xc:'#efefad'
fila=0
while IFS= read -r linea; do
  col=0
  while [ $col -lt 12 ]; do
    c=$(printf '%s' "$linea" | cut -c$((col + 1)))
    t=$(tile "$c")
    tc=${t% *} tf=${t#* }
    f="$tmp/f$tc$tf.png"
    [ -f "$f" ] || "$convert" "$dir/FICHAS.png" -crop 50x50+$((tc * 50))+$((tf * 50)) +repage "$f"
    set -- "$@" "$f" -geometry +$((col * 51 + 1))+$((fila * 51 + 1)) -composite
    col=$((col + 1))
  done
  fila=$((fila + 1))
done < "$tmp/tablero"
lineas=""
for i in 0 1 2 3 4 5 6 7 8 9 10 11 12; do lineas="$lineas line $((i * 51)),0 $((i * 51)),509"; done
for j in 0 1 2 3 4 5 6 7 8 9 10; do lineas="$lineas line 0,$((j * 51)) 611,$((j * 51))"; done
"$convert" "$@" -stroke '#d8d8a4' -strokewidth 1 -draw "$lineas" "$tmp/tablero.png"

"$convert" -size 800x600 xc:'#ffffe0' "$dir/FONDO.png" -composite \
  \( "$dir/SALIR.png" -crop 114x84+0+0 +repage \) -geometry +0+5 -composite \
  "$tmp/tablero.png" -geometry +94+50 -composite \
  \( -background none -fill '#e1e7b8' -font "$font" -density 96 -pointsize 36 label:'12:34' \) -geometry +724+7 -composite \
  \( -background none -fill black -font "$font" -density 96 -pointsize 36 label:'12:34' \) -geometry +720+3 -composite \
  "$dir/maqueta-principal.png"

mensaje() { # <text> <face> <output>
  "$convert" "$dir/FONDOSCORE.png" \
    \( "$dir/CERRAR.png" -crop 19x33+$(($2 * 19))+0 +repage \) -geometry +464+96 -composite \
    \( -size 257x121 -background none -fill white -font "$font" -density 96 -pointsize 24 -gravity north \
       caption:"$1" \) -gravity northwest -geometry +152+112 -composite "$3"
}
mensaje 'Muy bien, lo has conseguido en 12 minutos y 5 segundos.' 0 "$tmp/r1.png"
mensaje '¡Qué pena! El fuego ha quemado el bosque.' 1 "$tmp/r2.png"
"$convert" "$tmp/r1.png" "$tmp/r2.png" -background '#808080' -splice 0x6 -append "$dir/maqueta-resultado.png"
echo "$dir/maqueta-principal.png"
echo "$dir/maqueta-resultado.png"
