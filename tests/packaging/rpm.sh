#!/bin/bash
# The RPM that CPack makes from the build folder, as rpm reads it: the licences, our description, the
# two font families as requirements beside the linked libraries, the files under /usr, and of folders
# only the game's own two, none of those that the system or other packages own. No root.
#   rpm.sh CPACK BUILD_DIR
set -u
cpack=$1
construccion=$2
for herramienta in rpm rpmbuild; do
    command -v "$herramienta" >/dev/null || { echo "SKIP: $herramienta is not installed"; exit 77; }
done
trabajo=$(mktemp -d)
trap 'rm -rf "$trabajo"' EXIT
fallo() { echo "FALLO: $*"; exit 1; }

(cd "$trabajo" && "$cpack" -G RPM --config "$construccion/CPackConfig.cmake" -B "$trabajo") >"$trabajo/cpack" 2>&1 ||
    { cat "$trabajo/cpack"; fallo "cpack -G RPM failed"; }
paquete=$(ls "$trabajo"/ascuera-*.rpm 2>/dev/null | head -1)
[ -n "$paquete" ] || { cat "$trabajo/cpack"; fallo "cpack made no ascuera-*.rpm"; }
echo "$(basename "$paquete"): $(stat -c %s "$paquete") bytes"

rpm -qpi "$paquete" >"$trabajo/info" 2>/dev/null || fallo "rpm -qpi cannot read the package"
campo() { sed -n "s/^$1 *: //p" "$trabajo/info"; }
[ "$(campo License)" = "MIT AND OFL-1.1" ] || fallo "License: $(campo License)"
[ -z "$(campo Relocations | tr -d "()" | sed "s/not relocatable//")" ] || fallo "relocatable to $(campo Relocations), though the manual page names /usr"
sed -n '/^Description :/,$p' "$trabajo/info" | grep -q '^Ascuera is a small single-player logic game' ||
    fallo "the description is not ours: $(sed -n '/^Description :/,$p' "$trabajo/info")"
echo "License: $(campo License); $(sed -n '/^Description :/,$p' "$trabajo/info" | tail -n +2 | wc -l) lines of description"

rpm -qpR "$paquete" >"$trabajo/requiere" 2>/dev/null || fallo "rpm -qpR cannot read the package"
for requisito in 'font(liberationsans)' 'font(dejavusans)' 'libSDL2-2.0.so.0()(64bit)' 'libSDL2_ttf-2.0.so.0()(64bit)' \
    'libfontconfig.so.1()(64bit)' 'libpng16.so.16()(64bit)' 'libstdc++.so.6()(64bit)'; do
    grep -qxF -- "$requisito" "$trabajo/requiere" || fallo "no requirement $requisito"
done

rpm -qpl "$paquete" >"$trabajo/rutas" 2>/dev/null || fallo "rpm -qpl cannot read the package"
rpm -qplv "$paquete" >"$trabajo/lista" 2>/dev/null || fallo "rpm -qplv cannot read the package"
grep -v '^/usr/' "$trabajo/rutas" && fallo "files outside /usr"
carpetas=$(awk '$1 ~ /^d/ {print $NF}' "$trabajo/lista" | sort | tr '\n' ' ')
[ "$carpetas" = "/usr/lib/ascuera /usr/share/doc/ascuera " ] || fallo "the package claims the folders $carpetas"
for f in /usr/lib/ascuera/ascuera /usr/lib/ascuera/OZHANDIN.TTF /usr/share/applications/es.ascuera.Ascuera.desktop \
    /usr/share/metainfo/es.ascuera.Ascuera.metainfo.xml /usr/share/man/man6/ascuera.6.gz /usr/share/doc/ascuera/copyright; do
    grep -qxF "$f" "$trabajo/rutas" || fallo "$f is not in the package"
done
grep -e lintian -e install_manifest "$trabajo/rutas" && fallo "Debian's or a source install's files in the package"
grep -q ' /usr/games/ascuera -> \.\./lib/ascuera/ascuera$' "$trabajo/lista" || fallo "no link /usr/games/ascuera -> ../lib/ascuera/ascuera"
echo "$(wc -l <"$trabajo/rutas") entries, of folders only $carpetas"
