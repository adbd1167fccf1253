#!/bin/bash
# The installed game as a player's desktop starts it: `cmake --install` into a temporary prefix (no root,
# nothing outside that prefix), the desktop metadata validated and consistent, then the desktop entry's
# command run from the prefix's PATH, from an unrelated working directory, on a private Xvfb. The window
# must appear, the display font must be copied from the installed folder into the temporary
# XDG_DATA_HOME, and the exit button must end the program with status 0.
#   xvfb-run-test instalado.sh CMAKE BUILD_DIR SOURCE_DIR
set -u
cmake=$1
construccion=$2
fuentes=$3
id=es.ascuera.Ascuera

. "$(dirname "$0")/../arnes.sh"
necesita xdotool xprop desktop-file-validate appstreamcli file cmp

# --- Installation -------------------------------------------------------------------------------------
prefijo=$trabajo/prefijo
env -u DESTDIR "$cmake" --install "$construccion" --prefix "$prefijo" >"$trabajo/instalacion" 2>&1 ||
    { cat "$trabajo/instalacion"; fallo "cmake --install failed"; }
# Every file the install wrote is inside the prefix (CMake's manifest lists them all, links included), and
# the install's own list in the prefix names the same files and itself.
lista=$prefijo/lib/ascuera/install_manifest.txt
fuera=$(grep -v -- "^$prefijo/" "$construccion/install_manifest.txt")
[ -z "$fuera" ] || fallo "installed outside the prefix: $fuera"
[ -f "$lista" ] || fallo "no lib/ascuera/install_manifest.txt in the prefix"
diff <(sort "$construccion/install_manifest.txt" <(echo "$lista") | uniq) <(sort "$lista") ||
    fallo "lib/ascuera/install_manifest.txt is not the list of what was installed"
echo "installed $(wc -l <"$lista") files into the temporary prefix"
# The manual page names the folders of this prefix.
gzip -dc "$prefijo/share/man/man6/ascuera.6.gz" >"$trabajo/ascuera.6"
grep -qxF ".I $prefijo/lib/ascuera/" "$trabajo/ascuera.6" || fallo "the manual page does not name $prefijo/lib/ascuera/"
grep -qxF ".IR $prefijo/games/ascuera ," "$trabajo/ascuera.6" || fallo "the manual page does not name $prefijo/games/ascuera"
grep -q '@' "$trabajo/ascuera.6" && fallo "the manual page keeps a placeholder: $(grep '@' "$trabajo/ascuera.6")"

ejecutable=$prefijo/lib/ascuera/ascuera
for f in lib/ascuera/ascuera lib/ascuera/OZHANDIN.TTF lib/ascuera/OZHANDIN-LICENCIA.txt \
    share/applications/$id.desktop share/metainfo/$id.metainfo.xml share/man/man6/ascuera.6.gz \
    share/icons/hicolor/scalable/apps/$id.svg share/doc/ascuera/copyright; do
    [ -f "$prefijo/$f" ] || fallo "$f is not installed"
done
[ -x "$ejecutable" ] || fallo "lib/ascuera/ascuera is not executable"
for lado in 48 64 128 256; do
    icono=$prefijo/share/icons/hicolor/${lado}x$lado/apps/$id.png
    file -b "$icono" | grep -q "^PNG image data, $lado x $lado," || fallo "icon $icono: $(file -b "$icono")"
