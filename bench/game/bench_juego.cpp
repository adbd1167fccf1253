// The game's costly moments on the headless host: a full repaint of the board, the widest flood, one
// tick of the game timer, alone and presented; and, for scale, the bare copy of the bytes a repaint moves.
#include <benchmark/benchmark.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "tests/apoyo/Partida.h"

namespace {

// A board that hides a single fire, in the corner opposite plot (1, 1).
std::vector<std::string> FuegoEnLaEsquina() {
    std::vector<std::string> filas(10, std::string(12, '.'));
    filas.back().back() = 'F';
    return filas;
}

// One started game on it. Its effects are heard by no one, so that the runs keep no record that grows
// with them.
struct Juego {
    Juego() { p.Empezar(); }
    ObservadorTraza nadie;
    apoyo::Partida p{FuegoEnLaEsquina(), platform::HeadlessOptions{}, {0.5f}, Parcela{1, 1}, nullptr, &nadie};
    Minas* minas = p.minas.get();
    platform::Application& app = p.app;
};

void DibujarTablero(benchmark::State& state) {
    Juego j;
    for (auto _ : state) {
        j.minas->Superficie().Refresh(); // the paint request repaints the whole board
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * 120);
}
BENCHMARK(DibujarTablero);

// The bytes of 120 tiles of 50 x 50 copied row by row from a sheet to a surface, nothing else.
void CopiaDeReferencia(benchmark::State& state) {
    std::vector<uint32_t> hoja(500 * 100, 0x123456), tabla(614 * 512);
    for (auto _ : state) {
        for (int f = 0; f < 10; ++f)
            for (int c = 0; c < 12; ++c)
                for (int y = 0; y < 50; ++y)
                    std::memcpy(&tabla[(f * 51 + 1 + y) * 614 + c * 51 + 1], &hoja[(50 + y) * 500], 50 * 4);
        benchmark::DoNotOptimize(tabla.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * 120);
}
BENCHMARK(CopiaDeReferencia);

void ExpandirDesdeUnaEsquina(benchmark::State& state) {
    Juego j;
    Tablero& t = j.minas->Modelo();
    for (auto _ : state) {
        state.PauseTiming();
        for (int16_t f = 1; f <= 10; ++f)
            for (int16_t c = 1; c <= 12; ++c) t.Estado(c, f) = EstadoParcela::Cubierta;
        state.ResumeTiming();
        const PuntoSuperficie centro = Tablero::CentroDe({1, 1});
        const auto x = static_cast<float>(centro.x), y = static_cast<float>(centro.y);
        j.minas->picTabla_MouseDown(1, 0, x, y);
        j.minas->picTabla_MouseUp(1, 0, x, y); // opens 119 plots, drawing each
    }
}
BENCHMARK(ExpandirDesdeUnaEsquina);

void UnTicDelReloj(benchmark::State& state) {
    Juego j;
    for (auto _ : state) j.minas->Timer1_Timer();
}
BENCHMARK(UnTicDelReloj);

// One tick as the loop runs it: the game timer's handler, then the composition and presentation of what it
// changed (on the headless host, which keeps its own copy of the window's pixels as a screen would).
void UnTicPresentado(benchmark::State& state) {
    Juego j;
    j.app.PresentDirty();
    for (auto _ : state) {
        j.minas->Timer1_Timer();
        j.app.PresentDirty();
    }
}
BENCHMARK(UnTicPresentado);

} // namespace

BENCHMARK_MAIN();
