// The main window: it holds the board model, the board surface, the sprite sheet, the two timers, the
// exit button and the font manager, and runs the one game of the program's run.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "game/Tablero.h"
#include "game/Traza.h"
#include "platform/Form.h"
#include "platform/Timer.h"

class MultiBoton2;
class GestorFuentes;

class Minas : public platform::Form {
public:
    explicit Minas(OpcionesMinas opciones = {});
    ~Minas() override;

    // Handlers of the window and its members.
    void Form_Initialize();
    void Form_Load();
    void Form_Unload();
    void Form_MouseDown(int16_t Button, int16_t Shift, float X, float Y);
    void Form_MouseMove(int16_t Button, int16_t Shift, float X, float Y);
    void MBSalir_BotonAbajo(int16_t IdBoton);
    void Timer2_Timer();
    void Timer1_Timer();
    void picTabla_MouseDown(int16_t Button, int16_t Shift, float X, float Y);
    void picTabla_MouseUp(int16_t Button, int16_t Shift, float X, float Y);
    void picTabla_Paint();

    void PintarReloj(platform::Form& FRM, int16_t SegundosReloj, bool Reiniciar);

    const Tablero& Modelo() const { return modelo_; }
    Tablero& Modelo() { return modelo_; }
    bool Timer1Activo() const { return Timer1.Enabled(); }
    bool Timer2Activo() const { return Timer2.Enabled(); }
    platform::PictureBox& Superficie() { return picTabla; }
    const platform::Rect& Zona() const { return ZonaReloj; }
    const std::string& Ruta() const { return RutaDatos; }

private:
    // Start of the game.
    void NuevaPartida();
    void ComenzarJuego();
    void CrearBotonSalir();
    void ValoresIniciales();

    // Rules.
    void PulsarParcela(int16_t col, int16_t fila);
    void MarcarParcela(int16_t col, int16_t fila);
    void ResolverDinamita();
    void ResolverBuho();
    void Expandir(int16_t col, int16_t fila);

    // End.
    void PartidaGanada();
    void PartidaPerdida();
    void MostrarResultado(bool ganada);

    // Presentation.
    void DibujarFicha(platform::DeviceContext& destino, int16_t col, int16_t fila, int16_t fichaCol, int16_t fichaFila);
    void DibujarParcela(platform::DeviceContext& destino, int16_t col, int16_t fila);
    void DibujarTablero();

    OpcionesMinas opciones_;
    Tablero modelo_;

    platform::PictureBox picTabla;
    platform::PictureBox picGraf;
    platform::PicturePtr imgSalir;
    platform::Timer Timer1;
    platform::Timer Timer2;
    std::unique_ptr<MultiBoton2> MBSalir;
    std::unique_ptr<GestorFuentes> Fuentes;
    std::string RutaDatos;
    platform::Rect ZonaReloj{};

    platform::Subscription subs_[9];
    platform::Subscription subsSalir_;
};
