// Keyboard play through the headless host's events and the event loop: the board cursor, Return and Space
// against the same game played with the pointer, the cursor's pixels, the result window and the exit keys.
#include <gtest/gtest.h>

#include <algorithm>

#include "tests/apoyo/Fichas.h"
#include "tests/apoyo/Partida.h"
#include "tests/apoyo/Plataforma.h"

namespace {

using apoyo::Partida;
using apoyo::ResultadoConGuion;
using platform::Bitmap;
using platform::HostEvent;
namespace k = platform::keys;

// One fire at (2, 2), dynamite at (12, 1), an owl at (1, 1), which no flood reaches.
const std::vector<std::string> Bosque = {
    "O..........D",
    ".F..........",
    "............",
    "............",
    "............",
    "............",
    "............",
    "............",
    "............",
    "............",
};

// The start of play is over well before 2000 ms (see test_bucle.cpp).
constexpr std::uint64_t Jugando = 2000;
constexpr int16_t Ctrl = 2;

// The board surface sits at (91, 36) of the main window's client area.
constexpr int OrigenX = Partida::OrigenX, OrigenY = Partida::OrigenY;

// One gesture on a plot: 1 opens it, 2 marks or unmarks it.
struct Paso {
    Parcela parcela;
    int16_t boton;
};

struct CasoJugada {
    const char* nombre;
    std::vector<Paso> pasos;
    std::vector<std::size_t> sinEfecto; // steps that must change nothing (the clock may tick meanwhile)
    std::vector<std::pair<Parcela, EstadoParcela>> final;
    const char* fin; // a line the record must hold at the end, or nullptr
};

// Every step gets 300 ms: the cursor's moves first, then the press at +250 and the release at +280. The
// first one after the first tick, which takes the hint away.
std::uint64_t Comienzo(std::size_t paso) { return Jugando + 1000 + 300 * static_cast<std::uint64_t>(paso); }

class Jugada : public ::testing::TestWithParam<CasoJugada> {};

void PrintTo(const CasoJugada& c, std::ostream* os) { *os << c.nombre; }

// Return and Space on the cursor's plot do exactly what a press and release of the primary or secondary
// button there do: the same tiles in the same order, the same sounds at the same times, the same board.
// What a game left behind, kept once its window and application are gone.
struct Desenlace {
    std::vector<std::string> lineas;
    std::vector<platform::RecordedSound> sonidos;
    std::vector<EstadoParcela> estados;       // row by row
    std::vector<std::size_t> efectosTrasPaso; // lines other than the clock's, after each step
    bool cursorSinJuego = false;              // a cursor left on an ended game
};

// The steps played with the keys (con teclas) or with the pointer, at the same virtual times.
Desenlace Jugar(const std::vector<Paso>& pasos, bool conTeclas) {
    Partida j(Bosque);
    Desenlace d;
    if (conTeclas) j.Tecla(Jugando + 50, k::Down); // shows the cursor on (1, 1) and nothing more
    Parcela cursor{1, 1};
    for (std::size_t i = 0; i < pasos.size(); ++i) {
        const Paso& paso = pasos[i];
        if (conTeclas) {
            std::uint64_t t = Comienzo(i);
            for (; cursor.col != paso.parcela.col; t += 10) {
                const int16_t paso1 = cursor.col < paso.parcela.col ? 1 : -1;
                j.Tecla(t, paso1 > 0 ? k::Right : k::Left);
                cursor.col = static_cast<int16_t>(cursor.col + paso1);
            }
            for (; cursor.fila != paso.parcela.fila; t += 10) {
                const int16_t paso1 = cursor.fila < paso.parcela.fila ? 1 : -1;
                j.Tecla(t, paso1 > 0 ? k::Down : k::Up);
                cursor.fila = static_cast<int16_t>(cursor.fila + paso1);
            }
            j.Tecla(Comienzo(i) + 250, paso.boton == 1 ? k::Return : k::Space, 0, 30);
        } else {
            const PuntoSuperficie c = Tablero::CentroDe(paso.parcela);
            const float x = static_cast<float>(c.x + OrigenX), y = static_cast<float>(c.y + OrigenY);
            j.Puntero(Comienzo(i) + 250, HostEvent::Kind::MouseDown, paso.boton, x, y);
            j.Puntero(Comienzo(i) + 280, HostEvent::Kind::MouseUp, paso.boton, x, y);
        }
        j.CorrerHasta(Comienzo(i + 1));
        const auto& l = j.registro.lineas;
        d.efectosTrasPaso.push_back(static_cast<std::size_t>(
            std::count_if(l.begin(), l.end(), [](const std::string& x) { return !x.starts_with("reloj"); })));
    }
    j.CorrerHasta(Comienzo(pasos.size()) + 3000);
    d.lineas = j.registro.lineas;
    d.sonidos = j.host.Sounds();
    for (int16_t f = 1; f <= 10; ++f)
        for (int16_t c = 1; c <= 12; ++c) d.estados.push_back(j.Estado({c, f}));
    d.cursorSinJuego = j.minas->Cursor() && !j.minas->Juego().Activo();
    return d;
}

} // namespace

