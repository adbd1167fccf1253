// The font table and the installation into the platform's font folder. Installation and removal never
// stop at a failing step: each file or font call that fails is skipped and the next one runs.

#include "ui/fonts/GestorFuentes.h"

#include <unistd.h>

#include <algorithm>
#include <exception>
#include <filesystem>
#include <system_error>

#include "platform/Application.h"
#include "platform/FontSystem.h"
#include "support/Numeros.h"

namespace fs = std::filesystem;

namespace {

constexpr std::size_t CrecimientoTabla = 3;
constexpr char Separador = '*';

// The font resource file of file position j of entry Id: "fnt", the Id with at least two digits, then j.
std::string NombreFot(const std::string& dirSistema, std::uint8_t id, std::int16_t j) {
    std::string nombre = dirSistema;
    nombre += "fnt";
    if (id < 10) nombre += '0';
    nombre += std::to_string(id);
    nombre += std::to_string(j);
    nombre += ".fot";
    return nombre;
}

template <class Paso> void Saltando(Paso&& paso) noexcept {
    try {
        paso();
    } catch (const std::exception&) {
        // a failing step is skipped
    }
}

// Deletes a file, never a folder: an empty file name leaves the font folder itself as the path.
void BorrarFichero(const std::string& ruta) { ::unlink(ruta.c_str()); }

// A copy that replaces the destination by renaming over it, so that a font file still open or mapped by
// the text renderer keeps its old contents instead of being rewritten under it.
void CopiarReemplazando(const std::string& origen, const std::string& destino) {
    const std::string temporal = destino + ".ascuera-copia";
    std::error_code ec;
    if (!fs::copy_file(origen, temporal, fs::copy_options::overwrite_existing, ec)) {
        BorrarFichero(temporal);
        return;
    }
    fs::rename(temporal, destino, ec);
    if (ec) BorrarFichero(temporal);
}

// The counterpart of "archive only": readable by everybody, writable by the owner, nothing else. A folder
// is left alone, since those bits would make it unusable.
void NormalizarPermisos(const std::string& ruta) {
    std::error_code ec;
    if (fs::is_directory(ruta, ec)) return;
    fs::permissions(ruta,
                    fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read | fs::perms::others_read,
                    fs::perm_options::replace,
                    ec);
}

} // namespace

GestorFuentes::GestorFuentes() { TablaFuentes.reserve(CrecimientoTabla); }

void GestorFuentes::AñadirFuente(std::int16_t idF, const std::string& NbF, const std::string& FcF) {
    if (TablaFuentes.size() == TablaFuentes.capacity())
        TablaFuentes.reserve(TablaFuentes.capacity() + CrecimientoTabla);
    const bool repetido =
        std::any_of(TablaFuentes.begin(), TablaFuentes.end(), [idF](const EntradaFuente& e) { return e.Id == idF; });
    if (idF < 1 || idF > 255 || repetido) {
        // No window is handed to the font list: the message box is the running application's.
        platform::Application::Current().MessageBox("Se requiere un Id de fuente único entre 1 y 255");
        return;
    }
    TablaFuentes.push_back({static_cast<std::uint8_t>(idF), NbF, FcF});
}

const EntradaFuente* GestorFuentes::Buscar(std::int16_t idF) const {
    if (TablaFuentes.empty() || idF < 1 || idF > 255) return nullptr;
    const auto it =
        std::find_if(TablaFuentes.begin(), TablaFuentes.end(), [idF](const EntradaFuente& e) { return e.Id == idF; });
    return it == TablaFuentes.end() ? nullptr : &*it;
}

std::string GestorFuentes::NombreFuente(std::int16_t idF) const {
    const EntradaFuente* entrada = Buscar(idF);
    return entrada ? entrada->Nombre : std::string();
}

std::int16_t GestorFuentes::NumFicheros(std::size_t entrada) const {
    const std::string& lista = TablaFuentes.at(entrada - 1).Ficheros;
    return support::AInt16(static_cast<long long>(std::count(lista.begin(), lista.end(), Separador)) + 1);
}

