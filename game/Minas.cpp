// The main window's life: creation, loading, the start of the one game, the timers, board input and
// closing.
#include "game/Minas.h"

#include "game/Imagenes.h"
#include "platform/Application.h"
#include "support/LibreriaGeneral.h"
#include "support/Numeros.h"
#include "ui/buttons/MultiBoton2.h"
#include "ui/fonts/GestorFuentes.h"

using platform::COLORREF;

namespace {
constexpr COLORREF ColorFondo = 0x00E0FFFF;
constexpr COLORREF ColorTabla = 0x00ADEFEF;
} // namespace

Minas::Minas(OpcionesMinas opciones)
    : opciones_(std::move(opciones)), modelo_(opciones_.azar), picTabla(*this), picGraf(*this) {
    // The window as designed.
    SetCaption("Ascuera");
    if (auto icono = platform::LoadResIcon("ICONO"))
        SetIcon(std::make_shared<const platform::Bitmap>(std::move(*icono)));
    SetBackColor(ColorFondo);
    SetForeColor(0x00000000);
    SetPicture(ImagenDelJuego("FONDO"));
    picTabla.SetBackColor(ColorTabla);
    picTabla.SetForeColor(0x00000000);
    picTabla.SetVisible(false);
    picGraf.SetVisible(false);
    picGraf.SetPicture(ImagenDelJuego("FICHAS"));
    imgSalir = ImagenDelJuego("SALIR");
    Timer1.SetInterval(1000);
    Timer2.SetInterval(250);

    subs_[0] = LoadEvent.Subscribe([this] { Form_Load(); });
    subs_[1] = UnloadEvent.Subscribe([this] { Form_Unload(); });
    subs_[2] = MouseDown.Subscribe([this](int16_t b, int16_t s, float x, float y) { Form_MouseDown(b, s, x, y); });
    subs_[3] = MouseMove.Subscribe([this](int16_t b, int16_t s, float x, float y) { Form_MouseMove(b, s, x, y); });
    subs_[4] = picTabla.MouseDown.Subscribe(
        [this](int16_t b, int16_t s, float x, float y) { picTabla_MouseDown(b, s, x, y); });
    subs_[5] = picTabla.MouseUp.Subscribe(
        [this](int16_t b, int16_t s, float x, float y) { picTabla_MouseUp(b, s, x, y); });
    subs_[6] = picTabla.Paint.Subscribe([this] { picTabla_Paint(); });
    subs_[7] = Timer1.Tick.Subscribe([this] { Timer1_Timer(); });
    subs_[8] = Timer2.Tick.Subscribe([this] { Timer2_Timer(); });

    if (ObservadorTraza* traza = opciones_.traza) {
        support::EstablecerObservadorSonido([traza](int16_t n, bool espera) { traza->Sonido(n, espera); });
    }
    Form_Initialize();
}

Minas::~Minas() {
    if (opciones_.traza) support::EstablecerObservadorSonido({});
}

void Minas::Form_Initialize() {
    MBSalir = std::make_unique<MultiBoton2>();
    subsSalir_ = MBSalir->BotonAbajo.Subscribe([this](int16_t id) { MBSalir_BotonAbajo(id); });
}

void Minas::Form_Load() {
    SetOuterSize(800, 600);
    modelo_.JuegoActivo = false;
    RutaDatos = platform::Application::ExecutableFolder() + "/";

    if (!Fuentes) Fuentes = std::make_unique<GestorFuentes>();
    Fuentes->Ruta = RutaDatos;
    Fuentes->AñadirFuente(1, "OzHandicraft BT", "OZHANDIN.TTF");
    Fuentes->CargarFuentes();

    platform::StdFont fuente = Font();
    fuente.Name = Fuentes->Fuente(1, 50).Name;
    SetFont(fuente);
    fuente.Size = 36;
    SetFont(fuente);

    CrearBotonSalir();
    ValoresIniciales();
    Timer2.SetEnabled(true);
}

void Minas::CrearBotonSalir() {
    MBSalir->Inicializar(*this, 0, 5, imgSalir, "01");
    MBSalir->AñadirBotonUnico(true, false, "", "");
}

void Minas::ValoresIniciales() {
    modelo_.Columnas = 12;
    modelo_.Filas = 10;
    modelo_.NumIncendios = 16;
    modelo_.NumDinamitas = 5;
    modelo_.NumBuhos = 6;
}

void Minas::MBSalir_BotonAbajo(int16_t /*IdBoton*/) { Unload(); }

void Minas::Form_Unload() { Timer1.SetEnabled(false); }

void Minas::Form_MouseDown(int16_t, int16_t, float, float) {}
void Minas::Form_MouseMove(int16_t, int16_t, float, float) {}

void Minas::NuevaPartida() {
    support::ReproducirSonido(4, true);
    Timer1.SetEnabled(false);
    modelo_.CrearArrays();
    if (opciones_.reparto) {
        opciones_.reparto(modelo_);
    } else {
        modelo_.ColocarObjetos(Objeto::Incendio, modelo_.NumIncendios);
        modelo_.ColocarObjetos(Objeto::Dinamita, modelo_.NumDinamitas);
        modelo_.ColocarObjetos(Objeto::Buho, modelo_.NumBuhos);
    }
    ComenzarJuego();
}

