// The main window's life: creation, loading, the start of the one game, the timers, board input and
// closing.
#include "game/Minas.h"

#include <variant>

#include "platform/forms/Application.h"
#include "support/Imagenes.h"
#include "support/LibreriaGeneral.h"
#include "support/Numeros.h"
#include "ui/buttons/MultiBoton2.h"
#include "ui/fonts/GestorFuentes.h"
#include "ui/result/frmScore.h"

using platform::COLORREF;

namespace {
constexpr COLORREF ColorFondo{0x00E0FFFF};
constexpr COLORREF ColorTabla{0x00ADEFEF};
} // namespace

// Initialisation follows the order of declaration in the class: the own collaborators come first,
// because the references may bind to them, and reglas_ precedes vistas_, whose size is read from
// the model. With 12 columns and 10 rows that gives 120 entries, each showing covered forest.
Minas::Minas(const ColaboradoresMinas& c)
    : reparto_(c.reparto ? *c.reparto : repartoPropio_), resultado_(c.resultado ? *c.resultado : resultadoPropio_),
      traza_(c.traza ? *c.traza : trazaPropia_), reglas_(ValoresIniciales(), c.azar ? *c.azar : azarPropio_),
      vistas_(static_cast<std::size_t>(Modelo().Columnas * Modelo().Filas), fichas::Bosque), picTabla(*this),
      picGraf(*this) {
    // The window as designed, at the size its load handler gives it, so that it is made once at that size.
    SetOuterSize(800, 600);
    SetCaption("Ascuera");
    SetBackColor(ColorFondo);
    SetForeColor(platform::COLORREF{0x00000000});
    // Every picture is decoded here, before any window: one that does not decode ends the program at start.
    const support::Imagenes& imagenes = support::ImagenesIncorporadas();
    SetPicture(imagenes.Fondo);
    picTabla.SetBackColor(ColorTabla);
    picTabla.SetForeColor(platform::COLORREF{0x00000000});
    picTabla.SetVisible(false);
    picGraf.SetVisible(false);
    imgSalir = imagenes.Salir;
    // Neither the desktop's icon nor the sprite sheet shows in the first frame; the game starts well after.
    AfterFirstFrame([this] {
        // 256 KiB not kept for the window's life: decoded again should the window be made anew.
        SetIcon(std::function<std::shared_ptr<const platform::Bitmap>()>([] {
            auto icono = platform::LoadResIcon("ICONO");
            return icono ? std::make_shared<const platform::Bitmap>(std::move(*icono)) : nullptr;
        }));
        picGraf.SetPicture(support::ImagenesIncorporadas().Fichas);
    });
    Timer1.SetInterval(1000);
    Timer2.SetInterval(250);

    // The handlers capture this. The subscriptions are declared last in the class, so they are
    // destroyed before the controls and timers whose events they follow.
    subs_[0] = LoadEvent.Subscribe([this] { Form_Load(); });
    subs_[1] = UnloadEvent.Subscribe([this] { Form_Unload(); });
    subs_[2] = picTabla.MouseDown.Subscribe(
        [this](int16_t b, int16_t s, float x, float y) { picTabla_MouseDown(b, s, x, y); });
    subs_[3] =
        picTabla.MouseUp.Subscribe([this](int16_t b, int16_t s, float x, float y) { picTabla_MouseUp(b, s, x, y); });
    subs_[4] = picTabla.Paint.Subscribe([this] { picTabla_Paint(); });
    subs_[5] = Timer1.Tick.Subscribe([this] { Timer1_Timer(); });
    subs_[6] = Timer2.Tick.Subscribe([this] { Timer2_Timer(); });
    subs_[7] = picTabla.MouseMove.Subscribe(
        [this](int16_t b, int16_t s, float x, float y) { picTabla_MouseMove(b, s, x, y); });
    subs_[8] = KeyDown.Subscribe([this](int16_t k, int16_t s, bool r) { Form_KeyDown(k, s, r); });
    subs_[9] = KeyUp.Subscribe([this](int16_t k, int16_t s, bool) { Form_KeyUp(k, s); });
    Form_Initialize();
}

// Defined here because the header only forward-declares MultiBoton2 and GestorFuentes, and
// unique_ptr needs the complete types to delete them.
Minas::~Minas() = default;

void Minas::Form_Initialize() {
    // Runs at the end of the constructor, so the button object exists before Form_Load, where
    // CrearBotonSalir uses it unchecked.
    MBSalir = std::make_unique<MultiBoton2>();
    subsSalir_ = MBSalir->BotonAbajo.Subscribe([this](int16_t id) { MBSalir_BotonAbajo(id); });
}

void Minas::Form_Load() {
    SetOuterSize(800, 600);
    reglas_.Detener();
    RutaDatos = platform::Application::ExecutableFolder() + "/";

    if (!Fuentes) Fuentes = std::make_unique<GestorFuentes>();
    Fuentes->Ruta = RutaDatos;
    Fuentes->AñadirFuente(1, "OzHandicraft BT", "OZHANDIN.TTF");
    Fuentes->CargarFuentes();

    // A copy of the window's font is edited, so whatever is not the name or the size stays as it
    // was.
    platform::StdFont fuente = Font();
    fuente.Name = Fuentes->Fuente(1, 50).Name;
    SetFont(fuente);
    fuente.Size = 36;
    SetFont(fuente);

    CrearBotonSalir();
    // Loading ends here without starting the game: Timer2 does that 250 ms later, through
    // Timer2_Timer.
    Timer2.SetEnabled(true);
}

