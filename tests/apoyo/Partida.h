// A game of Minas on the headless host, started the way the program starts it, on a board that the test
// or benchmark writes itself; with the gestures the tests play on it, called on the window's handlers or
// scheduled as the host's events on its virtual clock.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "game/Minas.h"
#include "platform/forms/Application.h"
#include "platform/forms/HeadlessHost.h"
#include "tests/apoyo/Apoyo.h"
#include "tools/escenario/Sustitutos.h"

namespace apoyo {

struct Partida {
    // 10 rows of 12 characters: . F D O. resultado null: the window closed as soon as it is shown. traza
    // null: every effect kept in registro.
    explicit Partida(std::vector<std::string> filas = {}, platform::HeadlessOptions opciones = Marco(),
                     std::vector<float> azar = {0.5f}, std::optional<Parcela> pista = Parcela{6, 5},
                     MostradorResultado* resultado = nullptr, ObservadorTraza* traza = nullptr);

    // The frame of a window with a border: 800 x 600 outside, 794 x 572 inside.
    static platform::HeadlessOptions Marco();
    // Where the board surface lies in that client area.
    static constexpr int OrigenX = 91, OrigenY = 36;

    // The start-up timer's tick: the new game and the start of play.
    void Empezar() { minas->Timer2_Timer(); }
    // A press and a release at the centre of a plot, on the board's handlers.
    void Clic(int16_t boton, int16_t col, int16_t fila);

    // Through the host's events at virtual time en, in client pixels of the main window (or of ventana).
    void Puntero(std::uint64_t en, platform::HostEvent::Kind k, int16_t boton, float x, float y,
                 platform::WindowId ventana = 0);
    // A press at en and its release 10 ms later at the centre of a plot, the board where it lies in Marco's
    // client area.
    void ClicEn(std::uint64_t en, int16_t boton, int16_t col, int16_t fila);
    // A key pressed at en and released pulsada ms later, on the main window unless ventana is given.
    void Tecla(std::uint64_t en, int16_t tecla, int16_t shift = 0, std::uint64_t pulsada = 0,
               platform::WindowId ventana = 0);
    // Runs the event loop and the timers up to virtual time ms.
    void CorrerHasta(std::uint64_t ms);

    EstadoParcela Estado(Parcela q) const { return minas->Modelo().Estado(q.col, q.fila); }
    // Where a line stands in the record: the end when it is missing.
    std::ptrdiff_t Donde(const std::string& linea) const;
    const platform::Bitmap& Superficie() { return *minas->Superficie().SurfaceBitmap(); }
    const platform::Bitmap& Ventana() { return *minas->ClientBitmap(); }

    platform::HeadlessHost host;
    platform::Application app;
    AzarFijo azar;
    escenario::RepartoFijo reparto;
    escenario::ResultadoCerrado cerrado;
    Registro registro;
    std::unique_ptr<Minas> minas;
};

// The game's own result window, with a script given the window once it exists and told when it closed.
class ResultadoConGuion : public MostradorResultado {
public:
    std::function<void(platform::WindowId)> guion;
    std::function<void()> cerrado;
    void Mostrar(platform::Form& resultado, platform::Form& principal) override;
};

} // namespace apoyo
