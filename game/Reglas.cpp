// The rules of play: the start, the pointer on the board, opening and marking plots, the flood, the
// dynamite and the owl, the clock's tick and the end.
#include "game/Reglas.h"

using support::Efecto;

// Clears what the last game left running, but does not touch activo_: the player is let in by
// Activar. The hint's tile comes after the whole board, which would otherwise paint over it.
Efectos Reglas::Comenzar(std::optional<Parcela> pista) {
    ApagarMecha();
    DespedirBuho();
    pulsada_.reset();
    segundos_ = 0;
    pista_ = pista;
    Efectos e{efecto::Tablero{}};
    if (pista_) e.push_back(efecto::Ficha{*pista_, fichas::BosqueClaro});
    return e;
}

Efectos Reglas::Activar() {
    activo_ = true;
    return {efecto::Reloj{segundos_, true}};
}

Efectos Reglas::Apretar(int16_t boton, std::optional<Parcela> parcela) {
    if (!activo_) return {};
    // Stored before the empty test, so that a press off the board also forgets the plot of an
    // earlier press.
    pulsada_ = parcela;
    if (!parcela) return {};
    const Parcela p = *parcela;
    // A plot with a lit fuse is not yet open, so without this test the pressed look would paint
    // over its countdown.
    const bool encendida = mecha_ && mecha_->parcela == p;
    if (boton == 1 && modelo_.Estado(p.col, p.fila) != EstadoParcela::Descubierta && !encendida) {
        return {efecto::Ficha{p, fichas::BosqueClaro}}; // the pressed look
    }
    return {};
}

Efectos Reglas::Soltar(int16_t boton, std::optional<Parcela> parcela) {
    if (!activo_) return {};
    Efectos e;
    // The first half is needed because two empty optionals compare equal: a press and release both
    // off the board would otherwise pass and dereference nothing.
    if (parcela && parcela == pulsada_) {
        if (modelo_.Estado(parcela->col, parcela->fila) == EstadoParcela::Descubierta) return e;
        return boton == 1 ? PulsarParcela(*parcela) : MarcarParcela(*parcela);
    }
    // Released elsewhere: the pressed plot loses its pressed look.
    if (pulsada_) DibujarParcela(*pulsada_, e);
    return e;
}

Efectos Reglas::Tic() {
    Efectos e;
    // The clock wraps within its range: after 5999 comes 0.
    segundos_ = static_cast<int16_t>((segundos_ + 1) % VueltaReloj);

    if (mecha_) {
        ++mecha_->pasos;
        // With PasosMecha at 5, ticks 1 to 4 show the count and the fifth loses the game.
        if (mecha_->pasos < PasosMecha) {
            e.push_back(efecto::Ficha{mecha_->parcela, fichas::Cuenta(mecha_->pasos)});
            e.push_back(efecto::Sonido{Efecto::Tictac, false});
        } else {
            PartidaPerdida(e);
            e.push_back(efecto::Sonido{Efecto::Explosion, true});
            e.push_back(efecto::Sonido{Efecto::Derrota, false});
        }
    }

    if (buho_) {
        ++buho_->pasos;
        if (buho_->pasos == PasosBuho) {
            ResolverBuho(e);
            // The owl's plot may have been the last one covered: the game is won at this tick.
            if (modelo_.TodoResuelto()) PartidaGanada(e);
        } else {
            // With PasosBuho at 3, the fire's plot looks burnt at tick 1 and like forest at tick
            // 2; at tick 3 the owl settles instead.
            const bool arde = buho_->pasos % 2 != 0;
            e.push_back(
                efecto::Ficha{modelo_.ParcelaDe(buho_->objetivo), arde ? fichas::BosqueQuemado : fichas::Bosque});
        }
    }

    // The hint lasts until the first tick. It is redrawn from the plot's present state, so a plot
    // opened or marked meanwhile keeps its right look.
    if (pista_) {
        DibujarParcela(*pista_, e);
        pista_.reset();
    }

    e.push_back(efecto::Reloj{segundos_, false});
    return e;
}

