// A game of Minas on the headless host, started the way the program starts it, on a board that the test
// writes itself.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "game/Minas.h"
#include "platform/forms/Application.h"
#include "platform/forms/HeadlessHost.h"
#include "tests/apoyo/Apoyo.h"
#include "tests/apoyo/ApoyoJuego.h"

using apoyo::AzarFijo;
using apoyo::Registro;

struct Partida {
    // 10 rows of 12 characters: . F D O. resultado null: the window closed as soon as it is shown.
    explicit Partida(std::vector<std::string> filas = {}, platform::HeadlessOptions opciones = Marco(),
                     std::vector<float> azar = {0.5f}, std::optional<Parcela> pista = Parcela{6, 5},
                     MostradorResultado* resultado = nullptr)
        : host(Opciones(opciones)), app(host), azar(std::move(azar)), reparto(std::move(filas), pista) {
        minas = std::make_unique<Minas>(ColaboradoresMinas{.azar = &this->azar,
                                                           .reparto = &reparto,
                                                           .resultado = resultado ? resultado : &cerrado,
                                                           .traza = &registro});
        minas->Show();
    }

    // The frame of a window with a border: 800 x 600 outside, 794 x 572 inside.
    static platform::HeadlessOptions Marco() {
        platform::HeadlessOptions o;
        o.frameWidth = 6;
        o.frameHeight = 28;
        return o;
    }
    static platform::HeadlessOptions Opciones(platform::HeadlessOptions o) {
        apoyo::CarpetaDeFuentesPrivada();
        return o;
    }

    void Empezar() { minas->Timer2_Timer(); }
    void Clic(int16_t boton, int16_t col, int16_t fila) {
        const PuntoSuperficie centro = Tablero::CentroDe({col, fila});
        const auto x = static_cast<float>(centro.x), y = static_cast<float>(centro.y);
        minas->picTabla_MouseDown(boton, 0, x, y);
        minas->picTabla_MouseUp(boton, 0, x, y);
    }
    const platform::Bitmap& Superficie() { return *minas->Superficie().SurfaceBitmap(); }
    const platform::Bitmap& Ventana() { return *minas->ClientBitmap(); }

    platform::HeadlessHost host;
    platform::Application app;
    AzarFijo azar;
    apoyo::RepartoFijo reparto;
    apoyo::ResultadoCerrado cerrado;
    Registro registro;
    std::unique_ptr<Minas> minas;
};
