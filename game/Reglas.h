// The rules of one game with no window: the running state over the board, and the intents of the player
// and of the clock, each answered by its effects in the order the front end must perform them. A tile
// carries what the plot shows at that moment, so that performing the effects later paints the same.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "game/Azar.h"
#include "game/Fichas.h"
#include "game/Tablero.h"
#include "support/Efecto.h"

namespace efecto {

struct Ficha {
    Parcela parcela;
    ::Ficha ficha;
    friend bool operator==(const Ficha&, const Ficha&) = default;
};
// The whole board from its state at the moment it is performed, with its grid.
struct Tablero {
    friend bool operator==(const Tablero&, const Tablero&) = default;
};
struct Sonido {
    support::Efecto efecto;
    bool esperarFin;
    friend bool operator==(const Sonido&, const Sonido&) = default;
};
struct Reloj {
    int16_t segundos;
    bool reiniciar;
    friend bool operator==(const Reloj&, const Reloj&) = default;
};
struct Ganada {
    friend bool operator==(const Ganada&, const Ganada&) = default;
};
struct Perdida {
    friend bool operator==(const Perdida&, const Perdida&) = default;
};
// The result window with its message; the effects after it wait until it is closed.
struct Resultado {
    std::string texto;
    friend bool operator==(const Resultado&, const Resultado&) = default;
};

} // namespace efecto

using Efecto = std::variant<efecto::Ficha, efecto::Tablero, efecto::Sonido, efecto::Reloj, efecto::Ganada,
                            efecto::Perdida, efecto::Resultado>;
using Efectos = std::vector<Efecto>;

// A lit dynamite: its plot and the ticks its fuse has burnt.
struct Mecha {
    Parcela parcela;
    int16_t pasos = 0;
    friend bool operator==(const Mecha&, const Mecha&) = default;
};

// A found owl while it shows a hidden fire: its plot, the linear index of that fire and the ticks shown.
struct Buho {
    Parcela parcela;
    int16_t objetivo = 0;
    int16_t pasos = 0;
    friend bool operator==(const Buho&, const Buho&) = default;
};

class Reglas {
public:
    static constexpr int16_t PasosMecha = 5; // the tick at which a fuse explodes
    static constexpr int16_t PasosBuho = 3;  // the tick at which an owl settles
    static constexpr int16_t VueltaReloj = 6000;

    Reglas(const Medidas& medidas, FuenteAzar& azar) : modelo_(medidas, azar) {}

    Tablero& Modelo() { return modelo_; }
    const Tablero& Modelo() const { return modelo_; }

    // The start of play on a dealt board: the board and the hint shown; after the opening pause Activar
    // lets the player in and shows the clock.
    Efectos Comenzar(std::optional<Parcela> pista);
    Efectos Activar();
    // No game is played until the next start.
    void Detener() { activo_ = false; }

    // A button down and up over a plot, none off the board. A click is both on the same plot: the
    // primary button opens it, any other marks it. Nothing while no game is played.
    Efectos Apretar(int16_t boton, std::optional<Parcela> parcela);
    Efectos Soltar(int16_t boton, std::optional<Parcela> parcela);

    // The one-second tick of the game clock.
    Efectos Tic();

    // The two actions of the player, on a plot that is covered or marked.
    Efectos PulsarParcela(Parcela p);
    Efectos MarcarParcela(Parcela p);

    // What the last press had done before it failed (the random source running dry as it looks for the
    // owl's fire): the front end performs it before it lets the failure go on.
    const Efectos& Interrumpidos() const { return interrumpidos_; }

    // The tile a plot shows by its state: forest, mark, flames or its count of burning neighbours.
    Ficha FichaDe(Parcela p) const;

    bool Activo() const { return activo_; }
    int16_t Segundos() const { return segundos_; }
    const std::optional<Mecha>& MechaEncendida() const { return mecha_; }
    const std::optional<Buho>& BuhoPendiente() const { return buho_; }
    const std::optional<Parcela>& Pista() const { return pista_; }
    // The fuse and the owl of the game, the burning or pending one, else the last one as it ended.
    const std::optional<Mecha>& UltimaMecha() const { return mecha_ ? mecha_ : mechaAnterior_; }
    const std::optional<Buho>& UltimoBuho() const { return buho_ ? buho_ : buhoAnterior_; }

private:
    void Pulsar(Parcela p, Efectos& e);
    void ResolverDinamita(Efectos& e);
    void ResolverBuho(Efectos& e);
    void Expandir(int16_t col, int16_t fila, Efectos& e);
    void DibujarParcela(Parcela p, Efectos& e) const;
    void PartidaGanada(Efectos& e);
    void PartidaPerdida(Efectos& e);
    std::string TextoResultado(bool ganada) const;
    void ApagarMecha();
    void DespedirBuho();

    Tablero modelo_;
    bool activo_ = false;
    int16_t segundos_ = 0;
    std::optional<Mecha> mecha_;
    std::optional<Mecha> mechaAnterior_;
    std::optional<Buho> buho_;
    std::optional<Buho> buhoAnterior_;
    std::optional<Parcela> pista_;
    std::optional<Parcela> pulsada_; // the plot of the last press on the board
    Efectos interrumpidos_;
};
