// The pointer machine, driven through the host window's events: after every step the faces repainted, the
// button holding the pointer, the pointer shape and the events raised.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/forms/PictureBox.h"
#include "support/Errores.h"
#include "tests/buttons/Mesa.h"

namespace {

using mesa::kFondo;
using mesa::Mesa;
using mesa::Origen;
using platform::PointerShape;

constexpr std::int32_t kZonaX = 10, kZonaY = 10, kAnchoCara = 100;

struct DefBoton {
    std::int32_t izq, arr, der, abj;
    bool sensible, doble;
    std::int32_t mx, my; // a window point that only this button paints
};

enum class Tipo { Mover, Abajo, Arriba, Salida, Reinicio, Hacer };

struct Paso {
    Tipo tipo;
    std::int16_t boton; // Abajo/Arriba: the button that changed; Mover: the buttons held
    float x, y;
    // Per button: '-' not repainted by this step, else the face it was repainted with (Normal, Resaltado,
    // Hundido, Desactivado).
    const char* caras;
    int foco;
    PointerShape puntero;
    const char* eventos;
    const char* marcados = nullptr; // per button '1' toggled on; not checked when null
    int pulsado = -1;               // PulsadoDoble; not checked when negative
    std::function<void(MultiBoton2&)> hacer = {};
};

struct Escenario {
    const char* nombre;
    std::vector<DefBoton> botones;
    std::function<void(MultiBoton2&)> preparar;
    std::vector<Paso> pasos;
};

void PrintTo(const Escenario& c, std::ostream* os) { *os << c.nombre; }

const DefBoton kUno{0, 0, 40, 30, true, false, 30, 25};
const DefBoton kDos{50, 0, 90, 30, true, false, 80, 25};
const DefBoton kUnoDoble{0, 0, 40, 30, true, true, 30, 25};
const DefBoton kDosDoble{50, 0, 90, 30, true, true, 80, 25};
const DefBoton kUnoPlano{0, 0, 40, 30, false, false, 30, 25};
// Inside the zone, over no button.
constexpr float kVacioX = 30, kVacioY = 55;

const auto C = PointerShape::Custom;
const auto D = PointerShape::Default;

std::vector<Escenario> Escenarios() {
    return {
        {"clic_sencillo",
         {kUno},
         {},
         {
             {Tipo::Mover, 0, 30, 25, "R", 1, C, "Mover(1)"},
             {Tipo::Mover, 0, 31, 25, "-", 1, C, "Mover(1)"}, // repainted only the first time
             {Tipo::Abajo, 1, 31, 25, "H", 1, C, "Abajo(1)"},
             {Tipo::Arriba, 1, 31, 25, "R", 1, C, "Arriba(1)"},
             {Tipo::Mover, 0, kVacioX, kVacioY, "N", 0, D, "PerderFoco"},
             {Tipo::Mover, 0, kVacioX, kVacioY + 1, "-", 0, D, ""},
         }},
        {"abajo_en_1_arriba_en_2",
         {kUno, kDos},
         {},
         {
             {Tipo::Mover, 0, 30, 25, "R-", 1, C, "Mover(1)"},
             {Tipo::Abajo, 1, 30, 25, "H-", 1, C, "Abajo(1)"},
             {Tipo::Mover, 1, 80, 25, "--", 1, C, ""}, // dragging changes nothing
             {Tipo::Arriba, 1, 80, 25, "NR", 2, C, ""},
             {Tipo::Mover, 0, 81, 25, "--", 2, C, "Mover(2)"},
         }},
        {"desactivado_tras_sensible",
         {kUno, kDos},
         [](MultiBoton2& m) { m.BotonActivo(2, false); },
         {
             {Tipo::Mover, 0, 30, 25, "R-", 1, C, "Mover(1)"},
             {Tipo::Mover, 0, 80, 25, "N-", 0, D, "PerderFoco"},
             {Tipo::Mover, 0, 81, 25, "--", 0, D, ""},
             {Tipo::Abajo, 1, 81, 25, "--", 0, D, ""},
             {Tipo::Arriba, 1, 81, 25, "--", 0, D, ""},
         }},
        {"no_sensible_alterna_el_foco",
         {kUnoPlano},
         {},
         {
             {Tipo::Mover, 0, 30, 25, "-", 1, D, "Mover(1)"},
             {Tipo::Mover, 0, 31, 25, "N", 0, D, "Mover(1)"},
             {Tipo::Mover, 0, 32, 25, "-", 1, D, "Mover(1)"},
             {Tipo::Abajo, 1, 32, 25, "H", 1, D, "Abajo(1)"},
             {Tipo::Arriba, 1, 32, 25, "N", 0, D, "Arriba(1)"},
         }},
        {"doble_estado_libre",
         {kUnoDoble, kDosDoble},
         {},
         {
             {Tipo::Mover, 0, 30, 25, "R-", 1, C, "Mover(1)", "00", 0},
             {Tipo::Abajo, 1, 30, 25, "H-", 1, C, "Abajo(1)", "00", 1},
             {Tipo::Arriba, 1, 30, 25, "H-", 1, C, "Arriba(1)", "10", 0}, // toggled on: the pressed face
             {Tipo::Mover, 0, kVacioX, kVacioY, "H-", 0, D, "PerderFoco", "10", 0},
             {Tipo::Mover, 0, 80, 25, "-R", 2, C, "Mover(2)", "10", 0},
             {Tipo::Abajo, 1, 80, 25, "-H", 2, C, "Abajo(2)", "10", 2},
             {Tipo::Arriba, 1, 80, 25, "-H", 2, C, "Arriba(2)", "11", 0},
             {Tipo::Mover, 0, 30, 25, "HH", 1, C, "Mover(1)", "11", 0},
             {Tipo::Abajo, 1, 30, 25, "H-", 1, C, "Abajo(1)", "11", 1},
             {Tipo::Arriba, 1, 30, 25, "R-", 1, C, "Arriba(1)", "01", 0}, // toggled off
         }},
        {"doble_estado_solo_uno",
         {kUnoDoble, kDosDoble},
         [](MultiBoton2& m) { m.SoloUnoPulsado = true; },
         {
             {Tipo::Mover, 0, 30, 25, "R-", 1, C, "Mover(1)", "00", 0},
             {Tipo::Abajo, 1, 30, 25, "H-", 1, C, "Abajo(1)", "00", 1},
             {Tipo::Arriba, 1, 30, 25, "H-", 1, C, "Arriba(1)", "10", 0},
             {Tipo::Mover, 0, 80, 25, "HR", 2, C, "Mover(2)", "10", 0},
             {Tipo::Abajo, 1, 80, 25, "-H", 2, C, "Abajo(2)", "10", 2},
             {Tipo::Arriba, 1, 80, 25, "NH", 2, C, "Arriba(2)", "01", 0}, // the other one is let go
             // A click on the one that is on leaves it on, un-highlights it and raises no BotonArriba.
             {Tipo::Abajo, 1, 80, 25, "-H", 2, C, "Abajo(2)", "01", 2},
             {Tipo::Arriba, 1, 80, 25, "-H", 0, D, "", "01", 0},
             {Tipo::Mover, 0, 81, 25, "-H", 2, C, "Mover(2)", "01", 0},
             // The press is answered: further moves over the option keep it lit, as over any button.
             {Tipo::Mover, 0, 82, 25, "--", 2, C, "Mover(2)", "01", 0},
             {Tipo::Mover, 0, 83, 25, "--", 2, C, "Mover(2)", "01", 0},
             {Tipo::Mover, 0, kVacioX, kVacioY, "-H", 0, D, "PerderFoco", "01", 0},
         }},
        {"doble_estado_pendiente",
         {kUnoDoble},
         {},
         {
             {Tipo::Abajo, 1, 30, 25, "H", 1, D, "Abajo(1)", "0", 1},
             {Tipo::Arriba, 1, kVacioX, kVacioY, "N", 0, D, "", "0", 1}, // released elsewhere: still pending
             {Tipo::Mover, 0, 30, 25, "R", 1, C, "Mover(1)", "0", 1},
             // The machine tells no move from a release: the next move over the button completes the toggle.
             {Tipo::Mover, 0, 31, 25, "H", 1, C, "Mover(1)", "1", 0},
         }},
        {"reinicio",
         {kUnoDoble},
         {},
         {
             {Tipo::Mover, 0, 30, 25, "R", 1, C, "Mover(1)", nullptr, 0},
             {Tipo::Abajo, 1, 30, 25, "H", 1, C, "Abajo(1)", nullptr, 1},
             // The reset forgets the pointer without repainting or restoring the pointer shape.
             {Tipo::Reinicio, 0, 0, 0, "-", 0, C, "", "0", 0},
             // The last press is still remembered: the release reports it, but toggles nothing.
             {Tipo::Arriba, 1, 30, 25, "R", 1, C, "Arriba(1)", "0", 0},
             {Tipo::Reinicio, 0, 0, 0, "-", 0, C, "", "0", 0},
             {Tipo::Mover, 0, 31, 25, "-", 0, C, "Mover(1)", "0", 0},
             {Tipo::Mover, 0, kVacioX, kVacioY, "-", 0, C, "PerderFoco", "0", 0},
         }},
        {"solapados",
         {{0, 0, 60, 40, true, false, 20, 20}, {30, 0, 90, 40, true, false, 90, 20}},
         {},
         {
             {Tipo::Mover, 0, 55, 20, "R-", 1, C, "Mover(1)"}, // the lower number wins
             {Tipo::Hacer, 0, 0, 0, "--", 1, C, "", nullptr, -1, [](MultiBoton2& m) { m.BotonBloqueado(1, true); }},
             // Button 1 still takes the point, and then nothing reacts.
             {Tipo::Mover, 0, 56, 20, "--", 1, C, "PerderFoco"},
             {Tipo::Mover, 0, 90, 20, "NR", 2, C, "Mover(2)"},
             {Tipo::Mover, 0, 56, 20, "-N", 0, D, "PerderFoco"},
             {Tipo::Hacer,
              0,
              0,
              0,
              "NN",
              0,
              D,
              "",
              nullptr,
              -1,
              [](MultiBoton2& m) {
                  m.BotonBloqueado(1, false);
                  m.BotonInvisible(1, true);
              }},
             {Tipo::Mover, 0, 56, 20, "--", 0, D, ""},
             {Tipo::Abajo, 1, 56, 20, "--", 0, D, ""},
             {Tipo::Hacer,
              0,
              0,
              0,
              "N-",
              0,
              D,
              "",
              nullptr,
              -1,
              [](MultiBoton2& m) {
                  m.BotonInvisible(1, false);
                  m.BotonActivo(1, false);
                  m.BotonActivo(1, true);
              }},
             {Tipo::Abajo, 1, 56, 20, "H-", 1, D, "Abajo(1)"},
         }},
        {"boton_derecho",
         {kUno},
         {},
         {
             {Tipo::Abajo, 2, 30, 25, "-", 0, D, ""},         // the right button alone is ignored
             {Tipo::Abajo, 3, 30, 25, "H", 1, D, "Abajo(1)"}, // with the left one it is a press
             {Tipo::Arriba, 2, 30, 25, "-", 1, D, ""},
             {Tipo::Arriba, 1, 30, 25, "R", 1, C, "Arriba(1)"},
         }},
        {"fuera_de_la_zona",
         {{0, 0, 100, 60, true, false, 50, 30}},
         {},
         {
             // The zone's own edge passes, the button's edge does not.
             {Tipo::Mover, 0, kZonaX + kAnchoCara, kZonaY + 60, "-", 0, D, ""},
             {Tipo::Mover, 0, kZonaX + 1, kZonaY + 1, "R", 1, C, "Mover(1)"},
             {Tipo::Mover, 0, kZonaX, kZonaY + 1, "N", 0, D, "PerderFoco"},
             {Tipo::Mover, 0, kZonaX + 99, kZonaY + 59, "R", 1, C, "Mover(1)"},
             {Tipo::Mover, 0, 250, 150, "N", 0, D, "PerderFoco"},
         }},
        // The pointer leaves the window: the set lets go as a move off the buttons would, but not while a
        // button is held.
        {"salida_de_la_ventana",
         {kUno, kDosDoble},
         {},
         {
             {Tipo::Mover, 0, 30, 25, "R-", 1, C, "Mover(1)"},
             {Tipo::Salida, 0, 0, 0, "N-", 0, D, "PerderFoco"},
             {Tipo::Salida, 0, 0, 0, "--", 0, D, ""},
             {Tipo::Mover, 0, 80, 25, "-R", 2, C, "Mover(2)", "00", 0},
             {Tipo::Abajo, 1, 80, 25, "-H", 2, C, "Abajo(2)", "00", 2},
             {Tipo::Salida, 0, 0, 0, "--", 2, C, "", "00", 2},
             {Tipo::Arriba, 1, 80, 25, "-H", 2, C, "Arriba(2)", "01", 0},
             {Tipo::Salida, 0, 0, 0, "-H", 0, D, "PerderFoco", "01", 0}, // toggled on: still the pressed face
         }},
        {"apagado",
         {kUno},
         [](MultiBoton2& m) { m.Activo = false; },
         {
             {Tipo::Mover, 0, 30, 25, "-", 0, D, ""},
             {Tipo::Abajo, 1, 30, 25, "-", 0, D, ""},
             {Tipo::Hacer, 0, 0, 0, "-", 0, D, "", nullptr, -1, [](MultiBoton2& m) { m.Activo = true; }},
             {Tipo::Abajo, 1, 30, 25, "H", 1, D, "Abajo(1)"},
         }},
    };
}

class Puntero : public Mesa, public ::testing::WithParamInterface<Escenario> {
protected:
    void Enviar(platform::HostEvent::Kind kind, std::int16_t boton, float x, float y) {
        platform::HostEvent e;
        e.kind = kind;
        e.window = form.Window();
        e.button = boton;
        e.x = x;
        e.y = y;
        host.PushEvent(e);
        app.DoEvents();
    }

