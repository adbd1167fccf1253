// ascuera-escenario FILE: plays one scripted game of Minas on the headless host and prints what the game
// does, one effect a line. Exit status 0 for a complete run, 2 for a bad file or an exhausted random queue,
// 1 when the game itself fails.

#include <cstdio>
#include <exception>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>

#include "game/Minas.h"
#include "platform/Application.h"
#include "platform/HeadlessHost.h"
#include "tools/escenario/LectorEscenario.h"
#include "tools/escenario/Transcripcion.h"

namespace {

constexpr int FalloEscenario = 2;

int Fallar(const std::string& mensaje) {
    std::fflush(stdout);
    std::fprintf(stderr, "ascuera-escenario: %s\n", mensaje.c_str());
    return FalloEscenario;
}

void Jugar(const escenario::Escenario& esc, escenario::ColaAzar& azar, escenario::Transcriptor& traza) {
    platform::HeadlessHost host;
    platform::Application app(host);

    OpcionesMinas opciones;
    opciones.azar = &azar;
    opciones.traza = &traza;
    opciones.reparto = [&esc](Tablero& tablero) {
        for (int16_t fila = 1; fila <= escenario::Filas; ++fila)
            for (int16_t col = 1; col <= escenario::Columnas; ++col)
                tablero.Contenido(col, fila) = static_cast<Objeto>(esc.contenido[fila - 1][col - 1]);
    };
    opciones.pista = esc.pista;
    opciones.cerrarResultado = true;

    Minas minas(opciones);
    azar.LineaActual(esc.LineaDeArranque());
    minas.Show();          // Form_Load arms the start-up timer
    minas.Timer2_Timer();  // its tick: NuevaPartida and the start of play
    traza.Volcar();

    for (const escenario::Evento& evento : esc.eventos) {
        azar.LineaActual(evento.linea);
        traza.Eco(evento.eco);
        switch (evento.tipo) {
        case escenario::TipoEvento::Abajo:
            minas.picTabla_MouseDown(evento.boton, 0, evento.x, evento.y);
            break;
        case escenario::TipoEvento::Arriba:
            minas.picTabla_MouseUp(evento.boton, 0, evento.x, evento.y);
            break;
        case escenario::TipoEvento::Clic: {
            float x = static_cast<float>((evento.col - 1) * 51 + 26);
            float y = static_cast<float>((evento.fila - 1) * 51 + 26);
            minas.picTabla_MouseDown(evento.boton, 0, x, y);
            minas.picTabla_MouseUp(evento.boton, 0, x, y);
            break;
        }
        case escenario::TipoEvento::Tic:
            if (minas.Timer1Activo()) minas.Timer1_Timer();
            break;
        case escenario::TipoEvento::Estado:
            traza.Estado(minas.Modelo());
            break;
        }
        traza.Volcar();
    }
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) return Fallar("uso: ascuera-escenario FICHERO");
    std::ifstream fichero(argv[1], std::ios::binary);
    if (!fichero) return Fallar(std::string("no se puede leer ") + argv[1]);
    std::ostringstream texto;
    texto << fichero.rdbuf();

    try {
        escenario::Escenario esc = escenario::LeerEscenario(texto.str());
        escenario::ColaAzar azar(esc.azar);
        escenario::Transcriptor traza(stdout);
        Jugar(esc, azar, traza);
        std::fflush(stdout);
        return 0;
    } catch (const escenario::ErrorEscenario& e) {
        return Fallar(std::string(argv[1]) + ", " + e.what());
    } catch (const escenario::AzarAgotado& e) {
        return Fallar(std::string(argv[1]) + ", línea " + std::to_string(e.linea) +
                      ": un sorteo encuentra vacía la cola de «azar»");
    } catch (const std::exception& e) {
        // A fault of the game, not of the file.
        Fallar(std::string(argv[1]) + ": " + e.what());
        return 1;
    }
}
