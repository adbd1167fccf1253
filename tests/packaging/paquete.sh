#!/bin/bash
# The Debian package that CPack makes from the build folder, built into a temporary folder (no root):
# everything under /usr, the launcher in /usr/games, dependencies computed from the linked libraries,
# the C++ runtime a shared library, the executable hardened as hardening-check reads it, and no error,
# hardening or permission tag from lintian.
#   paquete.sh CPACK BUILD_DIR
set -u
cpack=$1
construccion=$2
for herramienta in dpkg-deb dpkg-shlibdeps lintian; do
    command -v "$herramienta" >/dev/null || { echo "SKIP: $herramienta is not installed"; exit 77; }
done
trabajo=$(mktemp -d)
trap 'rm -rf "$trabajo"' EXIT
# lintian leaves caches of its own in the temporary folder: they go with the work folder.
mkdir "$trabajo/tmp"
export TMPDIR="$trabajo/tmp"
fallo() { echo "FALLO: $*"; exit 1; }

(cd "$trabajo" && "$cpack" -G DEB --config "$construccion/CPackConfig.cmake" -B "$trabajo") >"$trabajo/cpack" 2>&1 ||
    { cat "$trabajo/cpack"; fallo "cpack failed"; }
paquete=$(ls "$trabajo"/ascuera_*.deb 2>/dev/null | head -1)
[ -n "$paquete" ] || { cat "$trabajo/cpack"; fallo "cpack made no ascuera_*.deb"; }
echo "$(basename "$paquete"): $(stat -c %s "$paquete") bytes"

dpkg-deb -c "$paquete" >"$trabajo/lista"
awk '{print $6}' "$trabajo/lista" >"$trabajo/contenido"
fuera=$(grep -v -e '^\./$' -e '^\./usr/' "$trabajo/contenido")
[ -z "$fuera" ] || fallo "files outside /usr: $fuera"
grep -q ' \./usr/games/ascuera -> \.\./lib/ascuera/ascuera$' "$trabajo/lista" ||
    fallo "no link /usr/games/ascuera -> ../lib/ascuera/ascuera"
for f in ./usr/lib/ascuera/ascuera ./usr/lib/ascuera/OZHANDIN.TTF ./usr/share/applications/es.ascuera.Ascuera.desktop \
    ./usr/share/metainfo/es.ascuera.Ascuera.metainfo.xml ./usr/share/man/man6/ascuera.6.gz \
    ./usr/share/doc/ascuera/copyright ./usr/share/doc/ascuera/changelog.gz; do
    grep -qx -- "$f" "$trabajo/contenido" || fallo "$f is not in the package"
done

depende=$(dpkg-deb -f "$paquete" Depends)
echo "Depends: $depende"
for biblioteca in libsdl2-2.0-0 libsdl2-ttf-2.0-0 libpng16-16 libfontconfig1 libwayland-client0 libxkbcommon0 libstdc++6 libc6; do
    grep -q "\b$biblioteca (>= " <<<"$depende" || fallo "Depends has no versioned $biblioteca"
done
version=$(dpkg-deb -f "$paquete" Version)
dpkg-deb --fsys-tarfile "$paquete" | tar -xO ./usr/share/metainfo/es.ascuera.Ascuera.metainfo.xml |
    grep -q "<release version=\"$version\"" || fallo "the metainfo has no release $version"
dpkg-deb --fsys-tarfile "$paquete" | tar -xO ./usr/share/man/man6/ascuera.6.gz | gzip -dc >"$trabajo/ascuera.6"
grep -q "^\.TH ASCUERA 6 .*\"Ascuera $version\"" "$trabajo/ascuera.6" || fallo "the manual page is not of version $version"
grep -qxF ".I /usr/lib/ascuera/" "$trabajo/ascuera.6" || fallo "the manual page does not name /usr/lib/ascuera/"
# The list of installed files is for removing a source install; dpkg keeps its own.
grep -q 'install_manifest' "$trabajo/contenido" && fallo "the package holds $(grep install_manifest "$trabajo/contenido")"
[ "$(dpkg-deb -f "$paquete" Section)" = games ] || fallo "Section is $(dpkg-deb -f "$paquete" Section)"

if command -v hardening-check >/dev/null; then
    dpkg-deb --fsys-tarfile "$paquete" | tar -xO ./usr/lib/ascuera/ascuera >"$trabajo/ascuera"
    hardening-check "$trabajo/ascuera" | tail -n +2 >"$trabajo/endurecido"
    sed 's/^/  /' "$trabajo/endurecido"
    # Stack clash: "unknown" when no function has a frame large enough to be probed. Control flow: the
    # linker keeps the mark only if every object has it, and the C library's start-up objects of some
    # releases lack it; then the program's own objects must have it.
    mal=$(grep -v -e ': yes' -e '^ *Stack clash protection: unknown' -e '^ *Control flow integrity:' "$trabajo/endurecido")
    [ -z "$mal" ] || fallo "not hardened: $mal"
    if ! grep -q '^ *Control flow integrity: yes' "$trabajo/endurecido"; then
        inicio=$(cc -print-file-name=Scrt1.o 2>/dev/null)
        propio=$(find "$construccion/game" -name 'main.cpp.o' | head -1)
        readelf -n "$propio" 2>/dev/null | grep -q 'x86 feature: IBT, SHSTK' || fallo "the game's objects lack control-flow protection"
        [ -f "$inicio" ] && readelf -n "$inicio" | grep -q 'x86 feature: IBT, SHSTK' &&
            fallo "control-flow protection lost, though the C library's start-up objects have it"
        echo "  (control-flow protection: the game's objects have it, the C library's start-up objects do not)"
    fi
fi

lintian --pedantic --display-info "$paquete" >"$trabajo/lintian" 2>&1
estado=$?
grep -v '^running with root privileges' "$trabajo/lintian"
grep -q '^E: ' "$trabajo/lintian" && fallo "lintian reports errors"
# 0: nothing, 1: tags below the fail level; anything else is lintian failing to run.
[ "$estado" -le 1 ] || fallo "lintian ended with status $estado"
etiquetas=$(grep -E '^[EWIPX]: ascuera: (hardening-|[a-z-]*-perm\b|[a-z-]*-permissions?\b)' "$trabajo/lintian")
[ -z "$etiquetas" ] || fallo "lintian's hardening or permission tags: $etiquetas"
echo "lintian: no errors, no hardening or permission tag"