    char CaraEn(std::int32_t x, std::int32_t y) {
        const platform::Xrgb p = Pixel(x, y);
        if (p == kFondo) return '-';
        const auto [sx, sy] = Origen(p);
        EXPECT_EQ(sy, y - kZonaY);
        const int cara = (sx - (x - kZonaX)) / kAnchoCara;
        return cara >= 0 && cara < 4 ? "NRHD"[cara] : '?';
    }
};

TEST_P(Puntero, SecuenciaDeEventos) {
    const Escenario& e = GetParam();
    mb.Inicializar(form, kZonaX, kZonaY, mesa::ImagenCodificada(4 * kAnchoCara, 60), "0123");
    for (const DefBoton& b : e.botones) mb.AñadirBoton(b.izq, b.arr, b.der, b.abj, b.sensible, b.doble);
    if (e.preparar) e.preparar(mb);

    std::vector<std::string> eventos;
    auto anota = [&](const char* nombre) {
        return [&eventos, nombre](std::int16_t id) {
            eventos.push_back(std::string(nombre) + "(" + std::to_string(id) + ")");
        };
    };
    auto s1 = mb.BotonAbajo.Subscribe(anota("Abajo"));
    auto s2 = mb.BotonArriba.Subscribe(anota("Arriba"));
    auto s3 = mb.MoverBoton.Subscribe(anota("Mover"));
    auto s4 = mb.PerderFoco.Subscribe([&eventos] { eventos.push_back("PerderFoco"); });

    int n = 0;
    for (const Paso& p : e.pasos) {
        ++n;
        eventos.clear();
        Cliente().Fill(kFondo);
        switch (p.tipo) {
        case Tipo::Mover: Enviar(platform::HostEvent::Kind::MouseMove, p.boton, p.x, p.y); break;
        case Tipo::Abajo: Enviar(platform::HostEvent::Kind::MouseDown, p.boton, p.x, p.y); break;
        case Tipo::Arriba: Enviar(platform::HostEvent::Kind::MouseUp, p.boton, p.x, p.y); break;
        case Tipo::Salida: Enviar(platform::HostEvent::Kind::MouseLeave, 0, 0, 0); break;
        case Tipo::Reinicio: EXPECT_EQ(mb.ActuarControl(-999, -999, false), 0); break;
        case Tipo::Hacer: p.hacer(mb); break;
        }

        std::string caras;
        for (const DefBoton& b : e.botones) caras += CaraEn(b.mx, b.my);
        std::string todos;
        for (const auto& ev : eventos) todos += (todos.empty() ? "" : " ") + ev;

        SCOPED_TRACE("step " + std::to_string(n));
        EXPECT_EQ(caras, p.caras);
        EXPECT_EQ(mb.BotonConPuntero(), p.foco);
        EXPECT_EQ(app.GetScreen().MousePointer(), p.puntero);
        EXPECT_EQ(todos, p.eventos);
        if (p.marcados) {
            std::string marcados;
            for (std::int16_t k = 1; k <= mb.NumBotones(); ++k) marcados += mb.Datos(k).Marcado ? '1' : '0';
            EXPECT_EQ(marcados, p.marcados);
        }
        if (p.pulsado >= 0) {
            EXPECT_EQ(mb.BotonPendiente(), p.pulsado);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Tabla, Puntero, ::testing::ValuesIn(Escenarios()),
                         [](const auto& info) { return std::string(info.param.nombre); });

using PunteroSuelto = Mesa;

// Removing buttons forgets every number the pointer state held, so no later event reaches a removed button.
TEST_F(PunteroSuelto, BotonesRetiradosNoRecibenEventos) {
    auto imagen = mesa::ImagenCodificada(400, 60);
    mb.Inicializar(form, kZonaX, kZonaY, imagen, "0123");
    mb.AñadirBoton(0, 0, 40, 30, true, true);
    mb.AñadirBoton(50, 0, 90, 30, true, false);
    mb.AñadirBoton(50, 35, 90, 58, true, false);

    // The pointer rests on button 3, then the set is refilled with one button.
    mb.Frm_MouseMove(0, 0, 80, 55);
    ASSERT_EQ(mb.BotonConPuntero(), 3);
    mb.EliminarBotones();
    mb.AñadirBoton(0, 0, 40, 30, true, false);
    EXPECT_EQ(mb.BotonConPuntero(), 0);
    EXPECT_NO_THROW(mb.Frm_MouseMove(0, 0, 80, 56));

    // A press whose button is replaced before the release reports no BotonArriba for the newcomer.
    int arriba = 0;
    auto s = mb.BotonArriba.Subscribe([&](std::int16_t) { ++arriba; });
    auto r = mb.BotonAbajo.Subscribe([&](std::int16_t) { mb.AñadirBotonUnico(true, false); });
    mb.Frm_MouseDown(1, 0, 30, 25);
    mb.Frm_MouseUp(1, 0, 30, 25);
    EXPECT_EQ(arriba, 0);
    r.Reset();

    // A two-state press left pending is not carried over to the button that takes its number.
    mb.Inicializar(form, kZonaX, kZonaY, imagen, "0123");
    mb.AñadirBoton(0, 0, 40, 30, true, true);
    mb.Frm_MouseDown(1, 0, 30, 25);
    mb.Frm_MouseUp(1, 0, kVacioX, kVacioY); // released elsewhere: still pending
    ASSERT_EQ(mb.BotonPendiente(), 1);
    mb.EliminarBotones();
    mb.AñadirBoton(0, 0, 40, 30, true, true);
    mb.Frm_MouseMove(0, 0, 30, 25);
    mb.Frm_MouseMove(0, 0, 31, 25);
    mb.Frm_MouseUp(1, 0, 31, 25);
    EXPECT_FALSE(mb.Datos(1).Marcado);
}

// A pending two-state press belongs to its own button: coming back over it while another button holds the
// pointer does not toggle that other button.
TEST_F(PunteroSuelto, PulsacionPendienteNoCambiaOtroBoton) {
    mb.Inicializar(form, kZonaX, kZonaY, mesa::ImagenCodificada(400, 60), "0123");
    mb.AñadirBoton(0, 0, 40, 30, true, true);
    mb.AñadirBoton(50, 0, 90, 30, true, true);
    mb.Frm_MouseDown(1, 0, 30, 25);
    mb.Frm_MouseUp(1, 0, 80, 25); // released over button 2, which now holds the pointer
    ASSERT_EQ(mb.BotonConPuntero(), 2);
    mb.Frm_MouseMove(0, 0, 30, 25);
    EXPECT_FALSE(mb.Datos(2).Marcado);
    EXPECT_FALSE(mb.Datos(1).Marcado);
    EXPECT_EQ(mb.BotonConPuntero(), 1);
}

// A handler may destroy the set (and close its window) while the set is raising the event.
TEST_F(PunteroSuelto, ManejadorQueDestruyeElConjunto) {
    struct Caso {
        const char* que;
        std::function<void(MultiBoton2&)> gesto;
        int cual; // 0 BotonAbajo, 1 BotonArriba, 2 MoverBoton, 3 PerderFoco
    };
    const Caso casos[] = {
        {"abajo", [](MultiBoton2& m) { m.Frm_MouseDown(1, 0, 30, 25); }, 0},
        {"arriba",
         [](MultiBoton2& m) {
             m.Frm_MouseDown(1, 0, 30, 25);
             m.Frm_MouseUp(1, 0, 30, 25);
         },
         1},
        {"mover", [](MultiBoton2& m) { m.Frm_MouseMove(0, 0, 30, 25); }, 2},
        {"perder",
         [](MultiBoton2& m) {
             m.Frm_MouseMove(0, 0, 30, 25);
             m.Frm_MouseMove(0, 0, kVacioX, kVacioY);
         },
         3},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.que);
        auto ventana = std::make_unique<platform::Form>();
        ventana->SetOuterSize(200, 100);
        ventana->Load();
        auto conjunto = std::make_unique<MultiBoton2>();
        conjunto->Inicializar(*ventana, kZonaX, kZonaY, mesa::ImagenCodificada(400, 60), "0123");
        conjunto->AñadirBoton(0, 0, 40, 30, true, false);
        auto cierra = [&] {
            ventana->Unload();
            conjunto.reset();
        };
        platform::Subscription s;
        if (c.cual == 0) s = conjunto->BotonAbajo.Subscribe([&](std::int16_t) { cierra(); });
        if (c.cual == 1) s = conjunto->BotonArriba.Subscribe([&](std::int16_t) { cierra(); });
        if (c.cual == 2) s = conjunto->MoverBoton.Subscribe([&](std::int16_t) { cierra(); });
        if (c.cual == 3) s = conjunto->PerderFoco.Subscribe([&] { cierra(); });
        MultiBoton2* m = conjunto.get();
        c.gesto(*m); // runs under the address sanitizer in the asan preset
        EXPECT_EQ(conjunto, nullptr);
        EXPECT_FALSE(ventana->Loaded());
    }
}

// The window's pointer events reach the set only while the set lives.
TEST_F(PunteroSuelto, LaSuscripcionTerminaConElConjunto) {
    auto conjunto = std::make_unique<MultiBoton2>();
    conjunto->Inicializar(form, kZonaX, kZonaY, mesa::ImagenCodificada(400, 60), "0123");
    conjunto->AñadirBoton(0, 0, 40, 30, true, false);
    EXPECT_TRUE(form.MouseMove.HasListeners());
    conjunto.reset();
    EXPECT_FALSE(form.MouseMove.HasListeners());
    form.MouseMove.Raise(0, 0, 30, 25);
}

// Hit testing on outlines: the region of the polygon decides, and an outline of 17 points fails.
TEST_F(PunteroSuelto, PoligonosYSusErrores) {
    mb.Inicializar(form, kZonaX, kZonaY, mesa::ImagenCodificada(400, 60), "0123");
    mb.AñadirBoton(0, 0, 100, 60, true, false, "   0   0  50   0   0  50", "");
    mb.AñadirBoton(0, 0, 100, 60, true, false);
    EXPECT_EQ(mb.BotonCoordenadas(kZonaX + 5, kZonaY + 5), 1);
    EXPECT_EQ(mb.BotonCoordenadas(kZonaX + 60, kZonaY + 40), 2); // outside the triangle, inside the rectangle

    std::string diecisiete;
    for (int i = 0; i < 17; ++i) diecisiete += "  10  10";
    mb.AñadirBoton(0, 0, 100, 60, true, false, diecisiete, "");
    std::string dieciseis = diecisiete.substr(0, 16 * 8) + "1234567"; // trailing characters are ignored
    mb.AñadirBoton(0, 0, 100, 60, true, false, dieciseis, "");
    // The zone's corner lies outside buttons 1 and 2, so the hit test reaches button 3; so does the painter.
    EXPECT_THROW(mb.BotonCoordenadas(kZonaX + 100, kZonaY + 60), support::ErrorFueraDeRango);
    EXPECT_THROW(mb.Pintar(), support::ErrorFueraDeRango);
    // Sixteen points make a region, here of no area: the button alone paints nothing, where a button
    // without one would paint its whole rectangle. Button 3 is hidden first: each hiding repaints the set.
    for (const std::int16_t k : {3, 2, 1}) mb.BotonInvisible(static_cast<std::int16_t>(k), true);
    Cliente().Fill(kFondo);
    mb.Pintar();
    EXPECT_EQ(Cliente(), platform::Bitmap(Cliente().Width(), Cliente().Height(), kFondo));
}

} // namespace

// A child surface that covers part of a button hides the moves over it from the host window: the set lets
// go when the pointer goes onto it, whether it goes there moving or at the release of a press.
TEST_F(PunteroSuelto, UnaSuperficieEncimaDelBotonLoApaga) {
    platform::PictureBox encima(form);
    encima.Move(kZonaX + 30, 0, 200, 200); // over the right part of button 1 (window x 10..50)
    mb.Inicializar(form, kZonaX, kZonaY, mesa::ImagenCodificada(400, 60), "0123");
    mb.AñadirBoton(0, 0, 40, 30, true, false);
    int perdidas = 0, arribas = 0;
    auto s1 = mb.PerderFoco.Subscribe([&] { ++perdidas; });
    auto s2 = mb.BotonArriba.Subscribe([&](std::int16_t) { ++arribas; });
    auto enviar = [&](platform::HostEvent::Kind k, std::int16_t b, float x, float y) {
        host.PushEvent({k, form.Window(), b, 0, x, y});
        app.DoEvents();
    };
    auto cara = [&] { return mesa::Origen(Pixel(kZonaX + 10, kZonaY + 10)).first - 10; }; // face column
    using K = platform::HostEvent::Kind;

    enviar(K::MouseMove, 0, kZonaX + 10, kZonaY + 10);
    ASSERT_EQ(cara(), kAnchoCara);
    EXPECT_EQ(host.Pointer(), PointerShape::Custom);
    enviar(K::MouseMove, 0, kZonaX + 35, kZonaY + 10); // onto the surface, still inside the button's rectangle
    EXPECT_EQ(cara(), 0);
    EXPECT_EQ(host.Pointer(), PointerShape::Default);
    EXPECT_EQ(mb.BotonConPuntero(), 0);
    EXPECT_EQ(perdidas, 1);

    // Pressed, dragged onto the surface and released there: the release is the window's, over the button's
    // rectangle, and still the button ends in its normal face with the default pointer.
    enviar(K::MouseMove, 0, kZonaX + 10, kZonaY + 10);
    enviar(K::MouseDown, 1, kZonaX + 10, kZonaY + 10);
    enviar(K::MouseMove, 1, kZonaX + 35, kZonaY + 10);
    enviar(K::MouseUp, 1, kZonaX + 35, kZonaY + 10);
    EXPECT_EQ(arribas, 1);
    EXPECT_EQ(cara(), 0);
    EXPECT_EQ(host.Pointer(), PointerShape::Default);
    EXPECT_EQ(perdidas, 2);
}