// Return and Space on the cursor's plot do exactly what a press and release of the primary or secondary
// button there do: the same tiles in the same order, the same sounds at the same times, the same board.
TEST_P(Jugada, ConTeclasComoConElPuntero) {
    const CasoJugada& caso = GetParam();
    const Desenlace teclas = Jugar(caso.pasos, true);
    const Desenlace puntero = Jugar(caso.pasos, false);

    EXPECT_EQ(teclas.lineas, puntero.lineas);
    ASSERT_EQ(teclas.sonidos.size(), puntero.sonidos.size());
    for (std::size_t i = 0; i < teclas.sonidos.size(); ++i) {
        EXPECT_EQ(teclas.sonidos[i].bytes, puntero.sonidos[i].bytes) << "sound " << i;
        EXPECT_EQ(teclas.sonidos[i].wait, puntero.sonidos[i].wait) << "sound " << i;
        EXPECT_EQ(teclas.sonidos[i].startMs, puntero.sonidos[i].startMs) << "sound " << i;
    }
    EXPECT_EQ(teclas.estados, puntero.estados);
    for (const auto& [parcela, estado] : caso.final) {
        EXPECT_EQ(teclas.estados[static_cast<std::size_t>((parcela.fila - 1) * 12 + parcela.col - 1)], estado)
            << "plot " << parcela.col << "," << parcela.fila;
    }
    for (std::size_t i : caso.sinEfecto) {
        EXPECT_EQ(teclas.efectosTrasPaso[i], teclas.efectosTrasPaso[i - 1]) << "step " << i;
    }
    if (caso.fin) {
        EXPECT_NE(std::find(teclas.lineas.begin(), teclas.lineas.end(), caso.fin), teclas.lineas.end()) << caso.fin;
    }
    EXPECT_FALSE(teclas.cursorSinJuego);
}

INSTANTIATE_TEST_SUITE_P(
    Teclado, Jugada,
    ::testing::Values(
        // (1, 1), (2, 1) and (1, 2) touch no plot without burning neighbours: no flood reaches them.
        CasoJugada{"GanadaSoloConTeclas",
                   {{{1, 1}, 1}, {{2, 1}, 1}, {{1, 2}, 1}, {{2, 2}, 2}, {{6, 6}, 1}},
                   {},
                   {{{2, 2}, EstadoParcela::Marcada}, {{1, 1}, EstadoParcela::Descubierta}},
                   "ganada"},
        CasoJugada{"MarcaYDesmarca",
                   {{{5, 5}, 2}, {{5, 5}, 2}, {{7, 3}, 2}},
                   {},
                   {{{5, 5}, EstadoParcela::Cubierta}, {{7, 3}, EstadoParcela::Marcada}},
                   "ficha 5 5 0 1"},
        CasoJugada{"TeclaSobreParcelaAbierta",
                   {{{3, 3}, 1}, {{3, 3}, 1}, {{3, 3}, 2}},
                   {1, 2},
                   {{{3, 3}, EstadoParcela::Descubierta}, {{4, 4}, EstadoParcela::Cubierta}},
                   "ficha 3 3 1 0"},
        CasoJugada{"ElFuego", {{{2, 2}, 1}}, {}, {{{12, 10}, EstadoParcela::Descubierta}}, "perdida"},
        // The fuse and the owl run on the game timer while the cursor travels.
        CasoJugada{"DinamitaYBuho",
                   {{{12, 1}, 1}, {{1, 1}, 1}, {{2, 1}, 1}},
                   {},
                   {{{12, 1}, EstadoParcela::Descubierta}, {{1, 1}, EstadoParcela::Descubierta}},
                   "ficha 1 1 8 1"}),
    [](const auto& i) { return std::string(i.param.nombre); });

namespace {

struct Movimiento {
    int16_t tecla;
    Parcela despues;
};

} // namespace

