// The font table and the installation into the platform's font folder. Installation and removal never
// stop at a failing step: each file or font call that fails is skipped and the next one runs.

#include "ui/fonts/GestorFuentes.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <exception>
#include <random>
#include <utility>

#include "platform/drawing/FontSystem.h"
#include "platform/forms/Application.h"
#include "support/Numeros.h"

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

// A file descriptor that closes itself.
class Descriptor {
public:
    explicit Descriptor(int fd = -1) : fd_(fd) {}
    ~Descriptor() {
        if (fd_ >= 0) ::close(fd_);
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int get() const { return fd_; }
    explicit operator bool() const { return fd_ >= 0; }

private:
    int fd_;
};

constexpr mode_t ModoInstalado = 0644;

// The folder and the last name of a path in it.
std::pair<std::string, std::string> Partir(const std::string& ruta) {
    const std::size_t barra = ruta.rfind('/');
    if (barra == std::string::npos) return {".", ruta};
    return {barra == 0 ? "/" : ruta.substr(0, barra), ruta.substr(barra + 1)};
}

bool LeerTodo(int fd, std::string& destino) {
    char bloque[1 << 16];
    for (;;) {
        const ssize_t leidos = ::read(fd, bloque, sizeof bloque);
        if (leidos == 0) return true;
        if (leidos < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        destino.append(bloque, static_cast<std::size_t>(leidos));
    }
}

bool EscribirTodo(int fd, const std::string& datos) {
    std::size_t hecho = 0;
    while (hecho < datos.size()) {
        const ssize_t escritos = ::write(fd, datos.data() + hecho, datos.size() - hecho);
        if (escritos < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        hecho += static_cast<std::size_t>(escritos);
    }
    return true;
}

// Whether the name in the folder is a regular file (not a link to one) holding exactly these bytes.
bool TieneLosMismosBytes(int carpeta, const std::string& nombre, const std::string& datos) {
    const Descriptor fd(::openat(carpeta, nombre.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    struct stat info {};
    if (!fd || ::fstat(fd.get(), &info) != 0 || !S_ISREG(info.st_mode)) return false;
    if (static_cast<std::uint64_t>(info.st_size) != datos.size()) return false;
    std::string actual;
    actual.reserve(datos.size());
    return LeerTodo(fd.get(), actual) && actual == datos;
}

// Installs a copy of the source under the destination's name. Other running copies of the game map the
// installed file and read it from other starts at any moment, and the folder belongs to the user, who may
// have left anything under any name there. So a copy that already holds the same bytes is not touched;
// otherwise the bytes go to a temporary file that only this call can have created, and a rename puts it in
// place: the old file's readers keep the old file whole, and a link under either name is never followed.
void CopiarReemplazando(const std::string& origen, const std::string& destino) {
    std::string datos;
    {
        const Descriptor fuente(::open(origen.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
        struct stat info {};
        if (!fuente || ::fstat(fuente.get(), &info) != 0 || !S_ISREG(info.st_mode)) return;
        if (!LeerTodo(fuente.get(), datos)) return;
    }
    const auto [dir, nombre] = Partir(destino);
    if (nombre.empty()) return;
    const Descriptor carpeta(::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!carpeta || TieneLosMismosBytes(carpeta.get(), nombre, datos)) return;

    // A leading dot keeps a font scan from reading the file before it is complete.
    std::random_device azar;
    for (int intento = 0; intento < 16; ++intento) {
        char sufijo[20];
        std::snprintf(sufijo, sizeof sufijo, ".%08x%04x", azar(), static_cast<unsigned>(::getpid()) & 0xFFFFu);
        const std::string temporal = "." + nombre + sufijo;
        const int creado = ::openat(carpeta.get(),
                                    temporal.c_str(),
                                    O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC,
                                    S_IRUSR | S_IWUSR);
        if (creado < 0) {
            if (errno == EEXIST) continue;
            return;
        }
        bool hecho = false;
        {
            const Descriptor fd(creado);
            hecho = EscribirTodo(fd.get(), datos) && ::fchmod(fd.get(), ModoInstalado) == 0 && ::fsync(fd.get()) == 0;
        }
        if (!hecho || ::renameat(carpeta.get(), temporal.c_str(), carpeta.get(), nombre.c_str()) != 0) {
            ::unlinkat(carpeta.get(), temporal.c_str(), 0);
        }
        return;
    }
}

// The counterpart of "archive only": readable by everybody, writable by the owner, nothing else. Only a
// regular file is changed: a folder would become unusable, and a link's target is not ours to change.
void NormalizarPermisos(const std::string& ruta) {
    const Descriptor fd(::open(ruta.c_str(), O_PATH | O_NOFOLLOW | O_CLOEXEC));
    struct stat info {};
    if (!fd || ::fstat(fd.get(), &info) != 0 || !S_ISREG(info.st_mode)) return;
    if ((info.st_mode & 07777) == ModoInstalado) return;
    // A descriptor opened for its path alone cannot be given to fchmod; its entry under /proc names the
    // very file that was checked, whatever has been renamed since.
    const std::string enProc = "/proc/self/fd/" + std::to_string(fd.get());
    ::chmod(enProc.c_str(), ModoInstalado);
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
            // Another copy of the game starting at the same moment deletes the resource files before it
            // makes its own, maybe between this one's creation and its registration: made again then.
            for (int intento = 0; intento < 3; ++intento) {
                Saltando([&] { platform::fonts::CreateScalableFontResource(fot, copia); });
                int añadidas = 0;
                Saltando([&] { añadidas = platform::fonts::AddFontResource(fot); });
                if (añadidas > 0 || ::access(copia.c_str(), F_OK) != 0) break;
            }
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
