// ascuera-escenario FILE: plays one scripted game of Minas on the headless host and prints what the game
// does, one effect a line. Exit status 0 for a complete run, 2 for a bad file or an exhausted random queue,
// 1 when the game itself fails.

#include <cstdio>
#include <exception>
#include <fstream>
#include <iostream>
#include <optional>
#include <sstream>
#include <string>
#include <utility>

#include "game/Minas.h"
#include "platform/forms/Application.h"
#include "platform/forms/HeadlessHost.h"
#include "tools/escenario/LectorEscenario.h"
#include "tools/escenario/Sustitutos.h"
#include "tools/escenario/Transcripcion.h"

namespace {

using escenario::RepartoFijo;

constexpr int FalloEscenario = 2;

int Fallar(const std::string& mensaje) {
    std::fflush(stdout);
    const std::string linea = "ascuera-escenario: " + mensaje + "\n";
    std::fwrite(linea.data(), 1, linea.size(), stderr);
    return FalloEscenario;
}

// The scenario's board instead of the dealing, and its hint plot where it gives one.
RepartoFijo RepartoEscrito(const escenario::Escenario& esc) {
    escenario::Contenido contenido;
    for (const auto& fila : esc.contenido) {
        contenido.emplace_back();
        for (const std::int16_t objeto : fila) contenido.back().push_back(static_cast<Objeto>(objeto));
    }
    std::optional<Parcela> pista;
    if (esc.pista) pista = Parcela{esc.pista->first, esc.pista->second};
    return RepartoFijo(std::move(contenido), pista);
}

void Volcar() { std::fflush(stdout); }

void Jugar(const escenario::Escenario& esc, escenario::ColaAzar& azar, escenario::Transcriptor& traza) {
    platform::HeadlessHost host;
    platform::Application app(host);

    RepartoFijo reparto = RepartoEscrito(esc);
    escenario::ResultadoCerrado resultado;
    Minas minas({.azar = &azar, .reparto = &reparto, .resultado = &resultado, .traza = &traza});
    azar.LineaActual(esc.LineaDeArranque());
    minas.Show();         // Form_Load arms the start-up timer
    minas.Timer2_Timer(); // its tick: NuevaPartida and the start of play
    Volcar();

    for (const escenario::Evento& evento : esc.eventos) {
        azar.LineaActual(evento.linea);
        traza.Eco(evento.eco);
        switch (evento.tipo) {
        case escenario::TipoEvento::Abajo: minas.picTabla_MouseDown(evento.boton, 0, evento.x, evento.y); break;
        case escenario::TipoEvento::Arriba: minas.picTabla_MouseUp(evento.boton, 0, evento.x, evento.y); break;
        case escenario::TipoEvento::Clic: {
            const PuntoSuperficie centro = Tablero::CentroDe({evento.col, evento.fila});
            const auto x = static_cast<float>(centro.x), y = static_cast<float>(centro.y);
            minas.picTabla_MouseDown(evento.boton, 0, x, y);
            minas.picTabla_MouseUp(evento.boton, 0, x, y);
            break;
        }
        case escenario::TipoEvento::Tic:
            if (minas.Timer1Activo()) minas.Timer1_Timer();
            break;
        case escenario::TipoEvento::Estado: traza.Estado(minas.Juego()); break;
        }
        Volcar();
    }
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) return Fallar("uso: ascuera-escenario FICHERO");
    std::ifstream fichero(argv[1], std::ios::binary);
    // The file's name as given may hold any bytes but NUL; the error line shows them visibly.
    const std::string nombre = escenario::TextoVisible(argv[1]);
    if (!fichero) return Fallar("no se puede leer " + nombre);
    std::ostringstream texto;
    texto << fichero.rdbuf();

    try {
        escenario::Escenario esc = escenario::LeerEscenario(texto.str());
        escenario::ColaAzar azar(esc.azar);
        escenario::Transcriptor traza([](std::string_view linea) {
            std::fwrite(linea.data(), 1, linea.size(), stdout);
            std::fputc('\n', stdout);
        });
        Jugar(esc, azar, traza);
        std::fflush(stdout);
        return 0;
    } catch (const escenario::ErrorEscenario& e) {
        return Fallar(nombre + ", " + e.what());
    } catch (const escenario::AzarAgotado& e) {
        return Fallar(nombre + ", línea " + std::to_string(e.linea) + ": un sorteo encuentra vacía la cola de «azar»");
    } catch (const std::exception& e) {
        // A fault of the game, not of the file.
        Fallar(nombre + ": " + e.what());
        return 1;
    }
}