TEST(Teclado, ElCursorEmpiezaEn1_1SeMueveUnaParcelaYSeParaEnLosBordes) {
    Partida j(Bosque);
    j.Tecla(100, k::Down); // the board is hidden: nothing
    j.Tecla(150, k::Right);
    j.CorrerHasta(Jugando);
    ASSERT_TRUE(j.minas->Juego().Activo());
    EXPECT_EQ(j.minas->Cursor(), std::nullopt);

    const Movimiento movimientos[] = {
        {k::Right, {1, 1}}, // the first key only shows the cursor
        {k::Left, {1, 1}},
        {k::Up, {1, 1}},
        {k::Right, {2, 1}},
        {k::Down, {2, 2}},
        {k::End, {12, 2}},
        {k::Right, {12, 2}},
        {k::PageDown, {12, 10}},
        {k::Down, {12, 10}},
        {k::Home, {1, 10}},
        {k::Left, {1, 10}},
        {k::PageUp, {1, 1}},
        {'X', {1, 1}},
    };
    std::uint64_t t = Jugando + 100;
    for (const Movimiento& m : movimientos) {
        j.Tecla(t, m.tecla);
        j.CorrerHasta(t + 10);
        EXPECT_EQ(j.minas->Cursor(), m.despues) << "key " << m.tecla << " at " << t;
        t += 20;
    }
    // A held arrow moves again with each repeat; Ctrl or Alt with an arrow belongs to the desktop.
    HostEvent repetida{HostEvent::Kind::KeyDown, j.minas->Window()};
    repetida.key = k::Right;
    repetida.repeat = true;
    j.host.ScheduleEvent(t, repetida);
    j.host.ScheduleEvent(t + 10, repetida);
    j.Tecla(t + 20, k::Right, Ctrl);
    j.Tecla(t + 30, k::Down, 4);
    j.CorrerHasta(t + 100);
    EXPECT_EQ(j.minas->Cursor(), (Parcela{3, 1}));
    EXPECT_EQ(j.registro.lineas.back(), "reloj 0:00"); // moves are no effect of the game
}

namespace {

// The cursor's four rims, from the tile's edge inwards.
constexpr platform::COLORREF Aros[] = {platform::COLORREF{0x0014243A},
                                       platform::COLORREF{0x003DC8FF},
                                       platform::COLORREF{0x001A8CFF},
                                       platform::COLORREF{0x0014243A}};

bool Dentro(Parcela q, int x, int y) {
    return x >= Tablero::IzquierdaDe(q.col) && x < Tablero::IzquierdaDe(q.col) + Tablero::LadoFicha &&
           y >= Tablero::ArribaDe(q.fila) && y < Tablero::ArribaDe(q.fila) + Tablero::LadoFicha;
}

// The pixels of the board that differ between two pictures, outside the plot given (none: anywhere).
int DiferenciasFuera(const Bitmap& a, const Bitmap& b, std::optional<Parcela> q) {
    int n = 0;
    for (int y = 0; y < a.Height(); ++y)
        for (int x = 0; x < a.Width(); ++x)
            if (!(q && Dentro(*q, x, y)) && a.Pixel(x, y) != b.Pixel(x, y)) ++n;
    return n;
}

// The plot shows tile f with the cursor's rims over its edge.
::testing::AssertionResult ConCursor(const Bitmap& s, Parcela q, Ficha f) {
    Bitmap esperada = apoyo::ImagenDeFicha(f);
    const int ultimo = esperada.Width() - 1;
    for (int dy = 0; dy < esperada.Height(); ++dy)
        for (int dx = 0; dx < esperada.Width(); ++dx) {
            const int aro = std::min({dx, dy, ultimo - dx, ultimo - dy});
            if (aro < 4) esperada.SetPixel(dx, dy, platform::ToXrgb(Aros[aro]));
        }
    return apoyo::MuestraFicha(s, q, esperada);
}

class Cursor : public ::testing::TestWithParam<int> {};

} // namespace

