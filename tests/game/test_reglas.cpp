// The rules alone, with no window, host or form: each case plays some intents on a board written as text,
// then one more, and compares that intent's effects, in order, with what the rules must answer.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <optional>
#include <ostream>
#include <stdexcept>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "game/Reglas.h"
#include "tests/apoyo/Apoyo.h"

namespace {

using support::Efecto;
namespace f = fichas;

constexpr Medidas Juego{12, 10, 16, 5, 6};
const std::string Derrota = "¡Qué pena! El fuego ha quemado el bosque.";
std::string Victoria(int minutos, int segundos) {
    return "Muy bien, lo has conseguido en " + std::to_string(minutos) + " minutos y " + std::to_string(segundos) +
           " segundos.";
}

std::string Texto(const ::Efecto& e) {
    struct Visita {
        std::string operator()(const efecto::Ficha& x) const {
            return "ficha " + std::to_string(x.parcela.col) + " " + std::to_string(x.parcela.fila) + " " +
                   std::to_string(x.ficha.col) + " " + std::to_string(x.ficha.fila);
        }
        std::string operator()(const efecto::Tablero&) const { return "tablero"; }
        std::string operator()(const efecto::Sonido& x) const {
            return "sonido " + std::to_string(static_cast<int>(x.efecto)) + (x.esperarFin ? " espera" : " sigue");
        }
        std::string operator()(const efecto::Reloj& x) const {
            return "reloj " + std::to_string(x.segundos) + (x.reiniciar ? " reinicia" : "");
        }
        std::string operator()(const efecto::Ganada&) const { return "ganada"; }
        std::string operator()(const efecto::Perdida&) const { return "perdida"; }
        std::string operator()(const efecto::Resultado& x) const { return "resultado " + x.texto; }
    };
    return std::visit(Visita{}, e);
}

std::vector<std::string> Textos(const Efectos& efectos) {
    std::vector<std::string> t;
    for (const auto& e : efectos) t.push_back(Texto(e));
    return t;
}

efecto::Ficha Tile(int16_t col, int16_t fila, Ficha ficha) { return {{col, fila}, ficha}; }
efecto::Sonido Espera(Efecto e) { return {e, true}; }
efecto::Sonido Sigue(Efecto e) { return {e, false}; }
efecto::Reloj Reloj(int16_t segundos) { return {segundos, false}; }

// A game in play on a written board: dealt, started without a hint and let in.
struct Partida {
    explicit Partida(const std::vector<std::string>& filas, std::vector<float> numeros = {0.5f})
        : azar(std::move(numeros)), reglas(Juego, azar) {
        reglas.Modelo().CrearArrays();
        apoyo::PonerTablero(reglas.Modelo(), filas);
        reglas.Comenzar(std::nullopt);
        reglas.Activar();
    }
    apoyo::AzarFijo azar;
    Reglas reglas;
};

using Intento = std::function<Efectos(Reglas&)>;
Intento Pulsar(int16_t c, int16_t f) {
    return [=](Reglas& r) { return r.PulsarParcela({c, f}); };
}
Intento Marcar(int16_t c, int16_t f) {
    return [=](Reglas& r) { return r.MarcarParcela({c, f}); };
}
Intento Tic(int veces = 1) {
    return [=](Reglas& r) {
        Efectos e;
        for (int i = 0; i < veces; ++i) e = r.Tic();
        return e; // the last tick's
    };
}
Intento Apretar(int16_t boton, std::optional<Parcela> p) {
    return [=](Reglas& r) { return r.Apretar(boton, p); };
}
Intento Soltar(int16_t boton, std::optional<Parcela> p) {
    return [=](Reglas& r) { return r.Soltar(boton, p); };
}
Intento Clic(int16_t boton, int16_t c, int16_t f) {
    return [=](Reglas& r) {
        Efectos e = r.Apretar(boton, Parcela{c, f});
        const Efectos s = r.Soltar(boton, Parcela{c, f});
        e.insert(e.end(), s.begin(), s.end());
        return e;
    };
}
// Every plot without fire opened on the board itself, but the ones given: a game close to its end.
Intento AbrirSalvo(std::vector<Parcela> cerradas) {
    return [=](Reglas& r) {
        Tablero& t = r.Modelo();
        for (int16_t fila = 1; fila <= t.Filas; ++fila)
            for (int16_t col = 1; col <= t.Columnas; ++col)
                if (!t.EsIncendio(col, fila) &&
                    std::find(cerradas.begin(), cerradas.end(), Parcela{col, fila}) == cerradas.end())
                    t.Descubrir(col, fila);
        return Efectos{};
    };
}

// A small forest: a corner fenced by fire with a dynamite in the fence, an owl and a dynamite each
// beside a fire, and open ground.
const std::vector<std::string> Bosque = {
    ".DF.........",
    "..F.........",
    "FFF.........",
    "............",
    "...........O",
    "..........F.",
    "F...........",
    "D...........",
    "............",
    "...........F",
};

struct Caso {
    const char* nombre;
    std::vector<Intento> antes;
    Intento intento;
    Efectos esperados;
    std::vector<std::string> tablero = Bosque;
    std::vector<float> azar = {0.5f};
};

std::ostream& operator<<(std::ostream& o, const Caso& c) { return o << c.nombre; }

class Intentos : public testing::TestWithParam<Caso> {};

TEST_P(Intentos, DanSusEfectosEnOrden) {
    const Caso& c = GetParam();
    Partida p(c.tablero, c.azar);
    for (const auto& a : c.antes) a(p.reglas);
    EXPECT_EQ(Textos(c.intento(p.reglas)), Textos(c.esperados));
}

// The fuse of the dynamite at (1, 8), next to one fire, lit before each case that names it.
const Intento Encender = Pulsar(1, 8);

INSTANTIATE_TEST_SUITE_P(
    Reglas, Intentos,
    testing::Values(
        // The flood enters the fenced corner depth first and draws on the way back, innermost first; the
        // dynamite it reaches at (2, 1) vanishes, the mark at (1, 2) goes, and the pressed plot is drawn twice.
        Caso{"VaciaInundaEnOrden",
             {Marcar(1, 2)},
             Pulsar(1, 1),
             {Tile(2, 1, f::Abierta(2)),
              Tile(1, 2, f::Abierta(2)),
              Tile(2, 2, f::Abierta(5)),
              Tile(1, 1, f::Abierta(0)),
              Tile(1, 1, f::Abierta(0)),
              Sigue(Efecto::Claro)}},
        // From the middle of a row the left neighbour is entered before the right one.
        Caso{"InundaPrimeroALaIzquierda",
             {},
             Pulsar(2, 1),
             {Tile(1, 2, f::Abierta(2)),
              Tile(2, 2, f::Abierta(3)),
              Tile(1, 1, f::Abierta(0)),
              Tile(3, 1, f::Abierta(2)),
              Tile(3, 2, f::Abierta(5)),
              Tile(2, 1, f::Abierta(0)),
              Tile(2, 1, f::Abierta(0)),
              Sigue(Efecto::Claro)},
             {"...F........", "...F........", "FFFF........"}},
        Caso{"NumeroAbreSoloSuParcela", {}, Pulsar(4, 1), {Tile(4, 1, f::Abierta(2)), Sigue(Efecto::Cerca)}},
        Caso{"IncendioPierdeTrasSuSonido",
             {},
             Pulsar(3, 3),
             {Espera(Efecto::Llamas),
              efecto::Perdida{},
              efecto::Tablero{},
              Sigue(Efecto::Derrota),
              efecto::Resultado{Derrota}}},
        Caso{"DinamitaEnciendeSinSonido", {}, Encender, {Tile(1, 8, f::Dinamita)}},
        Caso{"MechaPrimerPaso", {Encender}, Tic(), {Tile(1, 8, f::Cuenta(1)), Sigue(Efecto::Tictac), Reloj(1)}},
        Caso{"MechaCuartoPaso", {Encender}, Tic(4), {Tile(1, 8, f::Cuenta(4)), Sigue(Efecto::Tictac), Reloj(4)}},
        // The end, result window included, comes before the explosion, and the tick goes on to the clock.
        Caso{"MechaQuintoPasoExplota",
             {Encender, Tic(4)},
             Tic(),
             {efecto::Perdida{},
              efecto::Tablero{},
              Sigue(Efecto::Derrota),
              efecto::Resultado{Derrota},
              Espera(Efecto::Explosion),
              Sigue(Efecto::Derrota),
              Reloj(5)}},
        // Another plot opened puts the fuse out: the dynamite's plot opens first, then the plot, with its sound.
        Caso{"OtraParcelaApagaLaMecha",
             {Encender, Tic(2)},
             Pulsar(2, 6),
             {Tile(1, 8, f::Abierta(1)), Tile(2, 6, f::Abierta(1)), Sigue(Efecto::Cerca)}},
        // Its own plot opens as a number, silently, and the fuse burns on.
        Caso{"SuPropiaParcelaNoApaga", {Encender}, Pulsar(1, 8), {Tile(1, 8, f::Abierta(1))}},
        Caso{"SuPropiaParcelaDejaArderLaMecha",
             {Encender, Pulsar(1, 8)},
             Tic(),
             {Tile(1, 8, f::Cuenta(1)), Sigue(Efecto::Tictac), Reloj(1)}},
        Caso{"MarcaConMechaEncendidaSinClaro", {Encender}, Marcar(5, 5), {Sigue(Efecto::Tictac), Tile(5, 5, f::Marca)}},
        // The owl at (12, 5) shows the fire it draws, (11, 6): floor(12 * 0.85 + 1), floor(10 * 0.55 + 1).
        Caso{"BuhoMuestraUnIncendio",
             {},
             Pulsar(12, 5),
             {Tile(12, 5, f::Buho), Sigue(Efecto::Buho)},
             Bosque,
             {0.85f, 0.55f}},
        Caso{"BuhoPrimerPasoArde",
             {Pulsar(12, 5)},
             Tic(),
             {Tile(11, 6, f::BosqueQuemado), Reloj(1)},
             Bosque,
             {0.85f, 0.55f}},
        Caso{"BuhoSegundoPasoCubre",
             {Pulsar(12, 5), Tic()},
             Tic(),
             {Tile(11, 6, f::Bosque), Reloj(2)},
             Bosque,
             {0.85f, 0.55f}},
        Caso{"BuhoTercerPasoAbreSuParcela",
             {Pulsar(12, 5), Tic(2)},
             Tic(),
             {Tile(12, 5, f::Abierta(1)), Tile(11, 6, f::Bosque), Reloj(3)},
             Bosque,
             {0.85f, 0.55f}},
        // The next press settles the pending owl before it acts.
        Caso{"PulsarResuelveElBuho",
             {Pulsar(12, 5)},
             Pulsar(4, 1),
             {Tile(12, 5, f::Abierta(1)), Tile(11, 6, f::Bosque), Tile(4, 1, f::Abierta(2)), Sigue(Efecto::Cerca)},
             Bosque,
             {0.85f, 0.55f}},
        // With every hidden fire marked the owl has nothing to show and its plot opens as an empty one.
        Caso{"BuhoSinIncendioOcultoAbre",
             {Marcar(1, 1)},
             Pulsar(2, 1),
             {Tile(2, 1, f::Abierta(1)), Sigue(Efecto::Cerca)},
             {"FO.........."}},
        Caso{"MarcaSobreNada", {}, Marcar(5, 5), {Sigue(Efecto::Tictac), Tile(5, 5, f::Marca), Sigue(Efecto::Claro)}},
        Caso{"DesmarcaSobreNada",
             {Marcar(5, 5)},
             Marcar(5, 5),
             {Sigue(Efecto::Tictac), Tile(5, 5, f::Bosque), Sigue(Efecto::Claro)}},
        Caso{"MarcaSobreIncendio", {}, Marcar(3, 3), {Sigue(Efecto::Tictac), Tile(3, 3, f::Marca)}},
        Caso{"MarcaSobreBuho", {}, Marcar(12, 5), {Sigue(Efecto::Tictac), Tile(12, 5, f::Marca)}},
        // Marking neither settles the owl nor puts the fuse out.
        Caso{"MarcaNoResuelveElBuho",
             {Pulsar(12, 5), Marcar(5, 5)},
             Tic(),
             {Tile(11, 6, f::BosqueQuemado), Reloj(1)},
             Bosque,
             {0.85f, 0.55f}},
        Caso{"MarcaNoApagaLaMecha",
             {Encender, Marcar(5, 5)},
             Tic(),
             {Tile(1, 8, f::Cuenta(1)), Sigue(Efecto::Tictac), Reloj(1)}},
        Caso{"MarcarLaUltimaGana",
             {AbrirSalvo({})},
             Marcar(1, 1),
             {Sigue(Efecto::Tictac),
              Tile(1, 1, f::Marca),
              efecto::Ganada{},
              Sigue(Efecto::Victoria),
              efecto::Resultado{Victoria(0, 0)},
              efecto::Tablero{}},
             {"F..........."}},
        Caso{"AbrirLaUltimaGana",
             {Marcar(1, 1), AbrirSalvo({{12, 10}})},
             Pulsar(12, 10),
             {Tile(12, 10, f::Abierta(0)),
              Tile(12, 10, f::Abierta(0)),
              Sigue(Efecto::Claro),
              efecto::Ganada{},
              Sigue(Efecto::Victoria),
              efecto::Resultado{Victoria(0, 0)},
              efecto::Tablero{}},
             {"F..........."}},
        // A wrong mark keeps the game from being won.
        Caso{"MarcaErradaNoGana",
             {Marcar(1, 1), AbrirSalvo({{12, 10}})},
             Marcar(12, 10),
             {Sigue(Efecto::Tictac), Tile(12, 10, f::Marca), Sigue(Efecto::Claro)},
             {"F..........."}},
        Caso{"GanarTrasDosMinutos",
             {Tic(125), AbrirSalvo({})},
             Marcar(1, 1),
             {Sigue(Efecto::Tictac),
              Tile(1, 1, f::Marca),
              efecto::Ganada{},
              Sigue(Efecto::Victoria),
              efecto::Resultado{Victoria(2, 5)},
              efecto::Tablero{}},
             {"F..........."}},
        // The owl's third tick opens the last covered plot: the game is won in the tick, and the tick goes on.
        // The owl shows (2, 1), found by the round over the board after 51 draws of the marked (1, 1).
        Caso{"BuhoQueAbreLaUltimaGana",
             {Marcar(1, 1), AbrirSalvo({{12, 2}}), Pulsar(12, 2), Marcar(2, 1), Tic(2)},
             Tic(),
             {Tile(12, 2, f::Abierta(0)),
              Tile(12, 2, f::Abierta(0)),
              Tile(2, 1, f::Marca),
              efecto::Ganada{},
              Sigue(Efecto::Victoria),
              efecto::Resultado{Victoria(0, 3)},
              efecto::Tablero{},
              Reloj(3)},
             {"FF..........", "...........O"},
             {0.0f}},
        // The pointer: the pressed look for the primary button on a closed plot only, and none on the
        // burning dynamite; a release elsewhere puts the pressed plot back as it is.
        Caso{"ApretarMuestraElBosqueClaro", {}, Apretar(1, Parcela{5, 5}), {Tile(5, 5, f::BosqueClaro)}},
        Caso{"ApretarMarcadaMuestraElBosqueClaro",
             {Marcar(5, 5)},
             Apretar(1, Parcela{5, 5}),
             {Tile(5, 5, f::BosqueClaro)}},
        Caso{"ApretarOtroBotonNoMuestraNada", {}, Apretar(2, Parcela{5, 5}), {}},
        Caso{"ApretarAbiertaNoMuestraNada", {Pulsar(4, 1)}, Apretar(1, Parcela{4, 1}), {}},
        Caso{"ApretarLaDinamitaEncendidaNoMuestraNada", {Encender}, Apretar(1, Parcela{1, 8}), {}},
        Caso{"SoltarEnOtraParcelaRepone",
             {Marcar(5, 5), Apretar(1, Parcela{5, 5})},
             Soltar(1, Parcela{6, 5}),
             {Tile(5, 5, f::Marca)}},
        Caso{"SoltarFueraDelTableroRepone",
             {Apretar(1, Parcela{5, 5})},
             Soltar(1, std::nullopt),
             {Tile(5, 5, f::Bosque)}},
        Caso{"SoltarSinParcelaApretadaNoHaceNada", {Apretar(1, std::nullopt)}, Soltar(1, Parcela{5, 5}), {}},
        Caso{"ClicEnAbiertaNoHaceNada", {Pulsar(4, 1)}, Clic(2, 4, 1), {}},
        Caso{"ClicPrimarioAbre",
             {},
             Clic(1, 4, 1),
             {Tile(4, 1, f::BosqueClaro), Tile(4, 1, f::Abierta(2)), Sigue(Efecto::Cerca)}},
        Caso{"ClicMedioMarca", {}, Clic(4, 5, 5), {Sigue(Efecto::Tictac), Tile(5, 5, f::Marca), Sigue(Efecto::Claro)}},
        // The plot of a burning dynamite takes the click with no pressed look: it opens and the fuse burns on.
        Caso{"ClicEnLaDinamitaEncendida", {Encender}, Clic(1, 1, 8), {Tile(1, 8, f::Abierta(1))}},
        Caso{"TicMuestraElReloj", {Tic(58)}, Tic(), {Reloj(59)}},
        Caso{"RelojDaLaVuelta", {Tic(5999)}, Tic(), {Reloj(0)}}),
    [](const testing::TestParamInfo<Caso>& i) { return std::string(i.param.nombre); });

// A flood over the whole forest stops at its one fire, which stays covered.
TEST(Reglas, LaInundacionNoAlcanzaElFuego) {
    Partida p({"............",
               "............",
               "............",
               "............",
               "............",
               "............",
               "............",
               "............",
               "............",
               "...........F"});
    const Efectos e = p.reglas.PulsarParcela({1, 1});
    const Tablero& t = p.reglas.Modelo();
    EXPECT_EQ(t.Estado(12, 10), EstadoParcela::Cubierta);
    EXPECT_FALSE(t.TodoResuelto());
    EXPECT_TRUE(p.reglas.Activo());
    // Each other plot opened and drawn once by the flood, the pressed plot last, then again, and its sound.
    ASSERT_EQ(e.size(), std::size_t{119 + 2});
    EXPECT_EQ(Texto(e[118]), Texto(Tile(1, 1, f::Abierta(0))));
    EXPECT_EQ(Texto(e[119]), Texto(Tile(1, 1, f::Abierta(0))));
    EXPECT_EQ(Texto(e[120]), Texto(Sigue(Efecto::Claro)));
}

// A dynamite or an owl that a flood reaches goes without effect: no fuse, no owl, nothing left hidden.
TEST(Reglas, LaInundacionSeLlevaDinamitaYBuho) {
    Partida p({".DF.........", "O.F.........", "FFF........."});
    p.reglas.PulsarParcela({1, 1});
    EXPECT_EQ(p.reglas.Modelo().Contenido(2, 1), Objeto::Nada);
    EXPECT_EQ(p.reglas.Modelo().Contenido(1, 2), Objeto::Nada);
    EXPECT_EQ(p.reglas.MechaEncendida(), std::nullopt);
    EXPECT_EQ(p.reglas.BuhoPendiente(), std::nullopt);
}

TEST(Reglas, ElComienzoMuestraTableroPistaYReloj) {
    apoyo::AzarFijo azar;
    Reglas r(Juego, azar);
    r.Modelo().CrearArrays();
    // Before play the pointer does nothing and leaves no pressed plot behind.
    EXPECT_TRUE(r.Apretar(1, Parcela{5, 5}).empty());
    EXPECT_EQ(Textos(r.Comenzar(Parcela{6, 5})), Textos({efecto::Tablero{}, Tile(6, 5, f::BosqueClaro)}));
    EXPECT_TRUE(r.Soltar(1, Parcela{5, 5}).empty());
    EXPECT_FALSE(r.Activo());
    EXPECT_EQ(Textos(r.Activar()), Textos({efecto::Reloj{0, true}}));
    EXPECT_TRUE(r.Soltar(1, Parcela{5, 5}).empty()) << "a press before play is no press";
    // The first tick takes the hint away; later ones only move the clock.
    EXPECT_EQ(Textos(r.Tic()), Textos({Tile(6, 5, f::Bosque), Reloj(1)}));
    EXPECT_EQ(Textos(r.Tic()), Textos({Reloj(2)}));
    EXPECT_EQ(r.Pista(), std::nullopt);
}

// After the end the rules take nothing from the pointer, whatever the board shows.
TEST(Reglas, TrasElFinElPunteroNoJuega) {
    for (const Intento& fin : {Pulsar(3, 1), Intento([](Reglas& r) {
                                   AbrirSalvo({})(r);
                                   return r.MarcarParcela({3, 1});
                               })}) {
        Partida p({"..F........."});
        fin(p.reglas);
        ASSERT_FALSE(p.reglas.Activo());
        EXPECT_TRUE(p.reglas.Apretar(1, Parcela{5, 5}).empty());
        EXPECT_TRUE(p.reglas.Soltar(1, Parcela{5, 5}).empty());
    }
}

// The loss opens every plot, marked ones included; the burnt-out fuse stays as it was.
TEST(Reglas, LaPerdidaAbreTodo) {
    Partida p(Bosque);
    p.reglas.MarcarParcela({5, 5});
    p.reglas.PulsarParcela({1, 8});
    for (int i = 0; i < Reglas::PasosMecha; ++i) p.reglas.Tic();
    const Tablero& t = p.reglas.Modelo();
    for (int16_t fila = 1; fila <= t.Filas; ++fila)
        for (int16_t col = 1; col <= t.Columnas; ++col) ASSERT_EQ(t.Estado(col, fila), EstadoParcela::Descubierta);
    EXPECT_FALSE(p.reglas.Activo());
    EXPECT_EQ(p.reglas.MechaEncendida(), (Mecha{{1, 8}, 5}));
    EXPECT_EQ(p.reglas.FichaDe({3, 3}), f::Llamas) << "a fire shows its flames";
    EXPECT_EQ(p.reglas.FichaDe({5, 5}), f::Abierta(0)) << "a mark is gone";
}

// The fuse and the owl are values while they last; once settled, the last of each is kept as it ended.
TEST(Reglas, MechaYBuhoDuranLoQueDuran) {
    Partida p(Bosque, {0.85f, 0.55f});
    Reglas& r = p.reglas;
    r.PulsarParcela({1, 8});
    r.Tic();
    r.Tic();
    ASSERT_EQ(r.MechaEncendida(), (Mecha{{1, 8}, 2}));
    r.PulsarParcela({12, 5}); // puts the fuse out, then finds the owl
    EXPECT_EQ(r.MechaEncendida(), std::nullopt);
    EXPECT_EQ(r.UltimaMecha(), (Mecha{{1, 8}, 2}));
    ASSERT_EQ(r.BuhoPendiente(), (Buho{{12, 5}, r.Modelo().IndiceDe(11, 6), 0}));
    EXPECT_EQ(r.Modelo().Contenido(1, 8), Objeto::Nada) << "a lit dynamite is no longer hidden";
    EXPECT_EQ(r.Modelo().Contenido(12, 5), Objeto::Nada);
    r.Tic();
    r.Tic();
    r.Tic();
    EXPECT_EQ(r.BuhoPendiente(), std::nullopt);
    EXPECT_EQ(r.UltimoBuho(), (Buho{{12, 5}, r.Modelo().IndiceDe(11, 6), 3}));
    EXPECT_EQ(r.Modelo().Estado(12, 5), EstadoParcela::Descubierta);
}

// A press whose random draw fails midway hands over what it had done: the fuse it put out is drawn.
TEST(Reglas, UnaPulsacionInterrumpidaEntregaLoHecho) {
    class AzarSeco : public FuenteAzar {
    public:
        float Siguiente() override { throw std::runtime_error("sin azar"); }
    };
    AzarSeco azar;
    Reglas r(Juego, azar);
    r.Modelo().CrearArrays();
    apoyo::PonerTablero(r.Modelo(), Bosque);
    r.Comenzar(std::nullopt);
    r.Activar();
    r.PulsarParcela({1, 8});
    EXPECT_THROW(r.PulsarParcela({12, 5}), std::runtime_error);
    EXPECT_EQ(Textos(r.Interrumpidos()), Textos({Tile(1, 8, f::Abierta(1))}));
    EXPECT_EQ(Textos(r.PulsarParcela({4, 1})), Textos({Tile(4, 1, f::Abierta(2)), Sigue(Efecto::Cerca)}));
    EXPECT_TRUE(r.Interrumpidos().empty()) << "a press that ends leaves nothing interrupted";
}

} // namespace