// Pulsar fills e by reference, so what it had pushed survives an exception. The model has already
// changed by then, and those effects are kept in interrumpidos_ so that the screen can follow it.
Efectos Reglas::PulsarParcela(Parcela p) {
    Efectos e;
    interrumpidos_.clear();
    try {
        Pulsar(p, e);
    } catch (...) {
        interrumpidos_ = std::move(e);
        throw;
    }
    return e;
}

void Reglas::Pulsar(Parcela p, Efectos& e) {
    Tablero& t = modelo_;
    // A press on another plot settles the dynamite before p is looked at. The flood this may start
    // can open p itself and take away its object, so the contents of p are read only afterwards.
    if (mecha_ && mecha_->parcela != p) ResolverDinamita(e);
    if (buho_) ResolverBuho(e);

    if (t.EsIncendio(p.col, p.fila)) {
        e.push_back(efecto::Sonido{Efecto::Llamas, true});
        PartidaPerdida(e);
        return;
    }
    if (t.Contenido(p.col, p.fila) == Objeto::Dinamita) {
        // The plot keeps its state; the countdown starts at the next tick.
        mecha_ = Mecha{p, 0};
        t.QuitarObjeto(p.col, p.fila);
        e.push_back(efecto::Ficha{p, fichas::Dinamita});
        return;
    }
    if (t.Contenido(p.col, p.fila) == Objeto::Buho) {
        t.QuitarObjeto(p.col, p.fila);
        // With every fire marked or open the owl has nothing to show: the plot opens as an empty one.
        if (t.QuedaIncendioOculto()) {
            buho_ = Buho{p, t.ElegirIncendioOculto(), 0};
            e.push_back(efecto::Ficha{p, fichas::Buho});
            e.push_back(efecto::Sonido{Efecto::Buho, false});
            return;
        }
    }

    // A plot with burning neighbours opens alone; one with none starts the flood, which also
    // uncovers p. If settling the dynamite or owl already opened p, Expandir returns at once and p
    // is just drawn again.
    const int16_t vecinos = t.IncendiosVecinos(p.col, p.fila);
    if (vecinos > 0) {
        t.Descubrir(p.col, p.fila);
    } else {
        Expandir(p.col, p.fila, e);
    }
    DibujarParcela(p, e);
    if (t.Contenido(p.col, p.fila) == Objeto::Nada && !mecha_) {
        e.push_back(efecto::Sonido{vecinos != 0 ? Efecto::Cerca : Efecto::Claro, false});
    }
    if (t.TodoResuelto()) PartidaGanada(e);
}

Efectos Reglas::MarcarParcela(Parcela p) {
    Efectos e{efecto::Sonido{Efecto::Tictac, false}};
    Tablero& t = modelo_;
    // A reference into the board, so the assignment below changes the model before the tile is
    // drawn. The plot must not be open, or it would turn into a marked one; Soltar filters those
    // out.
    EstadoParcela& estado = t.Estado(p.col, p.fila);
    estado = estado == EstadoParcela::Marcada ? EstadoParcela::Cubierta : EstadoParcela::Marcada;
    DibujarParcela(p, e);
    if (t.Contenido(p.col, p.fila) == Objeto::Nada && !mecha_) e.push_back(efecto::Sonido{Efecto::Claro, false});
    // Marking can win as well as opening: the last fire may be marked when all the other plots are
    // settled.
    if (t.TodoResuelto()) PartidaGanada(e);
    return e;
}

Ficha Reglas::FichaDe(Parcela p) const {
    switch (modelo_.Estado(p.col, p.fila)) {
    case EstadoParcela::Cubierta: return fichas::Bosque;
    case EstadoParcela::Marcada: return fichas::Marca;
    case EstadoParcela::Descubierta: break;
    }
    // Only an open plot gets this far, so a covered or marked one never gives away its fire or its
    // count.
    if (modelo_.Contenido(p.col, p.fila) == Objeto::Incendio) return fichas::Llamas;
    return fichas::Abierta(modelo_.IncendiosVecinos(p.col, p.fila));
}

void Reglas::DibujarParcela(Parcela p, Efectos& e) const { e.push_back(efecto::Ficha{p, FichaDe(p)}); }

