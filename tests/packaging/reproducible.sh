#!/bin/bash
# Two builds of the Debian package from copies of this source in different folders, one under umask 002
# and one under 022, and no SOURCE_DATE_EPOCH: the two .deb files are the same bytes, every folder in
# them is 0755 and every file 0644 or 0755, and every time in them is the copies' last commit (each copy
# has one commit of the same date). A third package from the same build with SOURCE_DATE_EPOCH set is
# dated by it. No root needed.
#   reproducible.sh CMAKE CPACK SOURCE_DIR
set -u
cmake=$1
cpack=$2
fuentes=$3
for herramienta in git dpkg-deb ninja tar; do
    command -v "$herramienta" >/dev/null || { echo "SKIP: $herramienta is not installed"; exit 77; }
done
trabajo=$(mktemp -d)
trap 'rm -rf "$trabajo"' EXIT
fallo() { echo "FALLO: $*"; exit 1; }
hilos=$(nproc)
[ "$hilos" -gt 4 ] && hilos=4
fecha=1797000000

# The files git knows, as they are in the working tree, with the modes this umask gives them.
copiar() {
    mkdir -p "$2"
    git -C "$fuentes" ls-files -z --cached --others --exclude-standard |
        (cd "$fuentes" && tar --null -T - -cf - 2>/dev/null) | (cd "$2" && tar --no-same-permissions -xf -) ||
        fallo "copying the source into $2 failed"
    (cd "$2" && git init -q && git add -A &&
        GIT_COMMITTER_DATE="@$fecha +0000" GIT_AUTHOR_DATE="@$fecha +0000" \
            git -c user.name=prueba -c user.email=prueba@localhost commit -qm copia) ||
        fallo "committing the copy in $2 failed"
}

construir() { # umask folder
    (
        umask "$1"
        copiar "$2/fuente" "$2/fuente"
        env -u SOURCE_DATE_EPOCH "$cmake" -S "$2/fuente" -B "$2/construccion" -G Ninja -DCMAKE_BUILD_TYPE=Release \
            -DASCUERA_TESTS=OFF -DASCUERA_BENCH=OFF >"$2/registro" 2>&1 &&
            "$cmake" --build "$2/construccion" -j "$hilos" >>"$2/registro" 2>&1 &&
            cd "$2/construccion" && env -u SOURCE_DATE_EPOCH "$cpack" -G DEB -B "$2/paquete" >>"$2/registro" 2>&1
    ) || { tail -30 "$2/registro"; fallo "the build under umask $1 failed"; }
    ls "$2"/paquete/ascuera_*.deb >/dev/null 2>&1 || fallo "the build under umask $1 made no package"
}

construir 002 "$trabajo/a"
construir 022 "$trabajo/otra/carpeta/b"
a=$(ls "$trabajo"/a/paquete/ascuera_*.deb)
b=$(ls "$trabajo"/otra/carpeta/b/paquete/ascuera_*.deb)
sha256sum "$a" "$b" | sed "s|$trabajo/||"
[ "$(sha256sum <"$a")" = "$(sha256sum <"$b")" ] || {
    dpkg-deb -c "$a" >"$trabajo/lista-a"
    dpkg-deb -c "$b" >"$trabajo/lista-b"
    diff "$trabajo/lista-a" "$trabajo/lista-b"
    fallo "the two packages differ"
}

# Modes and times of the package's members and of every entry of its files.
ar tv "$a" | awk '$1 != "rw-r--r--" {print "member " $0}' >"$trabajo/mal"
dpkg-deb -c "$a" | awk '
    $1 ~ /^d/ && $1 != "drwxr-xr-x" {print "folder " $0}
    $1 ~ /^-/ && $1 != "-rw-r--r--" && $1 != "-rwxr-xr-x" {print "file " $0}
    $2 != "root/root" {print "owner " $0}' >>"$trabajo/mal"
[ -s "$trabajo/mal" ] && { cat "$trabajo/mal"; fallo "modes or owners that no umask-free build gives"; }
fechas() { dpkg-deb --fsys-tarfile "$1" | tar -tv --full-time --utc | awk '{print $4 " " $5}' | sort -u; }
esperada=$(date -u -d "@$fecha" '+%Y-%m-%d %H:%M:%S')
[ "$(fechas "$a")" = "$esperada" ] || fallo "times in the package: $(fechas "$a" | tr '\n' ' '), not the commit's $esperada"
echo "same package from both builds, folders 0755, dated by the last commit ($esperada)"

(cd "$trabajo/a/construccion" && SOURCE_DATE_EPOCH=1800000000 "$cpack" -G DEB -B "$trabajo/c") >"$trabajo/registro" 2>&1 ||
    { cat "$trabajo/registro"; fallo "cpack with SOURCE_DATE_EPOCH failed"; }
c=$(ls "$trabajo"/c/ascuera_*.deb)
esperada=$(date -u -d @1800000000 '+%Y-%m-%d %H:%M:%S')
[ "$(fechas "$c")" = "$esperada" ] || fallo "times with SOURCE_DATE_EPOCH=1800000000: $(fechas "$c" | tr '\n' ' ')"
echo "SOURCE_DATE_EPOCH=1800000000 dates the package $esperada"
