// The button definition file: what each file content adds to the set, or the error it raises.

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include <unistd.h>

#include "support/Errores.h"
#include "tests/buttons/Mesa.h"

namespace {

struct Rect4 {
    std::int32_t izq, arr, ancho, alto;
    friend bool operator==(const Rect4&, const Rect4&) = default;
};

std::ostream& operator<<(std::ostream& os, const Rect4& r) {
    return os << "{" << r.izq << ", " << r.arr << ", " << r.ancho << ", " << r.alto << "}";
}

enum class Error { Ninguno, Desbordamiento };

struct CasoFichero {
    const char* nombre;
    std::string contenido;
    std::vector<Rect4> botones; // every button of the set afterwards (one was there before)
    Error error = Error::Ninguno;
};

void PrintTo(const CasoFichero& c, std::ostream* os) { *os << c.nombre; }

const Rect4 kPrevio{1, 1, 1, 1};

std::string Lineas255() {
    std::string s;
    for (int i = 0; i < 255; ++i) s += "0,0,1,1\r\n";
    return s;
}

std::vector<CasoFichero> Casos() {
    return {
        {"vacio", "", {kPrevio}},
        {"cr", "0,0,50,30\r'\r50,0,100,30\r", {kPrevio, {0, 0, 50, 30}, {50, 0, 50, 30}}},
        {"crlf", "0,0,50,30\r\n'\r\n50,0,100,30\r\n", {kPrevio, {0, 0, 50, 30}, {50, 0, 50, 30}}},
        {"ultima_sin_fin", "0,0,50,30\r\n50,0,100,30", {kPrevio, {0, 0, 50, 30}, {50, 0, 50, 30}}},
        // A line feed alone ends no line; the numeric reading skips it, so "30\n50" is 3050.
        {"solo_lf", "0,0,50,30\n50,0,100,30\n", {kPrevio, {0, 0, 50, 3050}}},
        {"cr_lf_lf", "1,2,3,4\r\n\n5,6,7,8", {kPrevio, {1, 2, 2, 2}, {5, 6, 2, 2}}},
        {"blancos", "\r\n    \r\n  5 , 6 ,7,8  \r\n\r\n", {kPrevio, {5, 6, 2, 2}}},
        // Trimming removes spaces only: a tab line is no blank line and reads as four zeros.
        {"tabulador", "\t\r\n", {kPrevio, {0, 0, 0, 0}}},
        // A NUL byte is a character of its line like any other: the number before it is read, the line goes on.
        {"nul", std::string("1,2,3,4\0,9\r5,6,7,8", 18), {kPrevio, {1, 2, 2, 2}, {5, 6, 2, 2}}},
        {"apostrofos", "'\r\n' comentario\r\n  '  \r\n", {kPrevio, {0, 0, 0, 0}}},
        {"sin_numeros", "texto\r\n", {kPrevio, {0, 0, 0, 0}}},
        {"corta", "10,20\r\n", {kPrevio, {10, 20, 10, 0}}},
        {"un_campo", "7\r\n", {kPrevio, {7, 7, 0, 0}}},
        // A comma at the end of the rest keeps the rest: the next fields read the same text again.
        {"coma_final", "10,\r\n", {kPrevio, {10, 10, 0, 0}}},
        {"coma_inicial", ",5\r\n", {kPrevio, {0, 5, 5, 0}}},
        {"campos_de_mas", "10,20,30,40,50\r\n", {kPrevio, {10, 20, 20, 20}}},
        {"redondeo_par", "2.5,3.5,-2.5,-3.5\r\n", {kPrevio, {2, 4, -4, -8}}},
        {"hexadecimal_y_octal", "&H10,&O10,1E2,&h1F\r\n", {kPrevio, {16, 8, 84, 23}}},
        // "&H" digits are the integer they write, so 65535 leaves the 16-bit range like the decimal.
        {"hexadecimal_fuera",
         "1,2,3,4\r\n&H7FFF,0,0,0\r\n&HFFFF,0,0,0\r\n",
         {kPrevio, {1, 2, 2, 2}, {32767, 0, -32767, 0}},
         Error::Desbordamiento},
        {"limites", "-32768,32767,-32768,32767\r\n", {kPrevio, {-32768, 32767, 0, 0}}},
        {"fuera_de_rango", "1,2,3,4\r\n40000,0,0,0\r\n5,6,7,8\r\n", {kPrevio, {1, 2, 2, 2}}, Error::Desbordamiento},
        {"redondeo_fuera", "0,32767.5,0,0\r\n", {kPrevio}, Error::Desbordamiento},
        {"exponente_enorme", "1,2,3,4\r1e999,0,0,0\r", {kPrevio, {1, 2, 2, 2}}, Error::Desbordamiento},
        {"ancho_fuera", "1,2,3,4\r\n-20000,0,20000,0\r\n", {kPrevio, {1, 2, 2, 2}}, Error::Desbordamiento},
        {"boton_256", Lineas255(), {}, Error::Desbordamiento},
    };
}

class Fichero : public mesa::Mesa, public ::testing::WithParamInterface<CasoFichero> {
protected:
    std::string Escribir(const std::string& contenido) {
        const auto ruta = std::filesystem::temp_directory_path() /
                          ("botones_" + std::to_string(::getpid()) + "_" + GetParam().nombre + ".txt");
        std::ofstream(ruta, std::ios::binary) << contenido;
        rutas_.push_back(ruta);
        return ruta.string();
    }
    ~Fichero() override {
        for (const auto& r : rutas_) std::filesystem::remove(r);
    }
    std::vector<std::filesystem::path> rutas_;
};

TEST_P(Fichero, AñadeLosBotonesDeSusLineas) {
    const CasoFichero& c = GetParam();
    mb.Inicializar(form, 3, 4, mesa::ImagenCodificada(200, 50), "01");
    mb.AñadirBoton(kPrevio.izq, kPrevio.arr, kPrevio.izq + kPrevio.ancho, kPrevio.arr + kPrevio.alto, false, false);
    const std::string ruta = Escribir(c.contenido);

    if (c.error == Error::Desbordamiento) {
        EXPECT_THROW(mb.LeerBotonesFichero(ruta, true, true), support::ErrorDesbordamiento);
    } else {
        EXPECT_NO_THROW(mb.LeerBotonesFichero(ruta, true, true));
    }

    if (std::string(c.nombre) == "boton_256") {
        EXPECT_EQ(mb.NumBotones(), 255);
    } else {
        std::vector<Rect4> leidos;
        for (std::int16_t k = 1; k <= mb.NumBotones(); ++k) {
            const DatosBoton& b = mb.Datos(k);
            leidos.push_back({b.Izquierda, b.Arriba, b.Ancho, b.Alto});
            if (k > 1) {
                EXPECT_TRUE(b.Sensible && b.DobleEstado);
                EXPECT_TRUE(b.Polilinea.empty() && b.Etiqueta.empty());
            }
        }
        EXPECT_EQ(leidos, c.botones);
    }
}

INSTANTIATE_TEST_SUITE_P(Contenidos, Fichero, ::testing::ValuesIn(Casos()),
                         [](const auto& info) { return std::string(info.param.nombre); });

using FicheroAusente = mesa::Mesa;

TEST_F(FicheroAusente, FalloDeFicheroSinAñadirNada) {
    mb.Inicializar(form, 0, 0, mesa::ImagenCodificada(200, 50), "01");
    const auto carpeta = std::filesystem::temp_directory_path();
    EXPECT_THROW(mb.LeerBotonesFichero((carpeta / "no_existe_botones.txt").string(), true, false),
                 support::ErrorFichero);
    EXPECT_THROW(mb.LeerBotonesFichero(carpeta.string(), true, false), support::ErrorFichero);
    EXPECT_EQ(mb.NumBotones(), 0);
}

// No descriptor outlives the reading, whether it ends normally or by an error.
TEST_F(FicheroAusente, NingunDescriptorQuedaAbierto) {
    auto abiertos = [] {
        int n = 0;
        for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator("/proc/self/fd")) ++n;
        return n;
    };
    mb.Inicializar(form, 0, 0, mesa::ImagenCodificada(200, 50), "01");
    const auto ruta = std::filesystem::temp_directory_path() / ("botones_fd_" + std::to_string(::getpid()) + ".txt");
    std::ofstream(ruta, std::ios::binary) << "1,2,3,4\r99999,0,0,0\r";
    const int antes = abiertos();
    EXPECT_THROW(mb.LeerBotonesFichero(ruta.string(), false, false), support::ErrorDesbordamiento);
    EXPECT_EQ(abiertos(), antes);
    std::filesystem::remove(ruta);
}

} // namespace