void Minas::ComenzarJuego() {
    Tablero& t = modelo_;
    const auto ancho = static_cast<int32_t>(support::RedondearPar(ScaleWidth() - t.Columnas * Tablero::Paso));
    const auto alto = static_cast<int32_t>(support::RedondearPar(ScaleHeight() - t.Filas * Tablero::Paso - 10));
    picTabla.Move(ancho / 2, alto / 2 + 10, t.AnchoSuperficie(), t.AltoSuperficie());

    t.DinamitaCol = 0;
    t.PulsadaCol = 0;
    t.PulsadaFila = 0;
    t.Segundos = 0;
    t.BuhoPendiente = false;

    if (opciones_.pista) {
        t.PistaCol = opciones_.pista->first;
        t.PistaFila = opciones_.pista->second;
    } else if (const auto pista = t.ElegirPista(true)) {
        t.PistaCol = t.ColumnaDe(*pista);
        t.PistaFila = t.FilaDe(*pista);
    } else {
        t.PistaCol = 0; // a board on which no plot qualifies has no hint
        t.PistaFila = 0;
    }

    picTabla.SetVisible(true);
    DibujarTablero();
    if (t.PistaCol > 0) {
        platform::DeviceContext dc = picTabla.GetDC();
        DibujarFicha(dc, t.PistaCol, t.PistaFila, 1, 1);
    }
    support::Esperar(1500, true);
    t.JuegoActivo = true;
    PintarReloj(*this, t.Segundos, true);
    Timer1.SetInterval(1000);
    Timer1.SetEnabled(true);
}

void Minas::Timer2_Timer() {
    Timer2.SetEnabled(false);
    NuevaPartida();
}

void Minas::Timer1_Timer() {
    Tablero& t = modelo_;
    t.Segundos = static_cast<int16_t>((t.Segundos + 1) % 6000);

    if (t.DinamitaCol > 0) {
        t.Mecha = support::Sumar16(t.Mecha, 1);
        if (t.Mecha < 5) {
            DibujarFicha(picTabla.Hdc(), t.DinamitaCol, t.DinamitaFila, static_cast<int16_t>(t.Mecha + 3), 1);
            support::ReproducirSonido(2, false);
        } else {
            PartidaPerdida();
            support::ReproducirSonido(8, true);
            support::ReproducirSonido(7, false);
        }
    }

    if (t.BuhoPendiente) {
        t.BuhoPasos = support::Sumar16(t.BuhoPasos, 1);
        if (t.BuhoPasos == 3) {
            ResolverBuho();
            // The owl's plot may have been the last one covered: the game is won at this tick.
            if (t.TodoResuelto()) PartidaGanada();
        } else {
            const bool arde = t.BuhoPasos % 2 != 0;
            DibujarFicha(picTabla.Hdc(), t.ColumnaDe(t.BuhoObjetivo), t.FilaDe(t.BuhoObjetivo),
                         static_cast<int16_t>(arde ? 9 : 0), 1);
        }
    }

    if (t.PistaCol > 0) {
        DibujarParcela(picTabla.Hdc(), t.PistaCol, t.PistaFila);
        t.PistaCol = 0;
        t.PistaFila = 0;
    }

    PintarReloj(*this, t.Segundos, false);
}

void Minas::picTabla_MouseDown(int16_t Button, int16_t /*Shift*/, float X, float Y) {
    Tablero& t = modelo_;
    if (!t.JuegoActivo) return;
    const auto col = Tablero::ParcelaDePixel(X, t.Columnas);
    const auto fila = Tablero::ParcelaDePixel(Y, t.Filas);
    if (!col || !fila) { // off the board: no plot is pressed
        t.PulsadaCol = 0;
        t.PulsadaFila = 0;
        return;
    }
    t.PulsadaCol = *col;
    t.PulsadaFila = *fila;
    if (Button == 1 && t.Estado(*col, *fila) != EstadoParcela::Descubierta &&
        !(t.PulsadaCol == t.DinamitaCol && t.PulsadaFila == t.DinamitaFila)) {
        DibujarFicha(picTabla.Hdc(), *col, *fila, 1, 1);
    }
}

void Minas::picTabla_MouseUp(int16_t Button, int16_t /*Shift*/, float X, float Y) {
    Tablero& t = modelo_;
    if (!t.JuegoActivo) return;
    const auto col = Tablero::ParcelaDePixel(X, t.Columnas);
    const auto fila = Tablero::ParcelaDePixel(Y, t.Filas);
    if (col && fila && *col == t.PulsadaCol && *fila == t.PulsadaFila) {
        if (t.Estado(*col, *fila) == EstadoParcela::Descubierta) return;
        if (Button == 1) {
            PulsarParcela(*col, *fila);
        } else {
            MarcarParcela(*col, *fila);
        }
    } else {
        DibujarParcela(picTabla.Hdc(), t.PulsadaCol, t.PulsadaFila);
    }
}

void Minas::picTabla_Paint() {
    if (modelo_.ArraysCreados()) DibujarTablero();
}