// Requires a lit fuse. The flood must run before Descubrir, because Expandir stops at once on an
// open plot and would leave the neighbours covered.
void Reglas::ResolverDinamita(Efectos& e) {
    const auto [col, fila] = mecha_->parcela;
    if (modelo_.IncendiosVecinos(col, fila) == 0) Expandir(col, fila, e);
    modelo_.Descubrir(col, fila);
    DibujarParcela({col, fila}, e);
    ApagarMecha();
}

// Requires a pending owl, and floods before uncovering for the same reason as ResolverDinamita.
// The owl is dismissed last because objetivo is still needed to redraw the fire it showed.
void Reglas::ResolverBuho(Efectos& e) {
    const auto [col, fila] = buho_->parcela;
    if (modelo_.IncendiosVecinos(col, fila) == 0) Expandir(col, fila, e);
    modelo_.Descubrir(col, fila);
    DibujarParcela({col, fila}, e);
    // The shown fire gets its own look back.
    DibujarParcela(modelo_.ParcelaDe(buho_->objetivo), e);
    DespedirBuho();
}

void Reglas::Expandir(int16_t col, int16_t fila, Efectos& e) {
    Tablero& t = modelo_;
    // Neighbours are passed on unchecked, so the edge is tested here, before Estado, which throws
    // off the board.
    if (col > t.Columnas || col <= 0 || fila <= 0 || fila > t.Filas) return;
    if (t.Estado(col, fila) == EstadoParcela::Descubierta) return;
    // Opened before the recursion, so that neighbours calling back stop at the test above and the
    // flood ends. It spreads only from plots without burning neighbours, so it cannot open a
    // neighbouring fire; marked plots are opened like covered ones.
    t.Descubrir(col, fila);
    if (t.IncendiosVecinos(col, fila) == 0) {
        // Depth first, in this order: the order in which plots are drawn depends on it.
        static constexpr int8_t vecinos[8][2] = {{-1, -1}, {0, -1}, {1, -1}, {-1, 0}, {1, 0}, {-1, 1}, {0, 1}, {1, 1}};
        for (const auto& v : vecinos) Expandir(static_cast<int16_t>(col + v[0]), static_cast<int16_t>(fila + v[1]), e);
    }
    // A dynamite or an owl reached by the flood vanishes without effect.
    const Objeto o = t.Contenido(col, fila);
    if (o == Objeto::Dinamita || o == Objeto::Buho) t.QuitarObjeto(col, fila);
    // Drawn after the recursion, so the plot where the flood began gets its tile last.
    DibujarParcela({col, fila}, e);
}

void Reglas::PartidaGanada(Efectos& e) {
    e.push_back(efecto::Ganada{});
    e.push_back(efecto::Sonido{Efecto::Victoria, false});
    // Takes effect at once, before the front end performs any of these effects, so presses and
    // releases are ignored from here on.
    activo_ = false;
    e.push_back(efecto::Resultado{TextoResultado(true)});
    // Placed after the result so that the board is repainted once that window is closed.
    e.push_back(efecto::Tablero{});
}

void Reglas::PartidaPerdida(Efectos& e) {
    e.push_back(efecto::Perdida{});
    // Every plot is opened, marked ones included, so the repaint that follows shows all the fires.
    for (int16_t fila = 1; fila <= modelo_.Filas; ++fila)
        for (int16_t col = 1; col <= modelo_.Columnas; ++col) modelo_.Descubrir(col, fila);
    e.push_back(efecto::Tablero{});
    activo_ = false;
    e.push_back(efecto::Sonido{Efecto::Derrota, false});
    e.push_back(efecto::Resultado{TextoResultado(false)});
}

std::string Reglas::TextoResultado(bool ganada) const {
    if (!ganada) return "¡Qué pena! El fuego ha quemado el bosque.";
    // For example, 125 seconds read as 2 minutes and 5 seconds.
    return "Muy bien, lo has conseguido en " + std::to_string(segundos_ / 60) + " minutos y " +
           std::to_string(segundos_ % 60) + " segundos.";
}

void Reglas::ApagarMecha() {
    // Copied only when a fuse is lit; otherwise a second call would replace the remembered fuse
    // with nothing.
    if (mecha_) mechaAnterior_ = mecha_;
    mecha_.reset();
}

void Reglas::DespedirBuho() {
    if (buho_) buhoAnterior_ = buho_;
    buho_.reset();
}