// The cursor is drawn inside its plot and taken off it again to the last pixel, on the surface and on the
// screen at the desktop's scale; the pointer moving over the board hides it.
TEST_P(Cursor, SePintaDentroDeSuParcelaYSeBorraSinTocarLasVecinas) {
    const int escala = GetParam();
    platform::HeadlessOptions o = Partida::Marco();
    o.scale = escala;
    o.screen = {1280 * escala, 1024 * escala};
    Partida j(Bosque, o);
    const platform::WindowId w = j.minas->Window();
    // Just after the first tick, which took the hint away: the next is a second later.
    const std::uint64_t t = Jugando + 900;
    j.CorrerHasta(t);
    ASSERT_EQ(j.minas->Juego().Pista(), std::nullopt) << "the first tick has not come yet";
    const Bitmap& s = j.Superficie();
    const Bitmap antes = s;
    // The board as the screen shows it, at its scale.
    auto pantalla = [&] {
        const Bitmap& f = *j.host.LastScreenFrame(w);
        Bitmap b(614 * escala, 512 * escala);
        for (int y = 0; y < b.Height(); ++y)
            for (int x = 0; x < b.Width(); ++x) b.SetPixel(x, y, f.Pixel(OrigenX * escala + x, OrigenY * escala + y));
        return b;
    };
    const Bitmap pantallaAntes = pantalla();
    auto enPantalla = [&](const Bitmap& b) { // the surface scaled as the screen shows it
        Bitmap e(b.Width() * escala, b.Height() * escala);
        for (int y = 0; y < e.Height(); ++y)
            for (int x = 0; x < e.Width(); ++x) e.SetPixel(x, y, b.Pixel(x / escala, y / escala));
        return e;
    };

    j.Tecla(t + 10, k::Down);
    j.CorrerHasta(t + 20);
    EXPECT_TRUE(ConCursor(s, {1, 1}, fichas::Bosque));
    EXPECT_EQ(DiferenciasFuera(s, antes, Parcela{1, 1}), 0);
    EXPECT_TRUE(pantalla() == enPantalla(s));

    j.Tecla(t + 30, k::Right);
    j.CorrerHasta(t + 40);
    EXPECT_TRUE(ConCursor(s, {2, 1}, fichas::Bosque));
    EXPECT_EQ(DiferenciasFuera(s, antes, Parcela{2, 1}), 0); // (1, 1) is its tile again, every pixel

    // Held, Return shows the pressed look under the cursor; released, the open plot under the cursor.
    j.Tecla(t + 50, k::Return, 0, 100);
    j.CorrerHasta(t + 100);
    EXPECT_TRUE(ConCursor(s, {2, 1}, fichas::BosqueClaro));
    j.CorrerHasta(t + 200);
    EXPECT_TRUE(ConCursor(s, {2, 1}, fichas::Abierta(1)));
    EXPECT_EQ(DiferenciasFuera(s, antes, Parcela{2, 1}), 0);

    // The pointer over the board takes the cursor away and leaves the open plot as the pointer would.
    j.Puntero(t + 210,
              HostEvent::Kind::MouseMove,
              0,
              static_cast<float>((OrigenX + 300) * escala),
              static_cast<float>((OrigenY + 300) * escala));
    j.CorrerHasta(t + 220);
    EXPECT_EQ(j.minas->Cursor(), std::nullopt);
    Bitmap abierta = antes;
    apoyo::PonerFicha(abierta, {2, 1}, fichas::Abierta(1));
    EXPECT_EQ(DiferenciasFuera(s, abierta, std::nullopt), 0);
    EXPECT_TRUE(pantalla() == enPantalla(s));

    // The next key shows it again where it was; a board played with the pointer only never saw it.
    j.Tecla(t + 230, k::Left);
    j.CorrerHasta(t + 240);
    EXPECT_EQ(j.minas->Cursor(), (Parcela{2, 1}));
    j.Tecla(t + 250, k::Left);
    j.CorrerHasta(t + 260);
    EXPECT_EQ(j.minas->Cursor(), (Parcela{1, 1}));
    EXPECT_TRUE(ConCursor(s, {1, 1}, fichas::Bosque));
    EXPECT_TRUE(pantalla() == enPantalla(s));
    EXPECT_FALSE(pantalla() == pantallaAntes);
}

INSTANTIATE_TEST_SUITE_P(Escalas, Cursor, ::testing::Values(1, 2),
                         [](const auto& i) { return "escala" + std::to_string(i.param); });

namespace {

class Resultado : public ::testing::TestWithParam<int16_t> {};

} // namespace

