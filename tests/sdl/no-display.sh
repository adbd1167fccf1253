#!/bin/sh
# Started without any display, the program says in one line why it has no window and exits with 1.
#   no-display.sh program
set -u
program=$1
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
# An empty runtime folder: no Wayland socket to be found there either.
env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER XDG_RUNTIME_DIR="$dir" "$program" >"$dir/out" 2>"$dir/err"
status=$?
fail=0
if [ "$status" -ne 1 ]; then echo "exit status $status, expected 1"; fail=1; fi
lines=$(wc -l <"$dir/err")
if [ "$lines" -ne 1 ]; then echo "standard error has $lines lines, expected 1:"; cat "$dir/err"; fail=1; fi
if ! grep -q '^No se puede abrir una ventana: no hay pantalla disponible (.*)$' "$dir/err"; then
    echo "unexpected message:"; cat "$dir/err"; fail=1
fi
if [ -s "$dir/out" ]; then echo "unexpected standard output:"; cat "$dir/out"; fail=1; fi
ls "$dir" | grep -q '^core' && { echo "core dumped"; fail=1; }
[ $fail -eq 0 ] && echo "ok: $(cat "$dir/err")"
exit $fail
