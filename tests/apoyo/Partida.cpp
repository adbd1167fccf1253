/*
 * Builds a whole game on a headless host and plays on it by two routes. Clic calls the board's
 * handlers at once, in surface pixels; Puntero, ClicEn and Tecla only schedule host events, which
 * wait until CorrerHasta runs the loop to their time. The game's effects go to registro, where
 * Donde looks lines up, unless the caller passes an observer of its own.
 */
#include "tests/apoyo/Partida.h"

#include <algorithm>
#include <utility>

namespace apoyo {

namespace {

// The font folder is private before the host that looks fonts up exists.
platform::HeadlessOptions ConCarpetaPrivada(platform::HeadlessOptions o) {
    CarpetaDeFuentesPrivada();
    return o;
}

} // namespace

Partida::Partida(std::vector<std::string> filas, platform::HeadlessOptions opciones, std::vector<float> azar,
                 std::optional<Parcela> pista, MostradorResultado* resultado, ObservadorTraza* traza)
    : host(ConCarpetaPrivada(opciones)), app(host), azar(std::move(azar)), reparto(ContenidoDe(filas), pista) {
    // Minas gets pointers to members of this object, so minas is declared last and destroyed
    // before them. The parameter azar hides the member and has been moved from, hence this->azar.
    minas = std::make_unique<Minas>(ColaboradoresMinas{.azar = &this->azar,
                                                       .reparto = &reparto,
                                                       .resultado = resultado ? resultado : &cerrado,
                                                       .traza = traza ? traza : &registro});
    minas->Show();
}

platform::HeadlessOptions Partida::Marco() {
    platform::HeadlessOptions o;
    // 800 - 6 = 794 and 600 - 28 = 572 give the client area that OrigenX and OrigenY are measured
    // in.
    o.frameWidth = 6;
    o.frameHeight = 28;
    return o;
}

void Partida::Clic(int16_t boton, int16_t col, int16_t fila) {
    const PuntoSuperficie centro = Tablero::CentroDe({col, fila});
    const auto x = static_cast<float>(centro.x), y = static_cast<float>(centro.y);
    minas->picTabla_MouseDown(boton, 0, x, y);
    minas->picTabla_MouseUp(boton, 0, x, y);
}

void Partida::Puntero(std::uint64_t en, platform::HostEvent::Kind k, int16_t boton, float x, float y,
                      platform::WindowId ventana) {
    host.ScheduleEvent(en, {k, ventana ? ventana : minas->Window(), boton, 0, x, y});
}

void Partida::ClicEn(std::uint64_t en, int16_t boton, int16_t col, int16_t fila) {
    const PuntoSuperficie c = Tablero::CentroDe({col, fila});
    // Host events carry client pixels, so the surface's origin is added here; Clic passes surface
    // pixels and adds nothing.
    const auto x = static_cast<float>(c.x + OrigenX), y = static_cast<float>(c.y + OrigenY);
    Puntero(en, platform::HostEvent::Kind::MouseDown, boton, x, y);
    Puntero(en + 10, platform::HostEvent::Kind::MouseUp, boton, x, y);
}

void Partida::Tecla(std::uint64_t en, int16_t tecla, int16_t shift, std::uint64_t pulsada, platform::WindowId ventana) {
    host.ScheduleKey(en, ventana ? ventana : minas->Window(), tecla, shift, pulsada);
}

void Partida::CorrerHasta(std::uint64_t ms) {
    app.RunUntil(ms, [] { return false; });
}

std::ptrdiff_t Partida::Donde(const std::string& linea) const {
    const auto& l = registro.lineas;
    // The first match counts. A missing line gives lineas.size(), so Donde(a) < Donde(b) also
    // holds when only b is missing.
    return std::find(l.begin(), l.end(), linea) - l.begin();
}

void ResultadoConGuion::Mostrar(platform::Form& resultado, platform::Form& principal) {
    // The script runs before the window is shown, so what it does must be scheduled ahead. Both
    // functions must be set: calling an empty std::function throws.
    guion(resultado.Window());
    MostradorResultado::Mostrar(resultado, principal);
    cerrado();
}

} // namespace apoyo