done
# The launcher is a relative link, so that the installed tree works wherever the prefix is.
lanzador=$prefijo/games/ascuera
[ -L "$lanzador" ] || fallo "games/ascuera is not a symbolic link"
case $(readlink "$lanzador") in /*) fallo "games/ascuera points to an absolute path: $(readlink "$lanzador")" ;; esac
[ "$(realpath "$lanzador")" = "$(realpath "$ejecutable")" ] || fallo "games/ascuera leads to $(realpath "$lanzador")"

# --- Desktop metadata -----------------------------------------------------------------------------------
escritorio=$prefijo/share/applications/$id.desktop
metainfo=$prefijo/share/metainfo/$id.metainfo.xml
desktop-file-validate "$escritorio" || fallo "desktop-file-validate rejects $id.desktop"
# With no web address in the file (the project names none by default) neither validator goes on the
# network, and the checks here stay on the machine whatever the file says.
appstreamcli validate --no-net --strict "$metainfo" || fallo "appstreamcli rejects $id.metainfo.xml"
if command -v appstream-util >/dev/null; then
    # Its one demand that only a homepage answers; a file that names one must pass outright.
    # Its report in the C locale's words, each line opened by a bullet that an ASCII locale writes as "?".
    if ! LC_ALL=C.UTF-8 appstream-util validate --nonet "$metainfo" >"$trabajo/appstream-util" 2>&1; then
        if grep -q '<url type="homepage">' "$metainfo" || [ "$(grep -c '^•' "$trabajo/appstream-util")" -ne 1 ] ||
            ! grep -q 'tag-missing *: <url> is not present' "$trabajo/appstream-util"; then
            cat "$trabajo/appstream-util"
            fallo "appstream-util rejects $id.metainfo.xml"
        fi
    fi
    "$cmake" -DENTRADA="$metainfo" -DSALIDA="$trabajo/$id.metainfo.xml" -DPAGINA=https://ascuera.example/ \
        -P "$fuentes/packaging/metainfo.cmake" || fallo "metainfo.cmake could not add a homepage"
    appstream-util validate --nonet "$trabajo/$id.metainfo.xml" || fallo "appstream-util rejects the file with a homepage"
    appstreamcli validate --no-net --strict "$trabajo/$id.metainfo.xml" || fallo "appstreamcli rejects the file with a homepage"
fi
clave() { sed -n "s/^$1=//p" "$escritorio"; }
[ "$(clave Icon)" = "$id" ] || fallo "Icon=$(clave Icon), not $id"
grep -q "<id>$id</id>" "$metainfo" || fallo "the metainfo's id is not $id"
grep -q "<launchable type=\"desktop-id\">$id.desktop</launchable>" "$metainfo" || fallo "the metainfo launches no $id.desktop"
grep -q "<binary>ascuera</binary>" "$metainfo" || fallo "the metainfo provides no binary ascuera"
grep -q ";LogicGame;" <<<";$(clave Categories)" || fallo "Categories=$(clave Categories)"
# A menu in any language shows the untranslated (English) line, a Spanish one its Spanish line.
for k in GenericName Comment Keywords; do
    [ -n "$(clave "$k")" ] && [ -n "$(clave "$k\[es\]")" ] || fallo "$id.desktop lacks ${k} or ${k}[es]"
    [ "$(clave "$k")" != "$(clave "$k\[es\]")" ] || fallo "$id.desktop: ${k} is the same as ${k}[es]"
done
for etiqueta in summary p; do
    [ "$(grep -c "<$etiqueta>" "$metainfo")" -eq "$(grep -c "<$etiqueta xml:lang=\"es\">" "$metainfo")" ] ||
        fallo "the metainfo's <$etiqueta> and <$etiqueta xml:lang=\"es\"> do not pair"
done
grep -q '<release version="[^"]*" date="[^"]*">' "$metainfo" || fallo "the metainfo's release has no notes"
orden=$(clave Exec | sed 's/ *%[a-zA-Z]//g')
[ -n "$orden" ] || fallo "no Exec= in $id.desktop"
[ -x "$prefijo/games/${orden%% *}" ] || fallo "Exec=$orden is not in the prefix's games folder"

# --- The installed program on a private X server ------------------------------------------------------
# A marker after the font's last table changes nothing for the font machinery but tells the installed
# copy from the build folder's one: the user's copy must be the installed file, byte for byte.
printf 'instalado' >>"$prefijo/lib/ascuera/OZHANDIN.TTF"
cmp -s "$prefijo/lib/ascuera/OZHANDIN.TTF" "$construccion/OZHANDIN.TTF" && fallo "the marker did not change the font"

# The X server is scripts/xvfb-run-test's, private to this run.
[ -n "${DISPLAY:-}" ] || fallo "no DISPLAY: run through scripts/xvfb-run-test"

mkdir -p "$trabajo/otro" "$trabajo/casa" "$trabajo/datos" "$trabajo/cache" "$trabajo/config" "$trabajo/ejecucion"
chmod 700 "$trabajo/ejecucion"
# Only what a desktop session would give the command: no video driver chosen, no library paths; the
# prefix's games folder on the PATH as /usr/games is on a player's. A sanitizer build keeps its leak
# checker's settings.
(cd "$trabajo/otro" && exec env -i DISPLAY="$DISPLAY" HOME="$trabajo/casa" XDG_DATA_HOME="$trabajo/datos" \
    XDG_CACHE_HOME="$trabajo/cache" XDG_CONFIG_HOME="$trabajo/config" XDG_RUNTIME_DIR="$trabajo/ejecucion" \
    PATH="$prefijo/games:/usr/bin:/bin" SDL_AUDIODRIVER=dummy ${LSAN_OPTIONS:+LSAN_OPTIONS="$LSAN_OPTIONS"} \
    sh -c "exec $orden") >"$trabajo/salida" 2>&1 &
apid=$!

ventana=$(timeout 20 xdotool search --sync --name '^Ascuera$' | head -1)
[ -n "$ventana" ] || fallo "the window did not appear"
[ "$(realpath "/proc/$apid/exe")" = "$(realpath "$ejecutable")" ] || fallo "the program running is $(realpath "/proc/$apid/exe")"
clase=$(xprop -id "$ventana" WM_CLASS | sed 's/.*= //; s/"//g; s/, /,/')
[ "${clase#*,}" = "$(clave StartupWMClass)" ] || fallo "window class $clase, the desktop entry says $(clave StartupWMClass)"
echo "window $ventana of the installed program, class $clase"

fuente=$trabajo/datos/fonts/OZHANDIN.TTF
for _ in $(seq 100); do cmp -s "$fuente" "$prefijo/lib/ascuera/OZHANDIN.TTF" && break; sleep 0.05; done
[ -f "$fuente" ] || fallo "no OZHANDIN.TTF in XDG_DATA_HOME/fonts: $(ls -A "$trabajo/datos/fonts" 2>&1)"
cmp -s "$fuente" "$prefijo/lib/ascuera/OZHANDIN.TTF" || fallo "XDG_DATA_HOME/fonts/OZHANDIN.TTF is not the installed font"
echo "the font was copied from the installed folder"

# The exit button covers (0, 5) to (113, 88) of the client area. Its press is handled at once, or as
# soon as the start of play's pause is over.
xdotool mousemove --window "$ventana" 50 50 click 1
for _ in $(seq 200); do vivo || break; sleep 0.05; done
vivo && fallo "the program still runs 10 s after the exit button"
wait "$apid"
estado=$?
apid=""
[ "$estado" -eq 0 ] || fallo "exit status $estado"
echo "the exit button ended it with status 0"
[ -z "$(ls -A "$trabajo/otro")" ] || fallo "the program wrote into its working directory: $(ls -A "$trabajo/otro")"
