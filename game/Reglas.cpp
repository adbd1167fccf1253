// The rules of play: opening and marking plots, the flood, the dynamite and the owl, and the end.
#include <string>

#include "game/Minas.h"
#include "support/LibreriaGeneral.h"
#include "ui/result/frmScore.h"

void Minas::PulsarParcela(int16_t col, int16_t fila) {
    Tablero& t = modelo_;
    if (t.Dinamita && *t.Dinamita != Parcela{col, fila}) ResolverDinamita();
    if (t.BuhoObjetivo) ResolverBuho();

    if (t.EsIncendio(col, fila)) {
        ReproducirSonido(support::Efecto::Llamas, true);
        PartidaPerdida();
        return;
    }
    if (t.Contenido(col, fila) == Objeto::Dinamita) {
        t.Dinamita = Parcela{col, fila};
        t.Mecha = 0;
        t.QuitarObjeto(col, fila);
        DibujarFicha(picTabla.Hdc(), col, fila, fichas::Dinamita);
        return;
    }
    if (t.Contenido(col, fila) == Objeto::Buho) {
        t.QuitarObjeto(col, fila);
        if (t.QuedaIncendioOculto()) {
            t.Buho = Parcela{col, fila};
            t.BuhoPasos = 0;
            t.BuhoObjetivo = t.ElegirIncendioOculto();
            DibujarFicha(picTabla.Hdc(), col, fila, fichas::Buho);
            ReproducirSonido(support::Efecto::Buho, false);
            return;
        }
    }

    const int16_t vecinos = t.IncendiosVecinos(col, fila);
    if (vecinos > 0) {
        t.Descubrir(col, fila);
    } else {
        Expandir(col, fila);
    }
    DibujarParcela(picTabla.Hdc(), col, fila);
    if (t.Contenido(col, fila) == Objeto::Nada && !t.Dinamita) {
        ReproducirSonido(vecinos != 0 ? support::Efecto::Cerca : support::Efecto::Claro, false);
    }
    if (t.TodoResuelto()) PartidaGanada();
}

void Minas::MarcarParcela(int16_t col, int16_t fila) {
    Tablero& t = modelo_;
    ReproducirSonido(support::Efecto::Tictac, false);
    EstadoParcela& e = t.Estado(col, fila);
    e = e == EstadoParcela::Marcada ? EstadoParcela::Cubierta : EstadoParcela::Marcada;
    DibujarParcela(picTabla.Hdc(), col, fila);
    if (t.Contenido(col, fila) == Objeto::Nada && !t.Dinamita) ReproducirSonido(support::Efecto::Claro, false);
    if (t.TodoResuelto()) PartidaGanada();
}

void Minas::ResolverDinamita() {
    Tablero& t = modelo_;
    const auto [col, fila] = *t.Dinamita;
    if (t.IncendiosVecinos(col, fila) == 0) Expandir(col, fila);
    t.Descubrir(col, fila);
    DibujarParcela(picTabla.Hdc(), col, fila);
    t.Dinamita.reset();
}

void Minas::ResolverBuho() {
    Tablero& t = modelo_;
    const auto [col, fila] = *t.Buho;
    if (t.IncendiosVecinos(col, fila) == 0) Expandir(col, fila);
    t.Descubrir(col, fila);
    DibujarParcela(picTabla.Hdc(), col, fila);
    const Parcela objetivo = t.ParcelaDe(*t.BuhoObjetivo);
    DibujarParcela(picTabla.Hdc(), objetivo.col, objetivo.fila);
    t.BuhoObjetivo.reset();
}

void Minas::Expandir(int16_t col, int16_t fila) {
    Tablero& t = modelo_;
    if (col > t.Columnas || col <= 0 || fila <= 0 || fila > t.Filas) return;
    if (t.Estado(col, fila) == EstadoParcela::Descubierta) return;
    t.Descubrir(col, fila);
    if (t.IncendiosVecinos(col, fila) == 0) {
        // Depth first, in this order: the order in which plots are drawn depends on it.
        static constexpr int8_t vecinos[8][2] = {{-1, -1}, {0, -1}, {1, -1}, {-1, 0}, {1, 0}, {-1, 1}, {0, 1}, {1, 1}};
        for (const auto& v : vecinos) Expandir(static_cast<int16_t>(col + v[0]), static_cast<int16_t>(fila + v[1]));
    }
    const Objeto o = t.Contenido(col, fila);
    if (o == Objeto::Dinamita || o == Objeto::Buho) t.QuitarObjeto(col, fila);
    DibujarParcela(picTabla.Hdc(), col, fila);
}

void Minas::PartidaGanada() {
    traza_.Ganada();
    MostrarCursor(false); // keys no longer play
    Timer1.SetEnabled(false);
    ReproducirSonido(support::Efecto::Victoria, false);
    modelo_.JuegoActivo = false;
    MostrarResultado(true);
    DibujarTablero();
}

void Minas::PartidaPerdida() {
    traza_.Perdida();
    MostrarCursor(false);
    Tablero& t = modelo_;
    Timer1.SetEnabled(false);
    for (int16_t fila = 1; fila <= t.Filas; ++fila)
        for (int16_t col = 1; col <= t.Columnas; ++col) t.Descubrir(col, fila);
    DibujarTablero();
    t.JuegoActivo = false;
    ReproducirSonido(support::Efecto::Derrota, false);
    MostrarResultado(false);
}

void Minas::MostrarResultado(bool ganada) {
    const int minutos = modelo_.Segundos / 60;
    const int segundos = modelo_.Segundos % 60;
    frmScore resultado(*this);
    resultado.Load();
    const std::string texto = ganada ? "Muy bien, lo has conseguido en " + std::to_string(minutos) + " minutos y " +
                                           std::to_string(segundos) + " segundos."
                                     : "¡Qué pena! El fuego ha quemado el bosque.";
    resultado.lbMsg.SetCaption(texto);
    traza_.Resultado(texto);
    resultado_.Mostrar(resultado, *this);
    traza_.Cerrado();
}