// While the result window is open the main window takes no key; Return, Escape and Space on the result
// window close it, a repeat of that key reaches the main window as nothing, and afterwards only the exit
// keys do anything.
TEST_P(Resultado, LasTeclasDelTableroNoLleganYSusTeclasLoCierran) {
    const int16_t cierra = GetParam();
    ResultadoConGuion resultado;
    Partida j(Bosque, Partida::Marco(), {0.5f}, Parcela{6, 5}, &resultado);
    std::uint64_t abierto = 0, cerrado = 0;
    std::size_t lineasAlAbrir = 0;
    resultado.cerrado = [&] { cerrado = j.host.Now(); };
    resultado.guion = [&](platform::WindowId ventana) {
        abierto = j.host.Now();
        lineasAlAbrir = j.registro.lineas.size();
        // Typed on the main window, before the result window took the keyboard (while the fire's sound
        // played) or since: dropped, as the pointer's presses there are.
        for (int16_t tecla : {k::Left, k::Home, int16_t{'X'}, k::Return, k::Escape, k::Space}) j.Tecla(abierto, tecla);
        j.Tecla(abierto + 120, 'Q', Ctrl);
        j.Tecla(abierto + 130, cierra);
        // Ctrl+Q and any other key on the result window itself do nothing.
        j.Tecla(abierto + 140, 'Q', Ctrl, 0, ventana);
        j.Tecla(abierto + 150, k::Down, 0, 0, ventana);
        // Held since before the window opened: a repeat does not close it.
        HostEvent repetida{HostEvent::Kind::KeyDown, ventana};
        repetida.key = cierra;
        repetida.repeat = true;
        j.host.ScheduleEvent(abierto + 50, repetida);
        j.Tecla(abierto + 300, cierra, 0, 0, ventana);
        repetida.window = j.minas->Window();
        j.host.ScheduleEvent(abierto + 400, repetida);
    };
    j.Tecla(Jugando + 100, k::Down);
    j.Tecla(Jugando + 110, k::Right);
    j.Tecla(Jugando + 120, k::Down);
    j.Tecla(Jugando + 130, k::Return); // the fire at (2, 2)
    j.Tecla(Jugando + 140, cierra);    // typed during the fire's sound, which is waited for
    j.CorrerHasta(Jugando + 5000);

    ASSERT_GT(abierto, 0u);
    EXPECT_EQ(cerrado, abierto + 300);
    EXPECT_EQ(j.registro.lineas.size(), lineasAlAbrir + 1);
    EXPECT_EQ(j.registro.lineas.back(), "cerrado");
    EXPECT_EQ(j.minas->Cursor(), std::nullopt);
    EXPECT_TRUE(j.minas->Loaded());
    EXPECT_EQ(j.host.Windows().size(), 1u);

    // The game is over: the board keys do nothing, Escape still leaves.
    const Bitmap tablero = j.Superficie();
    for (int16_t tecla : {k::Down, k::Return, k::Space, k::Right, k::Space}) j.Tecla(Jugando + 5100, tecla);
    j.CorrerHasta(Jugando + 5200);
    EXPECT_EQ(j.registro.lineas.back(), "cerrado");
    EXPECT_TRUE(j.Superficie() == tablero);
    j.Tecla(Jugando + 5300, k::Escape);
    j.CorrerHasta(Jugando + 5400);
    EXPECT_FALSE(j.minas->Loaded());
}

INSTANTIATE_TEST_SUITE_P(Teclas, Resultado, ::testing::Values(k::Return, k::Escape, k::Space), [](const auto& i) {
    return i.param == k::Return ? std::string("Intro") : i.param == k::Escape ? "Escape" : "Espacio";
});

namespace {

struct CasoSalida {
    const char* nombre;
    std::uint64_t en;
    int16_t tecla, shift;
    bool termina;
};

class Salida : public ::testing::TestWithParam<CasoSalida> {};

void PrintTo(const CasoSalida& c, std::ostream* os) { *os << c.nombre; }

} // namespace

TEST_P(Salida, EscapeYCtrlQTerminanComoElBotonDeSalida) {
    const CasoSalida& c = GetParam();
    Partida j(Bosque);
    j.Tecla(c.en, c.tecla, c.shift);
    j.app.RunUntil(Jugando + 3000, [&] { return !j.minas->Loaded(); });
    EXPECT_EQ(!j.minas->Loaded(), c.termina);
    if (c.termina) {
        EXPECT_EQ(j.host.Now(), c.en); // at the key, not later
        EXPECT_FALSE(j.minas->Timer1Activo());
        EXPECT_TRUE(j.host.Windows().empty());
    } else {
        EXPECT_TRUE(j.minas->Timer1Activo());
    }
}

INSTANTIATE_TEST_SUITE_P(Teclas, Salida,
                         ::testing::Values(CasoSalida{"EscapeJugando", Jugando + 100, k::Escape, 0, true},
                                           CasoSalida{"CtrlQJugando", Jugando + 100, 'Q', Ctrl, true},
                                           CasoSalida{"CtrlMayusculasQ", Jugando + 100, 'Q', Ctrl | 1, true},
                                           CasoSalida{"EscapeAntesDelTablero", 100, k::Escape, 0, true},
                                           CasoSalida{"QSola", Jugando + 100, 'Q', 0, false},
                                           CasoSalida{"CtrlOtra", Jugando + 100, 'W', Ctrl, false}),
                         [](const auto& i) { return std::string(i.param.nombre); });
