// A game of Minas on the headless host, started the way the program starts it, on a board that the test
// writes itself.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "game/Minas.h"
#include "platform/Application.h"
#include "platform/HeadlessHost.h"

class AzarFijo : public FuenteAzar {
public:
    explicit AzarFijo(std::vector<float> v = {0.5f}) : v_(std::move(v)) {}
    float Siguiente() override { return i_ < v_.size() ? v_[i_++] : v_.back(); }

private:
    std::vector<float> v_;
    size_t i_ = 0;
};

// Every effect as one line, in the order the game performs them.
class Registro : public ObservadorTraza {
public:
    std::vector<std::string> lineas;
    void Ficha(int16_t c, int16_t f, int16_t tc, int16_t tf) override {
        lineas.push_back("ficha " + std::to_string(c) + " " + std::to_string(f) + " " + std::to_string(tc) + " " +
                         std::to_string(tf));
    }
    void Rejilla() override { lineas.push_back("rejilla"); }
    void Sonido(int16_t n, bool espera) override {
        lineas.push_back("sonido " + std::to_string(n) + (espera ? " espera" : " sigue"));
    }
    void Reloj(std::string_view t) override { lineas.push_back("reloj " + std::string(t)); }
    void Ganada() override { lineas.push_back("ganada"); }
    void Perdida() override { lineas.push_back("perdida"); }
    void Resultado(std::string_view t) override { lineas.push_back("resultado " + std::string(t)); }
    void Cerrado() override { lineas.push_back("cerrado"); }
    bool Contiene(const std::string& l) const {
        for (const auto& x : lineas)
            if (x == l) return true;
        return false;
    }
};

// Points the platform's font folder at a private temporary folder for the whole test program.
inline void CarpetaDeFuentesPrivada() {
    static const std::string carpeta = [] {
        std::string plantilla = (std::filesystem::temp_directory_path() / "ascuera-juego-XXXXXX").string();
        const char* hecha = mkdtemp(plantilla.data());
        return std::string(hecha ? hecha : plantilla.c_str());
    }();
    setenv("XDG_DATA_HOME", carpeta.c_str(), 1);
}

struct Partida {
    // 10 rows of 12 characters: . F D O
    explicit Partida(std::vector<std::string> filas = {}, platform::HeadlessOptions opciones = Marco(),
                     std::vector<float> azar = {0.5f}, std::optional<std::pair<int16_t, int16_t>> pista = {{6, 5}})
        : host(Opciones(opciones)), app(host), azar(std::move(azar)) {
        OpcionesMinas o;
        o.azar = &this->azar;
        o.traza = &registro;
        o.pista = pista;
        o.cerrarResultado = true;
        o.reparto = [filas](Tablero& t) {
            for (int16_t f = 1; f <= static_cast<int16_t>(filas.size()); ++f)
                for (int16_t c = 1; c <= 12; ++c) {
                    const char ch = filas[f - 1][c - 1];
                    t.Contenido(c, f) = ch == 'F' ? Objeto::Incendio : ch == 'D' ? Objeto::Dinamita
                                      : ch == 'O' ? Objeto::Buho : Objeto::Nada;
                }
        };
        minas = std::make_unique<Minas>(std::move(o));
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
        CarpetaDeFuentesPrivada();
        return o;
    }

    void Empezar() { minas->Timer2_Timer(); }
    void Clic(int16_t boton, int16_t col, int16_t fila) {
        const float x = static_cast<float>((col - 1) * 51 + 26), y = static_cast<float>((fila - 1) * 51 + 26);
        minas->picTabla_MouseDown(boton, 0, x, y);
        minas->picTabla_MouseUp(boton, 0, x, y);
    }
    const platform::Bitmap& Superficie() { return *minas->Superficie().SurfaceBitmap(); }
    const platform::Bitmap& Ventana() { return *minas->ClientBitmap(); }

    platform::HeadlessHost host;
    platform::Application app;
    AzarFijo azar;
    Registro registro;
    std::unique_ptr<Minas> minas;
};
