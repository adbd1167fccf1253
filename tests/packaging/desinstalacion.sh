#!/bin/bash
# Removing a source install with the README's commands takes what that install put under its prefix and
# nothing else, in whichever order it and the Debian package were made from one build folder, even with
# the package built in the build folder itself (CPack then rewrites the folder's install_manifest.txt with
# the package's /usr paths). A temporary folder stands for the machine's root: the source install goes
# into its usr/local, the package's files are unpacked into its usr as dpkg would put them. No root, and
# nothing outside the temporary folder. Last, an install after one by another user (sudo, say), whose
# install_manifest.txt in the build folder this user cannot write.
#   desinstalacion.sh CMAKE CPACK BUILD_DIR
set -u
cmake=$1
cpack=$2
construccion=$3
command -v dpkg-deb >/dev/null || { echo "SKIP: dpkg-deb is not installed"; exit 77; }
trabajo=$(mktemp -d)
trap 'rm -rf "$trabajo"' EXIT
fallo() { echo "FALLO: $*"; exit 1; }

raiz=$trabajo/raiz
local=$raiz/usr/local
lista=$local/lib/ascuera/install_manifest.txt

como=()
instalar() {
    env -u DESTDIR "${como[@]}" "$cmake" --install "$construccion" --prefix "$local" >"$trabajo/instalacion" 2>&1 ||
        { cat "$trabajo/instalacion"; fallo "cmake --install failed"; }
    [ -f "$lista" ] || fallo "the install wrote no lib/ascuera/install_manifest.txt"
    # The list names every file and link under the prefix (empty before), and nothing else.
    (cd / && find "$local" \( -type f -o -type l \) | sort) >"$trabajo/bajo-prefijo"
    sort "$lista" >"$trabajo/lista"
    diff "$trabajo/bajo-prefijo" "$trabajo/lista" >"$trabajo/diferencia" ||
        { cat "$trabajo/diferencia"; fallo "the list is not what the install put under its prefix"; }
}

empaquetar() {
    rm -rf "$trabajo/paquete"
    (cd "$construccion" && "$cpack" -G DEB -B "$trabajo/paquete") >"$trabajo/cpack" 2>&1 ||
        { cat "$trabajo/cpack"; fallo "cpack failed"; }
    grep -qx /usr/lib/ascuera/ascuera "$construccion/install_manifest.txt" ||
        fallo "cpack did not rewrite the build folder's manifest: this sequence shows nothing"
    paquete=$(ls "$trabajo"/paquete/ascuera_*.deb 2>/dev/null | head -1)
    [ -n "$paquete" ] || fallo "cpack made no package"
    dpkg-deb -x "$paquete" "$raiz"
    dpkg-deb --fsys-tarfile "$paquete" | tar -t | grep -v '/$' | sed 's|^\./||' | sort >"$trabajo/del-paquete"
    [ -s "$trabajo/del-paquete" ] || fallo "the package holds no files"
}

# The package's files as they are now, content and kind.
huella() {
    (cd "$raiz" && while read -r f; do
        if [ -L "$f" ]; then echo "$f -> $(readlink "$f")"; else echo "$f $(md5sum <"$f")"; fi
    done <"$trabajo/del-paquete")
}

# The README's commands, for this prefix.
desinstalar() {
    xargs -d '\n' rm -f -- <"$lista" || fallo "removing the listed files failed"
    rmdir "$local/lib/ascuera" "$local/share/doc/ascuera" || fallo "the game's own folders are not empty"
}

comprobar() {
    resto=$(cd / && find "$local" \( -type f -o -type l \))
    [ -z "$resto" ] || fallo "$1: left under the prefix: $resto"
    huella >"$trabajo/huella-despues"
    diff "$trabajo/huella-antes" "$trabajo/huella-despues" >"$trabajo/diferencia" ||
        { cat "$trabajo/diferencia"; fallo "$1: the package's files changed"; }
    echo "$1: the source install removed, the package's $(wc -l <"$trabajo/del-paquete") files untouched"
}

instalar
empaquetar
huella >"$trabajo/huella-antes"
desinstalar
comprobar "install, package, uninstall"

rm -rf "$raiz"
empaquetar
huella >"$trabajo/huella-antes"
instalar
desinstalar
comprobar "package, install, uninstall"

# Root makes the manifest another user's and installs in a user namespace, where it has no power over
# files, its own or others'; a user without root cannot make a file another user's.
rm -rf "$raiz"
instalar
manifiesto=$construccion/install_manifest.txt
if [ "$(id -u)" -eq 0 ]; then
    chown 65534:65534 "$manifiesto"
    como=(unshare --user)
fi
if [ ${#como[@]} -eq 0 ] || "${como[@]}" sh -c ': >"$1"' - "$manifiesto" 2>/dev/null; then
    echo "install after another user's: not shown, no way here to be a user who cannot write $manifiesto"
else
    instalar
    grep -qx "$local/lib/ascuera/ascuera" "$manifiesto" || fallo "the build folder's manifest is not this install's"
    desinstalar
    resto=$(cd / && find "$local" \( -type f -o -type l \))
    [ -z "$resto" ] || fallo "install after another user's: left under the prefix: $resto"
    echo "install after another user's: installed, listed and removed"
fi
