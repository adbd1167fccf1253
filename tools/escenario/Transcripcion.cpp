// The scripted random queue and the transcript lines of the scenario runner.

#include "tools/escenario/Transcripcion.h"

#include "game/Reglas.h"

namespace escenario {

// Numbers leave from the front, in the order the vector gave them. The empty test has to come
// first, because front() on an empty deque is undefined.
float ColaAzar::Siguiente() {
    if (numeros_.empty()) throw AzarAgotado{linea_};
    float r = numeros_.front();
    numeros_.pop_front();
    return r;
}

void Transcriptor::Eco(std::string_view linea) { Linea("> " + std::string(linea)); }

void Transcriptor::Estado(const Reglas& juego) {
    const Tablero& t = juego.Modelo();
    Linea("estado");
    for (int16_t fila = 1; fila <= t.Filas; ++fila) {
        std::string digitos;
        // The state's numeric value is added to '0', so a state of 2 prints as the digit 2. One
        // character per plot holds only while the values stay within 0 to 9.
        for (int16_t col = 1; col <= t.Columnas; ++col) digitos += char('0' + static_cast<int>(t.Estado(col, fila)));
        Linea(digitos);
    }
    Linea("contenido");
    for (int16_t fila = 1; fila <= t.Filas; ++fila) {
        std::string digitos;
        for (int16_t col = 1; col <= t.Columnas; ++col) digitos += char('0' + static_cast<int>(t.Contenido(col, fila)));
        Linea(digitos);
    }
    auto n = [](int v) { return std::to_string(v); };
    // No plot prints as 0 0.
    auto parcela = [&n](const std::optional<Parcela>& p) { return p ? n(p->col) + " " + n(p->fila) : "0 0"; };
    const auto& mecha = juego.UltimaMecha();
    const auto& buho = juego.UltimoBuho();
    const auto& encendida = juego.MechaEncendida();
    const auto& pendiente = juego.BuhoPendiente();
    // Each field is printed even when there is nothing behind it, so the line keeps its shape:
    // without a fuse mecha is 0, without an owl buho is 0 0 and pasos 0, and without a pending owl
    // objetivo is a dash. The dinamita plot comes from the fuse now burning, while mecha counts
    // the steps of the last one, so the two may differ in having a value.
    Linea("segundos " + n(juego.Segundos()) + " mecha " + n(mecha ? mecha->pasos : 0) + " dinamita " +
          parcela(encendida ? std::optional(encendida->parcela) : std::nullopt) + " buho " +
          parcela(buho ? std::optional(buho->parcela) : std::nullopt) + " pasos " + n(buho ? buho->pasos : 0) +
          " objetivo " + (pendiente ? n(pendiente->objetivo) : std::string("-")) + " activo " +
          (juego.Activo() ? "1" : "0"));
}

void Transcriptor::Ficha(int16_t col, int16_t fila, int16_t fichaCol, int16_t fichaFila) {
    Linea("ficha " + std::to_string(col) + " " + std::to_string(fila) + " " + std::to_string(fichaCol) + " " +
          std::to_string(fichaFila));
}

void Transcriptor::Rejilla() { Linea("rejilla"); }

void Transcriptor::Sonido(int16_t n, bool espera) {
    Linea("sonido " + std::to_string(n) + (espera ? " espera" : " sigue"));
}

void Transcriptor::Reloj(std::string_view texto) { Linea("reloj " + std::string(texto)); }
void Transcriptor::Ganada() { Linea("ganada"); }
void Transcriptor::Perdida() { Linea("perdida"); }
void Transcriptor::Resultado(std::string_view texto) { Linea("resultado " + std::string(texto)); }
void Transcriptor::Cerrado() { Linea("cerrado"); }

} // namespace escenario
