#pragma once
// What the font manager's tests share: a private temporary world (home, data and cache folders, a
// fontconfig configuration of its own) and a manager whose platform seams the tests can watch.

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/forms/Application.h"
#include "platform/forms/HeadlessHost.h"
#include "ui/fonts/GestorFuentes.h"

namespace prueba {

namespace fs = std::filesystem;

struct Mundo {
    fs::path raiz;
    // A real font file that the tests' fontconfig configuration does not know, and the family it defines;
    // empty where the machine has none.
    std::string fuenteReal;
    std::string familiaReal;
    std::string porQueNoHayFuente;
};
const Mundo& MundoDePrueba();

void Escribir(const fs::path& ruta, std::string_view contenido);
std::string Leer(const fs::path& ruta);
fs::perms Permisos(const fs::path& ruta);

class GestorObservado : public GestorFuentes {
public:
    using GestorFuentes::NombreFichero;
    using GestorFuentes::NumFicheros;

    int anuncios = 0;
    int dpiEscritorio = 96;
    std::optional<std::int32_t> anchoInyectado;
    std::optional<platform::LogFont> fuenteMedida;
    std::string muestraMedida;

    void FijarFactor(float factor) { factorTamaño_ = factor; }

protected:
    void AnunciarCambio() override {
        ++anuncios;
        GestorFuentes::AnunciarCambio();
    }
    platform::DeviceContext ContextoEscritorio() override;
    std::int32_t MedirMuestra(const platform::DeviceContext& dc, std::string_view muestra) override;
};

// Each test gets fresh home and data folders, hence a fresh, empty font folder, and an application on the
// headless host for the message box.
class FuentesTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    fs::path Carpeta() const { return carpeta_; }
    fs::path Origen() const { return carpeta_ / "juego"; } // the program's folder, Ruta with a '/'
    fs::path Sistema() const { return carpeta_ / "datos" / "fonts"; }
    std::string Ruta() const { return Origen().string() + "/"; }

    platform::HeadlessHost host_;
    std::unique_ptr<platform::Application> app_;

private:
    fs::path carpeta_;
};

} // namespace prueba
