#!/bin/sh
# Writes <folder>/hoja-de-contactos.png: every tile of FICHAS.png enlarged 2x and labelled with its place
# and meaning, then every other picture at its own size (the small ones enlarged), for judging by eye.
# Usage: contact-sheet.sh <ImageMagick convert> <ImageMagick montage> <folder of the built pictures> <font file>
set -eu
convert=$1 montage=$2 dir=$3 font=$4
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

meaning() {
  case "$1,$2" in
    0,0) echo "suelo" ;; 8,0) echo "8: cruz y llamas" ;; 9,0) echo "incendio" ;;
    0,1) echo "bosque" ;; 1,1) echo "pista / pulsada" ;; 2,1) echo "marca" ;; 3,1) echo "dinamita" ;;
    4,1) echo "00:03" ;; 5,1) echo "00:02" ;; 6,1) echo "00:01" ;; 7,1) echo "00:00" ;;
    8,1) echo "búho" ;; 9,1) echo "quemado" ;; 1,0) echo "1 vecino" ;; *,0) echo "$1 vecinos" ;;
  esac
}

i=0
for fila in 0 1; do
  for col in 0 1 2 3 4 5 6 7 8 9; do
    "$convert" "$dir/FICHAS.png" -crop 50x50+$((col * 50))+$((fila * 50)) +repage -filter point -resize 200% \
      -set label "($col,$fila) $(meaning $col $fila)" "$tmp/t$(printf %02d $i).png"
    i=$((i + 1))
  done
done
"$montage" -font "$font" -pointsize 15 -background '#f4f4f4' -geometry +6+6 -tile 10x "$tmp"/t*.png "$tmp/fichas.png"

"$convert" "$dir/SALIR.png" -filter point -resize 200% -set label "SALIR 228x84 (2x): normal | resaltada" "$tmp/p1.png"
"$convert" "$dir/CERRAR.png" -filter point -resize 400% -set label "CERRAR 38x33 (4x)" "$tmp/p2.png"
"$convert" "$dir/ICONO.png" -set label "ICONO 256x256" "$tmp/p3.png"
"$montage" -font "$font" -pointsize 15 -background '#f4f4f4' -geometry +10+6 -tile 3x "$tmp/p1.png" "$tmp/p2.png" "$tmp/p3.png" "$tmp/pequenas.png"
"$convert" "$dir/FONDO.png" -set label "FONDO 798x600" "$tmp/g1.png"
"$convert" "$dir/FONDOSCORE.png" -set label "FONDOSCORE 590x307" "$tmp/g2.png"
"$montage" -font "$font" -pointsize 15 -background '#f4f4f4' -geometry +10+6 -tile 2x "$tmp/g1.png" "$tmp/g2.png" "$tmp/grandes.png"

"$convert" -background '#f4f4f4' "$tmp/fichas.png" "$tmp/pequenas.png" "$tmp/grandes.png" -gravity west -append \
  "$dir/hoja-de-contactos.png"
echo "$dir/hoja-de-contactos.png"