void Minas::CrearBotonSalir() {
    MBSalir->Inicializar(*this, 0, 5, imgSalir, "01");
    MBSalir->AñadirBotonUnico(true, false, "", "");
}

void Minas::MBSalir_BotonAbajo(int16_t /*IdBoton*/) { Unload(); }

void Minas::Form_Unload() { Timer1.SetEnabled(false); }

void Minas::NuevaPartida() {
    ReproducirSonido(support::Efecto::Claro, true);
    Timer1.SetEnabled(false);
    // The order matters: dealing needs the new, empty arrays, and ComenzarJuego picks the hint
    // from the board already dealt.
    Modelo().CrearArrays();
    reparto_.Repartir(Modelo());
    ComenzarJuego();
}

void Minas::ComenzarJuego() {
    Tablero& t = Modelo();
    // Centres the board, with 10 pixels held back from the height and added again to the top. With
    // a step of 51 and an 800 x 600 interior, 188 and 80 pixels remain, so the board goes to (94,
    // 50), 5 lower than plain centring.
    const auto ancho = static_cast<int32_t>(support::RedondearPar(ScaleWidth() - t.Columnas * Tablero::Paso));
    const auto alto = static_cast<int32_t>(support::RedondearPar(ScaleHeight() - t.Filas * Tablero::Paso - 10));
    picTabla.Move(ancho / 2, alto / 2 + 10, t.AnchoSuperficie(), t.AltoSuperficie());

    // A board on which no plot qualifies has no hint.
    const Efectos inicio = reglas_.Comenzar(reparto_.ElegirPista(t));
    picTabla.SetVisible(true);
    Realizar(inicio);
    support::Esperar(1500, true);
    // The rules are activated only after the 1.5 second pause, and the clock is enabled last, so
    // no tick of this game reaches them before that.
    Realizar(reglas_.Activar());
    Timer1.SetInterval(1000);
    Timer1.SetEnabled(true);
}

void Minas::Timer2_Timer() {
    // Switched off first so that it serves once; left enabled, it would deal another game at its
    // next tick.
    Timer2.SetEnabled(false);
    NuevaPartida();
}

void Minas::Timer1_Timer() { Realizar(reglas_.Tic()); }

void Minas::picTabla_MouseDown(int16_t Button, int16_t /*Shift*/, float X, float Y) {
    Realizar(reglas_.Apretar(Button, Modelo().ParcelaEn(X, Y))); // off the board: no plot is pressed
}

void Minas::picTabla_MouseUp(int16_t Button, int16_t /*Shift*/, float X, float Y) {
    Efectos efectos;
    try {
        // Only the rules run inside the try. An error raised while performing the effects below
        // therefore does not reach this handler, which would perform effects a second time.
        efectos = reglas_.Soltar(Button, Modelo().ParcelaEn(X, Y));
    } catch (...) {
        // Soltar returned nothing, so the effects it had produced before failing are fetched and
        // performed before the error goes on to the caller.
        Realizar(reglas_.Interrumpidos());
        throw;
    }
    Realizar(efectos);
}

void Minas::picTabla_Paint() {
    // A paint request may come before NuevaPartida has created the arrays; there is nothing to
    // draw then.
    if (Modelo().ArraysCreados()) DibujarTablero();
}

void Minas::Realizar(const Efectos& efectos) {
    // Effects are performed strictly one after another, so one that waits, such as the result
    // window, holds back those behind it. An effect type without a branch here is skipped
    // silently, so a new one needs its own.
    for (const Efecto& e : efectos) {
        if (const auto* f = std::get_if<efecto::Ficha>(&e)) {
            DibujarFicha(picTabla.Hdc(), f->parcela.col, f->parcela.fila, f->ficha);
        } else if (std::holds_alternative<efecto::Tablero>(e)) {
            DibujarTablero();
        } else if (const auto* s = std::get_if<efecto::Sonido>(&e)) {
            ReproducirSonido(s->efecto, s->esperarFin);
        } else if (const auto* r = std::get_if<efecto::Reloj>(&e)) {
            PintarReloj(*this, r->segundos, r->reiniciar);
        } else if (std::holds_alternative<efecto::Ganada>(e)) {
            PartidaGanada();
        } else if (std::holds_alternative<efecto::Perdida>(e)) {
            PartidaPerdida();
        } else if (const auto* m = std::get_if<efecto::Resultado>(&e)) {
            MostrarResultado(m->texto);
        }
    }
}

void Minas::PartidaGanada() {
    traza_.Ganada();
    MostrarCursor(false); // keys no longer play
    // Without the timer no further Tic reaches the rules, and the clock stays at its last time.
    Timer1.SetEnabled(false);
}

void Minas::PartidaPerdida() {
    traza_.Perdida();
    MostrarCursor(false);
    Timer1.SetEnabled(false);
}

void Minas::MostrarResultado(const std::string& texto) {
    frmScore resultado(*this);
    resultado.Load();
    // The text is set before Mostrar, which returns only once the window is closed. The trace
    // hears Resultado before that wait and Cerrado after it, and the window object is destroyed on
    // return.
    resultado.lbMsg.SetCaption(texto);
    traza_.Resultado(texto);
    resultado_.Mostrar(resultado, *this);
    traza_.Cerrado();
}

void Minas::ReproducirSonido(support::Efecto efecto, bool esperarFin) {
    // The trace is told first, so it has the sound on record before a call that may wait for its
    // end.
    traza_.Sonido(static_cast<int16_t>(efecto), esperarFin);
    support::ReproducirSonido(efecto, esperarFin);
}
