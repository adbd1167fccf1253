#!/bin/sh
# Started without any display, the program says in one line why it has no window and exits with 1.
#   no-display.sh program
set -u
program=$(realpath "$1")
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
cd "$dir" # a core file, were there one, would land here
fail=0
check() {
    status=$1
    what=$2
    if [ "$status" -ne 1 ]; then echo "$what: exit status $status, expected 1"; fail=1; fi
    lines=$(wc -l <"$dir/err")
    if [ "$lines" -ne 1 ]; then echo "$what: standard error has $lines lines, expected 1:"; cat "$dir/err"; fail=1; fi
    if ! grep -q '^No se puede abrir una ventana: no hay pantalla disponible (.* not available)$' "$dir/err"; then
        echo "$what: unexpected message:"; cat "$dir/err"; fail=1
    fi
    if [ -s "$dir/out" ]; then echo "$what: unexpected standard output:"; cat "$dir/out"; fail=1; fi
    ls "$dir" | grep -q '^core' && { echo "$what: core dumped"; fail=1; }
}
# A session with a runtime folder (empty: no Wayland socket there either), and one without any.
env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER XDG_RUNTIME_DIR="$dir" timeout 20 "$program" >"$dir/out" 2>"$dir/err"
check $? "with a runtime folder"
env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER -u XDG_RUNTIME_DIR timeout 20 "$program" >"$dir/out" 2>"$dir/err"
check $? "without a runtime folder"
# A display that is named but not there: the brief retries end in the same line.
env -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER DISPLAY=:1999 XDG_RUNTIME_DIR="$dir" timeout 20 "$program" >"$dir/out" 2>"$dir/err"
check $? "with a display that does not answer"
[ $fail -eq 0 ] && echo "ok: $(cat "$dir/err")"
exit $fail
