// Installation into the font folder and removal: the files copied, the font resource files named for each
// Id and file position, and every failing step skipped without stopping the rest.

#include <fcntl.h>
#include <sched.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "Entorno.h"
#include "platform/drawing/FontSystem.h"

namespace prueba {
namespace {

using InstalacionTest = FuentesTest;

constexpr fs::perms P0644 =
    fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read | fs::perms::others_read;
constexpr fs::perms P0444 = fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read;

std::string Recurso(const fs::path& fuente) { return "ASCUERA-FOT 1\n" + fuente.string() + "\n"; }

TEST_F(InstalacionTest, ElDirectorioDelSistemaEsLaCarpetaDeFuentesDelUsuario) {
    GestorObservado gestor;
    EXPECT_EQ(gestor.TomarDirSistema(), Sistema().string() + "/");
    EXPECT_TRUE(fs::is_directory(Sistema()));

    ::unsetenv("XDG_DATA_HOME");
    EXPECT_EQ(gestor.TomarDirSistema(), (Carpeta() / "casa" / ".local" / "share" / "fonts").string() + "/");
    ::setenv("XDG_DATA_HOME", "relativa", 1); // not absolute: ignored
    EXPECT_EQ(gestor.TomarDirSistema(), (Carpeta() / "casa" / ".local" / "share" / "fonts").string() + "/");
    EXPECT_TRUE(fs::is_directory(Carpeta() / "casa" / ".local" / "share" / "fonts"));
}

struct CasoNombres {
    std::int16_t id;
    std::vector<std::pair<std::string, std::string>> ficheros; // font file, its resource file
};

TEST_F(InstalacionTest, CadaFicheroTieneSuFicheroDeRecurso) {
    const std::vector<CasoNombres> casos{
        {7, {{"A.TTF", "fnt071.fot"}, {"B.TTF", "fnt072.fot"}}},
        {1, {{"C.TTF", "fnt011.fot"}}},
        {12, {{"D.TTF", "fnt121.fot"}, {"E.TTF", "fnt122.fot"}, {"F.TTF", "fnt123.fot"}}},
        {200, {{"G.TTF", "fnt2001.fot"}}},
    };
    GestorObservado gestor;
    gestor.Ruta = Ruta();
    std::vector<std::pair<std::string, std::string>> esperados; // resource file, font file
    for (const CasoNombres& caso : casos) {
        std::string lista;
        for (const auto& [nombre, recurso] : caso.ficheros) {
            lista += (lista.empty() ? "" : "*") + nombre;
            Escribir(Origen() / nombre, "contenido de " + nombre);
            fs::permissions(Origen() / nombre, fs::perms::owner_read, fs::perm_options::replace);
            esperados.emplace_back(recurso, nombre);
        }
        gestor.AñadirFuente(caso.id, "F", lista);
    }
    gestor.CargarFuentes();
    EXPECT_EQ(gestor.anuncios, 1);
    for (const auto& [recurso, nombre] : esperados) {
        SCOPED_TRACE(nombre);
        EXPECT_EQ(Leer(Sistema() / nombre), "contenido de " + nombre);
        EXPECT_EQ(Permisos(Sistema() / nombre), P0644);
        EXPECT_EQ(Leer(Sistema() / recurso), Recurso(Sistema() / nombre));
    }

    gestor.BorrarFuentes();
    EXPECT_EQ(gestor.anuncios, 2);
    EXPECT_TRUE(fs::is_empty(Sistema()));
}

// Id 10 with its eleventh file and Id 101 with its first name the same resource file: the entry met first
// creates it, and the other's creation fails and is skipped.
TEST_F(InstalacionTest, DosEntradasPuedenNombrarElMismoFicheroDeRecurso) {
    std::string once;
    for (int i = 1; i <= 11; ++i) {
        // Built in steps: g++ 12 warns wrongly (-Wrestrict) about "F" + std::to_string(i) here.
        std::string nombre = "F";
        nombre += std::to_string(i) + ".TTF";
        Escribir(Origen() / nombre, nombre);
        once += (i > 1 ? "*" : "") + nombre;
    }
    Escribir(Origen() / "X.TTF", "X");
    for (const bool diezPrimero : {true, false}) {
        SCOPED_TRACE(diezPrimero);
        GestorObservado gestor;
        gestor.Ruta = Ruta();
        if (diezPrimero) gestor.AñadirFuente(10, "Diez", once);
        gestor.AñadirFuente(101, "Ciento uno", "X.TTF");
        if (!diezPrimero) gestor.AñadirFuente(10, "Diez", once);
        EXPECT_NO_THROW(gestor.CargarFuentes());
        EXPECT_EQ(Leer(Sistema() / "fnt1011.fot"), Recurso(Sistema() / (diezPrimero ? "F11.TTF" : "X.TTF")));
        EXPECT_EQ(Leer(Sistema() / "fnt101.fot"), Recurso(Sistema() / "F1.TTF"));
        EXPECT_TRUE(fs::exists(Sistema() / "X.TTF"));
        gestor.BorrarFuentes();
        EXPECT_TRUE(fs::is_empty(Sistema()));
    }
}

TEST_F(InstalacionTest, UnaRutaSinSeparadorSePegaTalCual) {
    Escribir(Carpeta() / "JuegoA.TTF", "pegado");
    Escribir(Origen() / "A.TTF", "dentro");
    GestorObservado gestor;
    gestor.Ruta = (Carpeta() / "Juego").string();
    gestor.AñadirFuente(1, "F", "A.TTF");
    gestor.CargarFuentes();
    EXPECT_EQ(Leer(Sistema() / "A.TTF"), "pegado");
}

TEST_F(InstalacionTest, BorrarFuentesDiscoDecideSiLasCopiasSeQuedan) {
    for (const bool borrarDisco : {true, false}) {
        SCOPED_TRACE(borrarDisco);
        Escribir(Origen() / "A.TTF", "a");
        Escribir(Origen() / "B.TTF", "b");
        GestorObservado gestor;
        gestor.Ruta = Ruta();
        gestor.BorrarFuentesDisco = borrarDisco;
        gestor.AñadirFuente(3, "F", "A.TTF*B.TTF");
        gestor.CargarFuentes();
        ASSERT_TRUE(fs::exists(Sistema() / "fnt031.fot"));
        gestor.BorrarFuentes();
        EXPECT_FALSE(fs::exists(Sistema() / "fnt031.fot"));
        EXPECT_FALSE(fs::exists(Sistema() / "fnt032.fot"));
        EXPECT_EQ(fs::exists(Sistema() / "A.TTF"), !borrarDisco);
        EXPECT_EQ(fs::exists(Sistema() / "B.TTF"), !borrarDisco);
        EXPECT_EQ(gestor.anuncios, 2);
        EXPECT_EQ(gestor.NumFuentes(), 1); // the table survives, ready to install again
        fs::remove_all(Sistema());
    }
}

// The source is missing but an older copy is in place: the copy fails, and the steps after it still run
// on the older copy.
TEST_F(InstalacionTest, UnFicheroQueFaltaSeSaltaYLosPasosSiguientesSeHacen) {
    GestorObservado gestor;
    gestor.Ruta = Ruta();
    gestor.AñadirFuente(2, "F", "FALTA.TTF*B.TTF");
    Escribir(Origen() / "B.TTF", "b");
    fs::create_directories(Sistema());
    Escribir(Sistema() / "FALTA.TTF", "copia antigua");
    fs::permissions(Sistema() / "FALTA.TTF", P0444, fs::perm_options::replace);

    EXPECT_NO_THROW(gestor.CargarFuentes());
    EXPECT_EQ(Leer(Sistema() / "FALTA.TTF"), "copia antigua");
    EXPECT_EQ(Permisos(Sistema() / "FALTA.TTF"), P0644);
    EXPECT_EQ(Leer(Sistema() / "fnt021.fot"), Recurso(Sistema() / "FALTA.TTF"));
    EXPECT_EQ(Leer(Sistema() / "B.TTF"), "b");
    EXPECT_EQ(Leer(Sistema() / "fnt022.fot"), Recurso(Sistema() / "B.TTF"));
    EXPECT_EQ(gestor.anuncios, 1);

    // No copy and no source at all: nothing to point a resource at, and still no error.
    GestorObservado otro;
    otro.Ruta = Ruta();
    otro.AñadirFuente(3, "F", "NADA.TTF");
    EXPECT_NO_THROW(otro.CargarFuentes());
    EXPECT_FALSE(fs::exists(Sistema() / "fnt031.fot"));
    EXPECT_EQ(otro.anuncios, 1);
    EXPECT_NO_THROW(otro.BorrarFuentes());
}

// A destination that cannot be written (here a folder in the way, which fails even for root) is skipped
// and the next file is installed.
TEST_F(InstalacionTest, UnDestinoQueNoSePuedeEscribirSeSalta) {
    Escribir(Origen() / "A.TTF", "a");
    Escribir(Origen() / "B.TTF", "b");
    fs::create_directories(Sistema() / "A.TTF");
    const fs::perms antes = Permisos(Sistema() / "A.TTF");
    GestorObservado gestor;
    gestor.Ruta = Ruta();
    gestor.AñadirFuente(1, "F", "A.TTF*B.TTF");

    EXPECT_NO_THROW(gestor.CargarFuentes());
    EXPECT_TRUE(fs::is_directory(Sistema() / "A.TTF"));
    EXPECT_TRUE(fs::is_empty(Sistema() / "A.TTF"));
    EXPECT_EQ(Permisos(Sistema() / "A.TTF"), antes);
    EXPECT_FALSE(fs::exists(Sistema() / "fnt011.fot"));
    EXPECT_EQ(Leer(Sistema() / "B.TTF"), "b");
    EXPECT_TRUE(fs::exists(Sistema() / "fnt012.fot"));

    EXPECT_NO_THROW(gestor.BorrarFuentes());
    EXPECT_TRUE(fs::is_directory(Sistema() / "A.TTF")); // deleting a file never removes a folder
    EXPECT_FALSE(fs::exists(Sistema() / "B.TTF"));
}

struct CasoEnlace {
    const char* donde;     // the name in the font folder that is a link to a file of the user's
    const char* contenido; // what the user's file holds
};

// A link planted under any name the installation uses never leads it to the link's target: the user's
// file keeps its bytes and its mode, and the installed copy is a file of its own.
TEST_F(InstalacionTest, UnEnlaceEnLaCarpetaDeFuentesNoSeSigue) {
    const std::string fuente = "bytes de la fuente";
    const CasoEnlace casos[] = {
        {"A.TTF", "del usuario"},
        {"A.TTF", "bytes de la fuente"}, // the same bytes behind a link are not an installed copy
        {"A.TTF.ascuera-copia", "del usuario"},
        {"fnt011.fot", "del usuario"},
    };
    for (const CasoEnlace& caso : casos) {
        SCOPED_TRACE(std::string(caso.donde) + " -> \"" + caso.contenido + "\"");
        fs::remove_all(Sistema());
        fs::create_directories(Sistema());
        Escribir(Origen() / "A.TTF", fuente);
        const fs::path ajeno = Carpeta() / "ajeno.txt";
        Escribir(ajeno, caso.contenido);
        fs::permissions(ajeno, fs::perms::owner_read | fs::perms::owner_write, fs::perm_options::replace);
        fs::create_symlink(ajeno, Sistema() / caso.donde);

        GestorObservado gestor;
        gestor.Ruta = Ruta();
        gestor.AñadirFuente(1, "F", "A.TTF");
        gestor.CargarFuentes();

        EXPECT_EQ(Leer(ajeno), caso.contenido);
        EXPECT_EQ(Permisos(ajeno), fs::perms::owner_read | fs::perms::owner_write);
        EXPECT_EQ(fs::symlink_status(Sistema() / "A.TTF").type(), fs::file_type::regular);
        EXPECT_EQ(Leer(Sistema() / "A.TTF"), fuente);
        EXPECT_EQ(Permisos(Sistema() / "A.TTF"), P0644);
        EXPECT_EQ(fs::symlink_status(Sistema() / "fnt011.fot").type(), fs::file_type::regular);
        EXPECT_EQ(Leer(Sistema() / "fnt011.fot"), Recurso(Sistema() / "A.TTF"));
        fs::remove(ajeno);
    }
}

// An installed copy that holds the font's bytes is the same file after another start (another running
// game may have it mapped); one that differs is replaced by a new file, and a reader of the old one still
// reads it whole.
TEST_F(InstalacionTest, UnaCopiaIgualNoSeTocaYUnaDistintaSeReemplazaSinCambiarLaVieja) {
    Escribir(Origen() / "A.TTF", "versión nueva de la fuente");
    fs::create_directories(Sistema());
    GestorObservado gestor;
    gestor.Ruta = Ruta();
    gestor.AñadirFuente(1, "F", "A.TTF");
    gestor.CargarFuentes();
    struct stat antes {};
    ASSERT_EQ(::stat((Sistema() / "A.TTF").c_str(), &antes), 0);
    std::this_thread::sleep_for(std::chrono::milliseconds(20)); // a rewrite would show a later change time
    gestor.CargarFuentes();
    struct stat despues {};
    ASSERT_EQ(::stat((Sistema() / "A.TTF").c_str(), &despues), 0);
    EXPECT_EQ(despues.st_ino, antes.st_ino);
    EXPECT_EQ(despues.st_ctim.tv_sec, antes.st_ctim.tv_sec);
    EXPECT_EQ(despues.st_ctim.tv_nsec, antes.st_ctim.tv_nsec);

    const int vieja = ::open((Sistema() / "A.TTF").c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(vieja, 0);
    Escribir(Origen() / "A.TTF", "otra");
    gestor.CargarFuentes();
    EXPECT_EQ(Leer(Sistema() / "A.TTF"), "otra");
    char leido[64] = {};
    EXPECT_EQ(::pread(vieja, leido, sizeof leido, 0), static_cast<ssize_t>(std::strlen("versión nueva de la fuente")));
    EXPECT_STREQ(leido, "versión nueva de la fuente");
    ::close(vieja);
    std::vector<std::string> sobrantes;
    for (const auto& e : fs::directory_iterator(Sistema())) sobrantes.push_back(e.path().filename().string());
    EXPECT_EQ(sobrantes.size(), 2u) << "a temporary file was left behind";
}

// Waits for a child until the deadline; its status, or nullopt (and the child killed) when it did not end.
std::optional<int> EsperarHijo(pid_t hijo, std::chrono::steady_clock::time_point limite) {
    for (;;) {
        int estado = 0;
        const pid_t fin = ::waitpid(hijo, &estado, WNOHANG);
        if (fin == hijo) return estado;
        if (fin < 0) return std::nullopt;
        if (std::chrono::steady_clock::now() >= limite) {
            ::kill(hijo, SIGKILL);
            ::waitpid(hijo, &estado, 0);
            return std::nullopt;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
}

// Several games starting at once, each installing its own version of the font (as after an update, the
// old version still running), while another game maps the installed copy over and over: the mapped file
// is always one whole version, never truncated under the mapping (which would end that game by SIGBUS).
TEST_F(InstalacionTest, ArranquesALaVezNoTruncanLaFuenteQueOtroJuegoTieneMapeada) {
    const std::string versiones[] = {std::string(200000, 'a'), std::string(150000, 'b')};
    fs::create_directories(Sistema());
    for (int v = 0; v < 2; ++v) {
        fs::create_directories(Origen() / std::to_string(v));
        Escribir(Origen() / std::to_string(v) / "A.TTF", versiones[v]);
    }
    const fs::path copia = Sistema() / "A.TTF";
    Escribir(copia, versiones[0]);
    const auto limite = std::chrono::steady_clock::now() + std::chrono::seconds(60);

    const pid_t lector = ::fork();
    ASSERT_GE(lector, 0);
    if (lector == 0) {
        // Exit status 3: a version seen partly written or mixed.
        const auto fin = std::chrono::steady_clock::now() + std::chrono::milliseconds(1500);
        while (std::chrono::steady_clock::now() < fin) {
            const int fd = ::open(copia.c_str(), O_RDONLY | O_CLOEXEC);
            if (fd < 0) continue;
            struct stat info {};
            ::fstat(fd, &info);
            const std::size_t n = static_cast<std::size_t>(info.st_size);
            void* mapa = n ? ::mmap(nullptr, n, PROT_READ, MAP_SHARED, fd, 0) : MAP_FAILED;
            ::close(fd);
            if (mapa == MAP_FAILED) ::_exit(3);
            const char* bytes = static_cast<const char*>(mapa);
            // Read slowly enough that another start can meet the mapping.
            const std::string visto(bytes, n / 2);
            std::this_thread::sleep_for(std::chrono::microseconds(200));
            const std::string resto(bytes + n / 2, n - n / 2);
            ::munmap(mapa, n);
            if (visto + resto != versiones[0] && visto + resto != versiones[1]) ::_exit(3);
        }
        ::_exit(0);
    }
    std::vector<pid_t> instaladores;
    for (int i = 0; i < 8; ++i) {
        const pid_t hijo = ::fork();
        if (hijo == 0) {
            for (int vuelta = 0; vuelta < 150; ++vuelta) {
                GestorObservado gestor;
                gestor.Ruta = (Origen() / std::to_string((i + vuelta) % 2)).string() + "/";
                gestor.AñadirFuente(1, "F", "A.TTF");
                gestor.CargarFuentes();
            }
            ::_exit(0);
        }
        if (hijo > 0) instaladores.push_back(hijo);
    }
    for (pid_t hijo : instaladores) {
        const auto estado = EsperarHijo(hijo, limite);
        ASSERT_TRUE(estado) << "an installing process did not end within 60 s";
        EXPECT_TRUE(WIFEXITED(*estado) && WEXITSTATUS(*estado) == 0)
            << "an installing process ended with status " << *estado;
    }
    const auto estado = EsperarHijo(lector, limite);
    ASSERT_TRUE(estado) << "the mapping process did not end within 60 s";
    EXPECT_FALSE(WIFSIGNALED(*estado)) << "the mapping process ended by signal " << WTERMSIG(*estado);
    EXPECT_TRUE(WIFEXITED(*estado) && WEXITSTATUS(*estado) == 0) << "the mapping process saw a partial font";
    const std::string final = Leer(copia);
    EXPECT_TRUE(final == versiones[0] || final == versiones[1]);
}

// Root writes into a folder whatever its permissions say; a read-only mount stops root too. It is made in a
// mount namespace of this process's own, so nobody else sees it; "" where it was made, else why not.
std::string MontarSoloLectura(const fs::path& carpeta) {
    if (::unshare(CLONE_NEWNS) != 0) return std::string("unshare(CLONE_NEWNS): ") + std::strerror(errno);
    if (::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
        ::mount(carpeta.c_str(), carpeta.c_str(), nullptr, MS_BIND, nullptr) != 0) {
        return std::string("mount: ") + std::strerror(errno);
    }
    if (::mount(nullptr, carpeta.c_str(), nullptr, MS_BIND | MS_REMOUNT | MS_RDONLY, nullptr) != 0) {
        const std::string por = std::string("mount -o remount,ro: ") + std::strerror(errno);
        ::umount2(carpeta.c_str(), MNT_DETACH);
        return por;
    }
    return "";
}

TEST_F(InstalacionTest, UnaCarpetaDeSoloLecturaSeSalta) {
    Escribir(Origen() / "A.TTF", "a");
    fs::create_directories(Sistema());
    const bool root = ::geteuid() == 0;
    if (root) {
        const std::string por = MontarSoloLectura(Sistema());
        if (!por.empty())
            GTEST_SKIP() << "running as root, which writes into any folder, without the means of a read-only mount: "
                         << por;
    } else {
        fs::permissions(Sistema(), fs::perms::owner_read | fs::perms::owner_exec, fs::perm_options::replace);
    }
    GestorObservado gestor;
    gestor.Ruta = Ruta();
    gestor.AñadirFuente(1, "F", "A.TTF");
    EXPECT_NO_THROW(gestor.CargarFuentes());
    EXPECT_FALSE(fs::exists(Sistema() / "A.TTF"));
    EXPECT_NO_THROW(gestor.BorrarFuentes());
    if (root) {
        EXPECT_EQ(::umount(Sistema().c_str()), 0) << std::strerror(errno);
    } else {
        fs::permissions(Sistema(), fs::perms::owner_all, fs::perm_options::replace);
    }
    EXPECT_TRUE(fs::is_empty(Sistema()));
    EXPECT_EQ(gestor.anuncios, 2);
}

// An empty name in a list ("A.TTF*") names the font folder itself: no step may change or delete it.
TEST_F(InstalacionTest, UnNombreVacioNoTocaLaCarpetaDeFuentes) {
    Escribir(Origen() / "A.TTF", "a");
    fs::create_directories(Sistema());
    const fs::perms antes = Permisos(Sistema());
    GestorObservado gestor;
    gestor.Ruta = Ruta();
    gestor.AñadirFuente(6, "F", "A.TTF*");
    EXPECT_NO_THROW(gestor.CargarFuentes());
    EXPECT_EQ(Permisos(Sistema()), antes);
    EXPECT_TRUE(fs::exists(Sistema() / "fnt061.fot"));
    EXPECT_FALSE(fs::exists(Sistema() / "fnt062.fot"));
    EXPECT_NO_THROW(gestor.BorrarFuentes());
    EXPECT_TRUE(fs::is_directory(Sistema()));
    EXPECT_TRUE(fs::is_empty(Sistema()));
}

// A second installation deletes the stale resource files first; files that are not the entries' own are
// never touched.
TEST_F(InstalacionTest, InstalarOtraVezRehaceLosRecursosYNoTocaNadaMas) {
    Escribir(Origen() / "A.TTF", "a");
    Escribir(Origen() / "B.TTF", "b");
    fs::create_directories(Sistema());
    Escribir(Sistema() / "fnt011.fot", "viejo");
    Escribir(Sistema() / "fnt013.fot", "ajeno");
    Escribir(Sistema() / "otra.ttf", "ajena");
    GestorObservado gestor;
    gestor.Ruta = Ruta();
    gestor.AñadirFuente(1, "F", "A.TTF*B.TTF");
    gestor.CargarFuentes();
    EXPECT_EQ(Leer(Sistema() / "fnt011.fot"), Recurso(Sistema() / "A.TTF"));
    gestor.CargarFuentes();
    EXPECT_EQ(Leer(Sistema() / "fnt011.fot"), Recurso(Sistema() / "A.TTF"));
    EXPECT_EQ(Leer(Sistema() / "fnt012.fot"), Recurso(Sistema() / "B.TTF"));
    gestor.BorrarFuentes();
    EXPECT_EQ(Leer(Sistema() / "fnt013.fot"), "ajeno");
    EXPECT_EQ(Leer(Sistema() / "otra.ttf"), "ajena");
    EXPECT_FALSE(fs::exists(Sistema() / "fnt011.fot"));
    EXPECT_FALSE(fs::exists(Sistema() / "A.TTF"));
}

// A platform that names no font folder (no home, no data folder): the paths would start at the file
// system's root. Nothing is written or deleted anywhere, nothing is announced, and the face name still
// resolves, to its substitute, as before the installation.
TEST_F(InstalacionTest, SinCarpetaDeFuentesNadaSeInstalaYSeSigueConElRespaldo) {
    struct GestorSinCarpeta : GestorObservado {
        std::string CarpetaDeFuentes() const override { return {}; }
    };
    const Mundo& mundo = MundoDePrueba();
    const std::string nombre = "ascuera-sin-carpeta-" + std::to_string(::getpid()) + ".ttf";
    if (mundo.fuenteReal.empty()) {
        Escribir(Origen() / nombre, "f");
    } else {
        fs::copy_file(mundo.fuenteReal, Origen() / nombre);
    }
    const std::string familia = mundo.familiaReal.empty() ? "F" : mundo.familiaReal;
    const fs::path enLaRaiz[] = {fs::path("/") / nombre, "/fnt2491.fot", "/fnt2492.fot"};
    bool yaEstaban[3];
    for (int i = 0; i < 3; ++i) yaEstaban[i] = fs::exists(enLaRaiz[i]);
    const std::string respaldo = platform::fonts::ResolveFaceFile(familia, false, false);

    GestorSinCarpeta gestor;
    gestor.Ruta = Ruta();
    gestor.AñadirFuente(249, familia, nombre + "*" + nombre);
    EXPECT_EQ(gestor.TomarDirSistema(), "/");
    gestor.CargarFuentes();
    for (int i = 0; i < 3; ++i) {
        if (!yaEstaban[i] && fs::exists(enLaRaiz[i])) {
            ADD_FAILURE() << enLaRaiz[i] << " was written";
            fs::remove(enLaRaiz[i]);
        }
    }
    EXPECT_EQ(gestor.anuncios, 0);
    EXPECT_FALSE(fs::exists(Sistema()));
    EXPECT_EQ(platform::fonts::ResolveFaceFile(familia, false, false), respaldo);
    EXPECT_EQ(gestor.Fuente(249, 50).Name, familia);

    gestor.BorrarFuentes();
    EXPECT_EQ(gestor.anuncios, 0);
    EXPECT_TRUE(fs::exists(Origen() / nombre));
}

} // namespace
} // namespace prueba
