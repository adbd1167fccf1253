# Talks to the compositor's test seat (scripts/weston-run-test --asiento) through its two pipes: sourced by
# the Wayland tests after tests/arnes.sh.
exec 7<>"$ASCUERA_RESPUESTAS"
# One order to the test seat; its answer lines, without the closing "ok" or "fin". Fails after 5 s without one.
orden() {
    echo "$*" >"$ASCUERA_ORDENES"
    local linea
    while IFS= read -r -t 5 linea <&7; do
        [ "$linea" = ok ] || [ "$linea" = fin ] && return 0
        echo "$linea"
    done
    return 1
}
