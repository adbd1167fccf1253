// The font table: additions and their refusal, the lookup by Id and the splitting of a file list.

#include <string>
#include <vector>

#include "Entorno.h"

namespace prueba {
namespace {

const std::string MensajeId = "Se requiere un Id de fuente único entre 1 y 255";

using TablaTest = FuentesTest;

TEST_F(TablaTest, UnIdFueraDeRangoMuestraElMensajeYNoAñadeNada) {
    // 0 and 256 lie just outside the range. The others also catch an Id cut down to one byte: -1
    // and 32767 would both become 255, which is valid.
    for (const std::int16_t id : {0, 256, -1, -32768, 32767}) {
        SCOPED_TRACE(id);
        // The host outlives each pass and keeps its message boxes, so the count is compared with
        // the one before this pass.
        const std::size_t antes = host_.MessageBoxes().size();
        GestorObservado gestor;
        gestor.AñadirFuente(id, "Primera", "A.TTF"); // as the very first addition
        ASSERT_EQ(host_.MessageBoxes().size(), antes + 1);
        EXPECT_EQ(host_.MessageBoxes().back().first, MensajeId);
        EXPECT_EQ(host_.MessageBoxes().back().second, app_->Title());
        EXPECT_EQ(gestor.NumFuentes(), 0);

        gestor.AñadirFuente(1, "Uno", "A.TTF");
        gestor.AñadirFuente(id, "Otra", "B.TTF");
        // Two refusals make two messages; the valid addition between them adds none.
        EXPECT_EQ(host_.MessageBoxes().size(), antes + 2);
        EXPECT_EQ(gestor.NumFuentes(), 1);
        EXPECT_EQ(gestor.NombreFuente(id), "");
    }
}

TEST_F(TablaTest, LosLimitesDelIntervaloSeAceptanSinMensaje) {
    GestorObservado gestor;
    gestor.AñadirFuente(1, "Uno", "A.TTF");
    gestor.AñadirFuente(255, "Último", "B.TTF");
    EXPECT_TRUE(host_.MessageBoxes().empty());
    EXPECT_EQ(gestor.NumFuentes(), 2);
    EXPECT_EQ(gestor.NombreFuente(1), "Uno");
    EXPECT_EQ(gestor.NombreFuente(255), "Último");
}

TEST_F(TablaTest, UnIdRepetidoConservaElNombreYLosFicherosDeLaPrimera) {
    Escribir(Origen() / "A.TTF", "a");
    Escribir(Origen() / "B.TTF", "b");
    Escribir(Origen() / "C.TTF", "c");
    GestorObservado gestor;
    gestor.Ruta = Ruta();
    gestor.AñadirFuente(5, "Primera", "A.TTF");
    // Two files in the refused list let the checks below tell replacing from appending.
    gestor.AñadirFuente(5, "Segunda", "B.TTF*C.TTF");
    ASSERT_EQ(host_.MessageBoxes().size(), 1u);
    EXPECT_EQ(host_.MessageBoxes()[0].first, MensajeId);
    EXPECT_EQ(gestor.NumFuentes(), 1);
    EXPECT_EQ(gestor.NombreFuente(5), "Primera");

    gestor.CargarFuentes();
    EXPECT_TRUE(fs::exists(Sistema() / "A.TTF"));
    // This is the resource for the first file of Id 5. fnt052.fot would be its second, so its
    // absence shows that nothing from the refused list was appended.
    EXPECT_TRUE(fs::exists(Sistema() / "fnt051.fot"));
    EXPECT_FALSE(fs::exists(Sistema() / "B.TTF"));
    EXPECT_FALSE(fs::exists(Sistema() / "fnt052.fot"));
}

TEST_F(TablaTest, CuatroAltasSeConservanTodas) {
    // One more than the table's first room of three.
    GestorObservado gestor;
    // The Ids are out of order and have gaps, so a lookup by position would fail: Id 3 is the
    // second entry, while Id 2 belongs to none and gives an empty name.
    const std::vector<std::pair<std::int16_t, std::string>> altas{
        {9, "Nueve"}, {3, "Tres"}, {200, "Doscientos"}, {1, "Uno"}};
    for (const auto& [id, nombre] : altas) gestor.AñadirFuente(id, nombre, nombre + ".TTF");
    EXPECT_TRUE(host_.MessageBoxes().empty());
    EXPECT_EQ(gestor.NumFuentes(), 4);
    for (const auto& [id, nombre] : altas) EXPECT_EQ(gestor.NombreFuente(id), nombre);
    EXPECT_EQ(gestor.NombreFuente(2), "");
}

TEST_F(TablaTest, ConLaTablaVaciaNadaSeInstalaNiSeAnuncia) {
    GestorObservado gestor;
    // Covers the whole valid range and one Id beyond each end. The counter is an int, and ASSERT
    // stops at the first wrong Id.
    for (int id = -1; id <= 256; ++id) ASSERT_EQ(gestor.NombreFuente(static_cast<std::int16_t>(id)), "") << id;
    gestor.CargarFuentes();
    gestor.BorrarFuentes();
    EXPECT_EQ(gestor.anuncios, 0);
    EXPECT_FALSE(fs::exists(Sistema())); // not even the folder is asked for
}

TEST_F(TablaTest, UnaEntradaSinFicherosSeRegistraPeroNoSeInstala) {
    GestorObservado gestor;
    gestor.Ruta = Ruta();
    // An empty list still splits into one empty name, as the first case of the splitting test
    // shows, so loading and removal have to pass over it without an announcement.
    gestor.AñadirFuente(4, "Solo nombre", "");
    EXPECT_EQ(gestor.NombreFuente(4), "Solo nombre");
    gestor.CargarFuentes();
    gestor.BorrarFuentes();
    EXPECT_EQ(gestor.anuncios, 0);
    EXPECT_FALSE(fs::exists(Sistema() / "fnt041.fot"));
}

struct CasoLista {
    std::string lista;
    std::vector<std::string> nombres;
};

TEST_F(TablaTest, LaListaDeFicherosSeParteEnCadaAsterisco) {
    // A list with n asterisks gives n + 1 names, empty ones included: "A**B" has two, hence "A",
    // "" and "B".
    const std::vector<CasoLista> casos{
        {"", {""}},
        {"A.TTF", {"A.TTF"}},
        {"A.TTF*B.TTF", {"A.TTF", "B.TTF"}},
        {"A.TTF*", {"A.TTF", ""}},
        {"*", {"", ""}},
        {"A**B", {"A", "", "B"}},
        {" A.TTF * B.TTF ", {" A.TTF ", " B.TTF "}}, // nothing is trimmed
    };
    GestorObservado gestor;
    for (std::size_t i = 0; i < casos.size(); ++i)
        gestor.AñadirFuente(static_cast<std::int16_t>(i + 1), "F", casos[i].lista);
    for (std::size_t i = 0; i < casos.size(); ++i) {
        SCOPED_TRACE(casos[i].lista);
        // Entries are numbered from 1 in the order of addition, so casos[0] is entry 1.
        const std::size_t entrada = i + 1;
        // ASSERT ends the test on a wrong count, before the loop asks for a name that the entry
        // may not have.
        ASSERT_EQ(gestor.NumFicheros(entrada), static_cast<std::int16_t>(casos[i].nombres.size()));
        for (std::size_t j = 0; j < casos[i].nombres.size(); ++j) {
            // File positions also start at 1, hence j + 1.
            EXPECT_EQ(gestor.NombreFichero(entrada, static_cast<std::int16_t>(j + 1)), casos[i].nombres[j]);
        }
    }
}

} // namespace
} // namespace prueba
