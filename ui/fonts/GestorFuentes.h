#pragma once
// The font manager: display fonts that ship as files beside the program, installed into the platform's
// font folder under a small numeric Id, and the font objects and device fonts built from them.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/drawing/DeviceContext.h"
#include "platform/drawing/Font.h"
#include "ui/fonts/Valor.h"

namespace platform {
class Form;
}

struct EntradaFuente {
    std::uint8_t Id = 0;
    std::string Nombre;   // the face name the installed font is known by
    std::string Ficheros; // file names relative to Ruta, separated by '*'
};

class GestorFuentes {
public:
    GestorFuentes();
    virtual ~GestorFuentes() = default;

    // Folder of the font files, used as a plain prefix: it must end with the separator.
    std::string Ruta;
    // When true, BorrarFuentes also deletes the installed copies of the font files.
    bool BorrarFuentesDisco = true;

    // An Id outside 1..255 or already present is refused with a message box, and nothing is added.
    void AñadirFuente(std::int16_t idF, const std::string& NbF, const std::string& FcF);
    std::uint8_t NumFuentes() const { return static_cast<std::uint8_t>(TablaFuentes.size()); }
    std::string NombreFuente(std::int16_t idF) const;

    // Every failing file or font step is skipped; neither reports an error. Where the platform names no
    // font folder, neither touches a file nor announces anything: the faces keep their substitutes.
    void CargarFuentes();
    void BorrarFuentes();

    // The platform's font folder, always ending with '/'; "/" alone where the platform names none, a
    // folder that installation and removal then leave alone.
    std::string TomarDirSistema() const;

    // For an Id that is not in the table: a fresh font object, and no device or window font is touched.
    // A value that does not convert throws support::ErrorConversion, a height beyond 16 bits
    // support::ErrorDesbordamiento; the window keeps the settings made before the failing one.
    // Sizes given to Fuente and EstablecerFuenteForm are scaled by FactorTamaño unless it is 0.
    platform::StdFont Fuente(std::int16_t idF, const Opcional& PTam = std::nullopt,
                             const Opcional& PBold = std::nullopt, const Opcional& PItalic = std::nullopt,
                             const Opcional& PSubrayado = std::nullopt) const;
    void CambiarFuenteAPI(platform::DeviceContext& DC, std::int16_t idF, const Opcional& PTam = std::nullopt,
                          const Opcional& PBold = std::nullopt, const Opcional& PItalic = std::nullopt,
                          const Opcional& PSubrayado = std::nullopt, const Opcional& PTachado = std::nullopt) const;
    void EstablecerFuenteForm(platform::Form& Frm, std::int16_t idF, const Opcional& PTam = std::nullopt,
                              const Opcional& PBold = std::nullopt, const Opcional& PItalic = std::nullopt,
                              const Opcional& PSubrayado = std::nullopt) const;
    // Measures a sample in 14-point Arial and sets FactorTamaño from it; returns the width in pixels.
    float AjustarTamañoBase();

    float FactorTamaño() const { return factorTamaño_; }

protected:
    std::int16_t NumFicheros(std::size_t entrada) const;                        // positions from 1
    std::string NombreFichero(std::size_t entrada, std::int16_t fichero) const; // positions from 1

    // Seams of the platform that tests observe or replace.
    virtual std::string CarpetaDeFuentes() const; // empty where the platform names none
    virtual void AnunciarCambio();
    virtual platform::DeviceContext ContextoEscritorio();
    virtual std::int32_t MedirMuestra(const platform::DeviceContext& dc, std::string_view muestra);

    float factorTamaño_ = 0;

private:
    std::optional<std::string> DirSistema() const; // nothing where the platform names no folder
    void BorrarFicherosFot();
    // Every file position j of every entry whose file list is not empty, in table order; a step that
    // fails for an entry skips the rest of that entry.
    void ParaCadaFichero(const std::function<void(std::size_t, const EntradaFuente&, std::int16_t)>& paso);
    const EntradaFuente* Buscar(std::int16_t idF) const;
    float TamañoEscalado(const Valor& PTam) const;

    std::vector<EntradaFuente> TablaFuentes;
};
