// The rules of play: opening and marking plots, the flood, the dynamite and the owl, and the end.
#include <string>

#include "game/Minas.h"
#include "support/LibreriaGeneral.h"
#include "ui/result/frmScore.h"

void Minas::PulsarParcela(int16_t col, int16_t fila) {
    Tablero& t = modelo_;
    if (t.DinamitaCol > 0 && !(t.DinamitaCol == col && t.DinamitaFila == fila)) ResolverDinamita();
    if (t.BuhoPendiente) ResolverBuho();

    if (t.EsIncendio(col, fila)) {
        support::ReproducirSonido(5, true);
        PartidaPerdida();
        return;
    }
    if (t.Contenido(col, fila) == Objeto::Dinamita) {
        t.DinamitaCol = col;
        t.DinamitaFila = fila;
        t.Mecha = 0;
        t.QuitarObjeto(col, fila);
        DibujarFicha(picTabla.Hdc(), col, fila, 3, 1);
        return;
    }
    if (t.Contenido(col, fila) == Objeto::Buho) {
        t.QuitarObjeto(col, fila);
        if (t.QuedaIncendioOculto()) {
            t.BuhoCol = col;
            t.BuhoFila = fila;
            t.BuhoPasos = 0;
            t.BuhoObjetivo = t.ElegirIncendioOculto();
            t.BuhoPendiente = true;
            DibujarFicha(picTabla.Hdc(), col, fila, 8, 1);
            support::ReproducirSonido(6, false);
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
    if (t.Contenido(col, fila) == Objeto::Nada && t.DinamitaCol == 0) {
        support::ReproducirSonido(vecinos != 0 ? 3 : 4, false);
    }
    if (t.TodoResuelto()) PartidaGanada();
}

void Minas::MarcarParcela(int16_t col, int16_t fila) {
    Tablero& t = modelo_;
    support::ReproducirSonido(2, false);
    EstadoParcela& e = t.Estado(col, fila);
    e = e == EstadoParcela::Marcada ? EstadoParcela::Cubierta : EstadoParcela::Marcada;
    DibujarParcela(picTabla.Hdc(), col, fila);
    if (t.Contenido(col, fila) == Objeto::Nada && t.DinamitaCol == 0) support::ReproducirSonido(4, false);
    if (t.TodoResuelto()) PartidaGanada();
}

void Minas::ResolverDinamita() {
    Tablero& t = modelo_;
    const int16_t col = t.DinamitaCol, fila = t.DinamitaFila;
    if (t.IncendiosVecinos(col, fila) == 0) Expandir(col, fila);
    t.Descubrir(col, fila);
    DibujarParcela(picTabla.Hdc(), col, fila);
    t.DinamitaFila = 0;
    t.DinamitaCol = 0;
}

void Minas::ResolverBuho() {
    Tablero& t = modelo_;
    const int16_t col = t.BuhoCol, fila = t.BuhoFila;
    if (t.IncendiosVecinos(col, fila) == 0) Expandir(col, fila);
    t.Descubrir(col, fila);
    DibujarParcela(picTabla.Hdc(), col, fila);
    DibujarParcela(picTabla.Hdc(), t.ColumnaDe(t.BuhoObjetivo), t.FilaDe(t.BuhoObjetivo));
    t.BuhoPendiente = false;
}

void Minas::Expandir(int16_t col, int16_t fila) {
    Tablero& t = modelo_;
    if (col > t.Columnas || col <= 0 || fila <= 0 || fila > t.Filas) return;
    if (t.Estado(col, fila) == EstadoParcela::Descubierta) return;
    t.Descubrir(col, fila);
    if (t.IncendiosVecinos(col, fila) == 0) {
        // Depth first, in this order: the order in which plots are drawn depends on it.
        static constexpr int8_t vecinos[8][2] = {{-1, -1}, {0, -1}, {1, -1}, {-1, 0},
                                                 {1, 0},   {-1, 1}, {0, 1},  {1, 1}};
        for (const auto& v : vecinos) Expandir(static_cast<int16_t>(col + v[0]), static_cast<int16_t>(fila + v[1]));
    }
    const Objeto o = t.Contenido(col, fila);
    if (o == Objeto::Dinamita || o == Objeto::Buho) t.QuitarObjeto(col, fila);
    DibujarParcela(picTabla.Hdc(), col, fila);
}

void Minas::PartidaGanada() {
    if (opciones_.traza) opciones_.traza->Ganada();
    Timer1.SetEnabled(false);
    support::ReproducirSonido(1, false);
    modelo_.JuegoActivo = false;
    MostrarResultado(true);
    DibujarTablero();
}

void Minas::PartidaPerdida() {
    if (opciones_.traza) opciones_.traza->Perdida();
    Tablero& t = modelo_;
    Timer1.SetEnabled(false);
    for (int16_t fila = 1; fila <= t.Filas; ++fila)
        for (int16_t col = 1; col <= t.Columnas; ++col) t.Descubrir(col, fila);
    DibujarTablero();
    t.JuegoActivo = false;
    support::ReproducirSonido(7, false);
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
    ObservadorTraza* traza = opciones_.traza;
    if (opciones_.cerrarResultado) {
        resultado.Show();
        if (traza) traza->Resultado(texto);
        resultado.Unload();
    } else {
        if (traza) traza->Resultado(texto);
        resultado.ShowModal(*this);
    }
    if (traza) traza->Cerrado();
}
