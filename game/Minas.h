// The main window: it holds the board model, the board surface, the sprite sheet, the two timers, the
// exit button and the font manager, and runs the one game of the program's run.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "game/Colaboradores.h"
#include "game/Fichas.h"
#include "game/Reglas.h"
#include "game/Tablero.h"
#include "platform/forms/Form.h"
#include "platform/forms/PictureBox.h"
#include "platform/forms/Timer.h"
#include "support/LibreriaGeneral.h"

class MultiBoton2;
class GestorFuentes;

class Minas : public platform::Form {
public:
    explicit Minas(const ColaboradoresMinas& colaboradores = {});
    ~Minas() override;

    // Handlers of the window and its members.
    void Form_Initialize();
    void Form_Load();
    void Form_Unload();
    void MBSalir_BotonAbajo(int16_t IdBoton);
    void Timer2_Timer();
    void Timer1_Timer();
    void picTabla_MouseDown(int16_t Button, int16_t Shift, float X, float Y);
    void picTabla_MouseUp(int16_t Button, int16_t Shift, float X, float Y);
    void picTabla_Paint();
    void picTabla_MouseMove(int16_t Button, int16_t Shift, float X, float Y);
    void Form_KeyDown(int16_t KeyCode, int16_t Shift, bool repetida);
    void Form_KeyUp(int16_t KeyCode, int16_t Shift);

    void PintarReloj(platform::Form& FRM, int16_t SegundosReloj, bool Reiniciar);

    const Tablero& Modelo() const { return reglas_.Modelo(); }
    Tablero& Modelo() { return reglas_.Modelo(); }
    const Reglas& Juego() const { return reglas_; }
    bool Timer1Activo() const { return Timer1.Enabled(); }
    bool Timer2Activo() const { return Timer2.Enabled(); }
    platform::PictureBox& Superficie() { return picTabla; }
    const platform::Rect& Zona() const { return ZonaReloj; }
    const platform::Rect& Huella() const { return HuellaReloj; }
    const std::string& Ruta() const { return RutaDatos; }
    // The board cursor of keyboard play: where it is, and nothing while it is not shown.
    std::optional<Parcela> Cursor() const { return cursorVisible_ ? std::optional<Parcela>(cursor_) : std::nullopt; }

private:
    // Start of the game.
    void NuevaPartida();
    void ComenzarJuego();
    void CrearBotonSalir();
    // The board values, given to the model when the window object is made: nothing reads them earlier.
    static Medidas ValoresIniciales() { return {12, 10, 16, 5, 6}; }

    // The effects of the rules, performed in their order by the operations below.
    void Realizar(const Efectos& efectos);

    // End: the window's part of a won or lost game (the trace, the cursor, the game timer), and the result.
    void PartidaGanada();
    void PartidaPerdida();
    void MostrarResultado(const std::string& texto);

    // Presentation.
    void DibujarFicha(platform::DeviceContext& destino, int16_t col, int16_t fila, Ficha ficha);
    void DibujarParcela(platform::DeviceContext& destino, int16_t col, int16_t fila);
    void DibujarTablero();
    void ReproducirSonido(support::Efecto efecto, bool esperarFin);
    // The tile onto the plot, with the board cursor over it when the cursor is there: no effect of the game.
    void CopiarFicha(platform::DeviceContext& destino, int16_t col, int16_t fila, Ficha ficha);
    void PintarCursor(platform::DeviceContext& destino, int16_t col, int16_t fila);
    void MostrarCursor(bool mostrar);
    void MoverCursor(Parcela destino);

    // The game's own collaborators, used where none is given.
    FuenteAzarReloj azarPropio_;
    Repartidor repartoPropio_;
    MostradorResultado resultadoPropio_;
    ObservadorTraza trazaPropia_;

    Repartidor& reparto_;
    MostradorResultado& resultado_;
    ObservadorTraza& traza_;
    Reglas reglas_;
    // What each plot shows, by linear index: the cursor is taken off a plot by copying its tile again.
    std::vector<Ficha> vistas_;
    Parcela cursor_{1, 1};
    bool cursorVisible_ = false;
    int16_t teclaPulsada_ = 0;                       // Return or Space pressed on the board and not yet released
    std::optional<std::pair<float, float>> puntero_; // where the pointer last moved over the board

    platform::PictureBox picTabla;
    platform::PictureBox picGraf;
    platform::PicturePtr imgSalir;
    platform::Timer Timer1{App()};
    platform::Timer Timer2{App()};
    std::unique_ptr<MultiBoton2> MBSalir;
    std::unique_ptr<GestorFuentes> Fuentes;
    std::string RutaDatos;
    platform::Rect ZonaReloj{};
    platform::Rect HuellaReloj{}; // what the last time written covers, shadow included

    platform::Subscription subs_[10];
    platform::Subscription subsSalir_;
};