std::string GestorFuentes::NombreFichero(std::size_t entrada, std::int16_t fichero) const {
    const std::string& lista = TablaFuentes.at(entrada - 1).Ficheros;
    std::size_t inicio = 0;
    for (std::int16_t saltados = 1; saltados < fichero && inicio <= lista.size(); ++saltados) {
        const std::size_t siguiente = lista.find(Separador, inicio);
        inicio = siguiente == std::string::npos ? lista.size() + 1 : siguiente + 1;
    }
    if (inicio > lista.size()) return {};
    const std::size_t fin = lista.find(Separador, inicio);
    return lista.substr(inicio, fin == std::string::npos ? std::string::npos : fin - inicio);
}

std::string GestorFuentes::CarpetaDeFuentes() const { return platform::fonts::UserFontFolder(); }

std::optional<std::string> GestorFuentes::DirSistema() const {
    // No length limit: the folder is whatever the platform names, however deep the user's home lies.
    std::string dir = CarpetaDeFuentes();
    if (dir.empty()) return std::nullopt;
    if (dir.back() != '/') dir += '/';
    return dir;
}

std::string GestorFuentes::TomarDirSistema() const { return DirSistema().value_or("/"); }

void GestorFuentes::ParaCadaFichero(const std::function<void(std::size_t, const EntradaFuente&, std::int16_t)>& paso) {
    for (std::size_t i = 1; i <= TablaFuentes.size(); ++i) {
        const EntradaFuente& entrada = TablaFuentes[i - 1];
        if (entrada.Ficheros.empty()) continue;
        Saltando([&] {
            const std::int16_t n = NumFicheros(i);
            for (std::int16_t j = 1; j <= n; ++j) paso(i, entrada, j);
        });
    }
}

void GestorFuentes::BorrarFicherosFot() {
    if (TablaFuentes.empty()) return;
    const auto carpeta = DirSistema();
    if (!carpeta) return;
    const std::string& dirSistema = *carpeta;
    ParaCadaFichero([&](std::size_t, const EntradaFuente& entrada, std::int16_t j) {
        BorrarFichero(NombreFot(dirSistema, entrada.Id, j));
    });
}

void GestorFuentes::CargarFuentes() {
    Saltando([&] {
        if (TablaFuentes.empty()) return;
        // Without a font folder the paths would start at the file system's root: nothing is installed.
        const auto carpeta = DirSistema();
        if (!carpeta) return;
        const std::string& dirSistema = *carpeta;
        BorrarFicherosFot();
        bool cambiado = false;
        ParaCadaFichero([&](std::size_t i, const EntradaFuente& entrada, std::int16_t j) {
            const std::string nombre = NombreFichero(i, j);
            const std::string copia = dirSistema + nombre;
            const std::string fot = NombreFot(dirSistema, entrada.Id, j);
            Saltando([&] { CopiarReemplazando(Ruta + nombre, copia); });
            Saltando([&] { NormalizarPermisos(copia); });
            Saltando([&] { platform::fonts::CreateScalableFontResource(fot, copia); });
            Saltando([&] { platform::fonts::AddFontResource(fot); });
            cambiado = true;
        });
        if (cambiado) AnunciarCambio();
    });
}

void GestorFuentes::BorrarFuentes() {
    Saltando([&] {
        if (TablaFuentes.empty()) return;
        const auto carpeta = DirSistema();
        if (!carpeta) return;
        const std::string& dirSistema = *carpeta;
        bool cambiado = false;
        ParaCadaFichero([&](std::size_t i, const EntradaFuente& entrada, std::int16_t j) {
            const std::string fot = NombreFot(dirSistema, entrada.Id, j);
            Saltando([&] { platform::fonts::RemoveFontResource(fot); });
            BorrarFichero(fot);
            if (BorrarFuentesDisco) Saltando([&] { BorrarFichero(dirSistema + NombreFichero(i, j)); });
            cambiado = true;
        });
        if (cambiado) AnunciarCambio();
    });
}

void GestorFuentes::AnunciarCambio() { platform::fonts::BroadcastFontChange(); }
