// Font objects, device fonts and window fonts built from the entries, and the size factor.

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "Entorno.h"
#include "platform/drawing/Bitmap.h"
#include "platform/forms/Form.h"
#include "support/Errores.h"

namespace prueba {
namespace {

// These tests check the fonts a manager builds from its entries, without installing a font file. A
// GestorObservado gets one entry, Id 1, in the fixture; a test then asks it for a font object,
// selects a font into a device context or sets a window's font, and compares the whole result with
// an expected value. The size factor is state kept in the manager: tests set it through
// FijarFactor, or let AjustarTamañoBase derive it from an injected sample width. The window tests
// extend the same fixture and start from a font unlike the entry, so that a property left alone
// shows.
const std::string Oz = "OzHandicraft BT";

class CreacionTest : public FuentesTest {
protected:
    // The manager is a member, so it is constructed before the base SetUp sets HOME and
    // XDG_DATA_HOME. The .TTF file is never created: building a font needs the entry's family
    // name, not the file.
    void SetUp() override {
        FuentesTest::SetUp();
        gestor.AñadirFuente(1, Oz, "OZHANDIN.TTF");
    }
    GestorObservado gestor;
};

// Expected wherever no entry matches. Comparing with a default object keeps the tests independent
// of the default values themselves.
platform::StdFont Fresca() { return platform::StdFont{}; }

// The properties Fuente is expected to set for Id 1 at size 50. Strikethrough keeps its default,
// as Fuente is given no value for it.
platform::StdFont Oz50() {
    platform::StdFont f;
    f.Name = Oz;
    f.Size = 50;
    f.Bold = false;
    f.Weight = 400;
    f.Italic = false;
    f.Underline = false;
    return f;
}

// The notation of texts is tested with the shared scanner; here, that a text is converted strictly and
// reads "&H" digits as a signed word, as truth values are stored.
TEST(ValorTest, UnValorDeCualquierClaseSeLeeComoNumero) {
    // "&HFFFF" fills 16 bits and so reads as -1, while "&H10000" needs a 17th bit and stays
    // positive, 65536. The expected numbers are exact in binary, so they can be compared with ==.
    const std::vector<std::pair<Valor, double>> casos{
        {Valor(7), 7},
        {Valor(std::int16_t{-2}), -2},
        {Valor(2.5), 2.5},
        {Valor(true), -1},
        {Valor(false), 0},
        {Valor("12"), 12},
        {Valor(std::string(" 12.5 ")), 12.5},
        {Valor("&HFFFF"), -1},
        {Valor("&H10000"), 65536},
    };
    for (const auto& [valor, esperado] : casos) EXPECT_EQ(valor.Numero(), esperado);
    // Truth means nonzero, without rounding: "0.1" is true. The text "0" is false although it is
    // not empty.
    EXPECT_TRUE(Valor("0.1").Verdad());
    EXPECT_FALSE(Valor("0").Verdad());
    EXPECT_TRUE(Valor("&HFFFF").Verdad());
}

TEST(ValorTest, UnTextoQueNoEsUnNumeroEsUnErrorDeConversion) {
    // Spaces around a number are accepted (" 12.5 " above), but not inside it, and an empty text
    // is an error rather than 0. "&H" has the prefix but no digits.
    for (const char* texto : {"abc", "", "12abc", "1 2", "&H"}) {
        EXPECT_THROW(Valor(texto).Numero(), support::ErrorConversion) << '"' << texto << '"';
    }
    // Well-formed numbers that are too large raise the overflow error instead: 1e400 exceeds the
    // largest double, about 1.8e308, and &H100000000 needs 33 bits.
    EXPECT_THROW(Valor("1e400").Numero(), support::ErrorDesbordamiento);
    EXPECT_THROW(Valor("&H100000000").Numero(), support::ErrorDesbordamiento);
}

// One call of Fuente and its result. An empty Opcional stands for an omitted argument, and a
// factor of 0 means no scaling.
struct CasoFuente {
    const char* que;
    std::int16_t id;
    Opcional tam, negrita, cursiva, subrayado;
    float factor;
    platform::StdFont esperada;
};

TEST_F(CreacionTest, FuenteDaUnObjetoConLasPropiedadesDeLaEntrada) {
    // Copies the plain size 50 font and applies one change, so that a row states just what differs
    // from it.
    const auto con = [](auto cambio) {
        platform::StdFont f = Oz50();
        cambio(f);
        return f;
    };
    const std::vector<CasoFuente> casos{
        {"id 1, size 50", 1, 50, {}, {}, {}, 0, Oz50()},
        {"bold true", 1, 50, true, {}, {}, 0, con([](auto& f) {
             f.Bold = true;
             f.Weight = 700;
         })},
        {"bold 0", 1, 50, 0, {}, {}, 0, Oz50()},
        {"bold as text", 1, 50, "1", {}, {}, 0, con([](auto& f) {
             f.Bold = true;
             f.Weight = 700;
         })},
        {"bold 0.25 is nonzero", 1, 50, 0.25, {}, {}, 0, con([](auto& f) {
             // Fuente does not round the value, so 0.25 already means bold. CambiarFuenteAPI
             // differs: there 0.5 rounds to 0 and gives weight 400.
             f.Bold = true;
             f.Weight = 700;
         })},
        {"italic and underline", 1, 50, {}, -1, "2", 0, con([](auto& f) {
             f.Italic = true;
             f.Underline = true;
         })},
        {"size as text", 1, " 50 ", {}, {}, {}, 0, Oz50()},
        {"no size", 1, {}, {}, {}, {}, 0, con([](auto& f) { f.Size = Fresca().Size; })},
        {"factor 0.8", 1, 50, {}, {}, {}, 0.8f, con([](auto& f) { f.Size = 40; })},
        {"factor without a size", 1, {}, {}, {}, {}, 0.8f, con([](auto& f) { f.Size = Fresca().Size; })},
        {"unknown id 2", 2, 50, true, true, true, 0, Fresca()},
        {"id 0", 0, 50, true, {}, {}, 0, Fresca()},
        {"id 256", 256, 50, {}, {}, {}, 0, Fresca()},
        {"id -1", -1, 50, {}, {}, {}, 0, Fresca()},
    };
    for (const CasoFuente& caso : casos) {
        SCOPED_TRACE(caso.que);
        // The factor stays in the shared manager, so it is set for every row; otherwise 0.8 would
        // carry over into the rows after it.
        gestor.FijarFactor(caso.factor);
        EXPECT_EQ(gestor.Fuente(caso.id, caso.tam, caso.negrita, caso.cursiva, caso.subrayado), caso.esperada);
    }
    GestorObservado vacio;
    EXPECT_EQ(vacio.Fuente(1, 50, true), Fresca());
}

TEST_F(CreacionTest, FuenteConUnValorQueNoSeConvierteEsUnError) {
    EXPECT_THROW(gestor.Fuente(1, "abc"), support::ErrorConversion);
    EXPECT_THROW(gestor.Fuente(1, 50, "abc"), support::ErrorConversion);
    EXPECT_THROW(gestor.Fuente(1, 50, {}, {}, "sí"), support::ErrorConversion);
    // 1e300 is a finite double but too large for a size, hence overflow and not a conversion
    // error.
    EXPECT_THROW(gestor.Fuente(1, 1e300), support::ErrorDesbordamiento);
    EXPECT_NO_THROW(gestor.Fuente(2, "abc", "abc")); // no entry: nothing is converted
}

// The bitmap is never drawn on here; the dpi is what matters, as it sets the height of the
// selected font.
platform::DeviceContext Contexto(int dpi) {
    return platform::DeviceContext(std::make_shared<platform::Bitmap>(4, 4), dpi, dpi);
}

// Needs a context with a font selected, since the pointer is dereferenced unchecked.
platform::LogFont Seleccionada(const platform::DeviceContext& dc) { return platform::DescriptionOf(*dc.CurrentFont()); }

struct CasoApi {
    const char* que;
    int dpi;
    Opcional tam, negrita, cursiva, subrayado, tachado;
    platform::LogFont esperada;
};

// The height is the negated size in pixels: 12 points at 96 dpi are 12 x 96 / 72 = 16, written
// -16.
platform::LogFont Descripcion(std::int32_t altura, std::int32_t peso = 400, bool cursiva = false,
                              bool subrayada = false, bool tachada = false) {
    return {altura, peso, cursiva, subrayada, tachada, Oz};
}

TEST_F(CreacionTest, CambiarFuenteAPISeleccionaUnaFuenteDeLaAlturaYElEstiloPedidos) {
    // The quotient is truncated: 13 x 96 = 1248, and 1248 / 72 = 17.3 gives 17. Style values are
    // first rounded to a whole number, halves to the even one, and then tested for nonzero: 0.5
    // becomes 0, 1.5 becomes 2.
    const std::vector<CasoApi> casos{
        {"12 points at 96", 96, 12, {}, {}, {}, {}, Descripcion(-16)},
        {"13 points at 96", 96, 13, {}, {}, {}, {}, Descripcion(-17)},
        {"12 points at 120", 120, 12, {}, {}, {}, {}, Descripcion(-20)},
        {"no size is 12 points", 96, {}, {}, {}, {}, {}, Descripcion(-16)},
        {"size as text", 96, "13", {}, {}, {}, {}, Descripcion(-17)},
        // 17.9375 x 8 = 143.5 rounds to 144 before the division: truncating first would give -1.
        {"product rounded, then divided", 8, 17.9375, {}, {}, {}, {}, Descripcion(-2)},
        {"a negative size gives a positive height", 96, -12, {}, {}, {}, {}, Descripcion(16)},
        {"bold true", 96, 12, true, {}, {}, {}, Descripcion(-16, 700)},
        {"bold 0", 96, 12, 0, {}, {}, {}, Descripcion(-16, 400)},
        {"bold 0.5 rounds to 0", 96, 12, 0.5, {}, {}, {}, Descripcion(-16, 400)},
        {"bold 1.5 rounds to 2", 96, 12, 1.5, {}, {}, {}, Descripcion(-16, 700)},
        {"styles", 96, 12, "1", -1, 2.6, true, Descripcion(-16, 700, true, true, true)},
        {"styles 0.4", 96, 12, {}, 0.4, "0.5", false, Descripcion(-16)},
    };
    for (const CasoApi& caso : casos) {
        SCOPED_TRACE(caso.que);
        // A new context for each row, so a font left by the previous row cannot pass for this
        // one's.
        platform::DeviceContext dc = Contexto(caso.dpi);
        gestor.CambiarFuenteAPI(dc, 1, caso.tam, caso.negrita, caso.cursiva, caso.subrayado, caso.tachado);
        ASSERT_TRUE(dc.CurrentFont());
        EXPECT_EQ(Seleccionada(dc), caso.esperada);
    }
}

TEST_F(CreacionTest, ElFactorEscalaFuenteYNoCambiarFuenteAPI) {
    gestor.FijarFactor(0.8f);
    EXPECT_EQ(gestor.Fuente(1, 50).Size, 40.0f);
    platform::DeviceContext dc = Contexto(96);
    // With the factor applied, the size would be 40 and the height -53.
    gestor.CambiarFuenteAPI(dc, 1, 50);
    EXPECT_EQ(Seleccionada(dc).height, -66); // 50 x 96 / 72 = 66.7, the quotient truncated
}

TEST_F(CreacionTest, CambiarFuenteAPIConUnIdDesconocidoOUnErrorNoCreaNada) {
    platform::DeviceContext dc = Contexto(96);
    gestor.CambiarFuenteAPI(dc, 1, 20);
    // Kept to compare the pointer itself, which would also reveal an equal font created and
    // selected anew.
    const platform::DeviceFontPtr antes = dc.CurrentFont();
    gestor.CambiarFuenteAPI(dc, 2, 12);
    gestor.CambiarFuenteAPI(dc, 0, 12);
    GestorObservado vacio;
    vacio.CambiarFuenteAPI(dc, 1, 12);
    EXPECT_EQ(dc.CurrentFont(), antes);

    EXPECT_THROW(gestor.CambiarFuenteAPI(dc, 1, 12, "abc"), support::ErrorConversion);
    EXPECT_THROW(gestor.CambiarFuenteAPI(dc, 1, "doce"), support::ErrorConversion);
    // The strike-through value is converted to a signed 16-bit number before it is tested, so
    // 40000, above 32767, overflows.
    EXPECT_THROW(gestor.CambiarFuenteAPI(dc, 1, 12, {}, {}, {}, 40000), support::ErrorDesbordamiento);
    // Heights that leave 16 bits: 24577 points at 96 give -32769; -24576 points give 32768.
    EXPECT_THROW(gestor.CambiarFuenteAPI(dc, 1, 24577), support::ErrorDesbordamiento);
    EXPECT_THROW(gestor.CambiarFuenteAPI(dc, 1, -24576), support::ErrorDesbordamiento);
    EXPECT_THROW(gestor.CambiarFuenteAPI(dc, 1, 1e30), support::ErrorDesbordamiento);
    EXPECT_EQ(dc.CurrentFont(), antes);

    gestor.CambiarFuenteAPI(dc, 1, 24576); // -32768 still fits
    EXPECT_EQ(Seleccionada(dc).height, -32768);
}

// Adds a window whose font differs from what the entry would give in every property.
class FormularioTest : public CreacionTest {
protected:
    void SetUp() override {
        CreacionTest::SetUp();
        inicial.Name = "Otra";
        inicial.Size = 20;
        inicial.Bold = true;
        // Neither 400 nor 700, so a Weight that was rewritten can be told from one left alone.
        inicial.Weight = 650;
        inicial.Italic = true;
        inicial.Underline = true;
        inicial.Strikethrough = true;
        ventana = std::make_unique<platform::Form>();
        ventana->SetFont(inicial);
    }
    void TearDown() override {
        // Members are destroyed after TearDown has run, and the base TearDown resets app_, so the
        // window must be released here.
        ventana.reset(); // before the application goes
        CreacionTest::TearDown();
    }
    platform::StdFont inicial;
    std::unique_ptr<platform::Form> ventana;
};

TEST_F(FormularioTest, UnIdDesconocidoDejaLaFuenteDeLaVentana) {
    gestor.EstablecerFuenteForm(*ventana, 2, 50, false);
    gestor.EstablecerFuenteForm(*ventana, 0);
    GestorObservado vacio;
    vacio.EstablecerFuenteForm(*ventana, 1);
    EXPECT_EQ(ventana->Font(), inicial);
}

TEST_F(FormularioTest, SinOtrosArgumentosPoneElNombreYQuitaLosEstilos) {
    gestor.EstablecerFuenteForm(*ventana, 1);
    platform::StdFont esperada = inicial;
    esperada.Name = Oz;
    esperada.Bold = false;
    esperada.Weight = 400; // follows Bold, as the system's font object makes it
    esperada.Italic = false;
    esperada.Underline = false; // size and strike-through are not set
    EXPECT_EQ(ventana->Font(), esperada);

    // Works on the window as the first call left it, so esperada carries on and just the bold
    // fields change.
    gestor.EstablecerFuenteForm(*ventana, 1, {}, true);
    esperada.Bold = true;
    esperada.Weight = 700;
    EXPECT_EQ(ventana->Font(), esperada);
}

TEST_F(FormularioTest, ConTamañoYEstilosLosAplicaEscalados) {
    gestor.FijarFactor(0.8f);
    // The size becomes 50 x 0.8 = 40. The omitted bold is cleared, and the text "0" counts as
    // false.
    gestor.EstablecerFuenteForm(*ventana, 1, 50, {}, true, "0");
    platform::StdFont esperada = inicial;
    esperada.Name = Oz;
    esperada.Size = 40;
    esperada.Bold = false;
    esperada.Weight = 400;
    esperada.Italic = true;
    esperada.Underline = false;
    EXPECT_EQ(ventana->Font(), esperada);
}

TEST_F(FormularioTest, UnValorQueNoSeConviertePasaAlLlamadorYLoAnteriorQueda) {
    // Properties are set one by one in the order name, size, bold, italic, underline, and a
    // failure undoes none of those already set.
    EXPECT_THROW(gestor.EstablecerFuenteForm(*ventana, 1, 30, false, "cursiva"), support::ErrorConversion);
    platform::StdFont esperada = inicial;
    esperada.Name = Oz;
    esperada.Size = 30;
    esperada.Bold = false; // set before the failing italic value; italic and underline keep theirs
    esperada.Weight = 400;
    EXPECT_EQ(ventana->Font(), esperada);

    ventana->SetFont(inicial);
    // The size is the first value converted, and the name is already set by then.
    EXPECT_THROW(gestor.EstablecerFuenteForm(*ventana, 1, "grande"), support::ErrorConversion);
    esperada = inicial;
    esperada.Name = Oz;
    EXPECT_EQ(ventana->Font(), esperada);
}

struct CasoAjuste {
    std::int32_t ancho;
    float factor;
};

TEST_F(CreacionTest, AjustarTamañoBaseSoloEscalaFueraDe134MasMenos10) {
    // Widths less than 10 away from 134 need no scaling: 125 and 143 are 9 away and give 0, while
    // 124 and 144 are exactly 10 away and do scale. The factor is 134 / width, so 67 gives 2.
    const std::vector<CasoAjuste> casos{
        {134, 0},
        {125, 0},
        {143, 0},
        {124, static_cast<float>(134.0 / 124)},
        {144, static_cast<float>(134.0 / 144)},
        {67, 2},
        {0, 0}, // nothing measured: no scaling rather than an infinite factor
    };
    for (const CasoAjuste& caso : casos) {
        SCOPED_TRACE(caso.ancho);
        gestor.FijarFactor(123); // every call measures again and replaces the factor
        gestor.anchoInyectado = caso.ancho;
        // The return value is the measured width; the factor is read separately.
        EXPECT_EQ(gestor.AjustarTamañoBase(), static_cast<float>(caso.ancho));
        EXPECT_EQ(gestor.FactorTamaño(), caso.factor);
    }
    EXPECT_NEAR(134.0f / 124, 1.0806f, 1e-4);
    EXPECT_NEAR(134.0f / 144, 0.9306f, 1e-4);
}

TEST_F(CreacionTest, AjustarTamañoBaseMideLaMuestraEnArialDe14Puntos) {
    // 14 x 96 / 72 = 18.7 and 14 x 120 / 72 = 23.3, both truncated.
    for (const auto& [dpi, altura] : {std::pair{96, -18}, std::pair{120, -23}}) {
        SCOPED_TRACE(dpi);
        gestor.dpiEscritorio = dpi;
        // The observed manager records the font and the sample before it returns the injected
        // width, so the injection does not hide what was measured.
        gestor.anchoInyectado = 134;
        gestor.AjustarTamañoBase();
        ASSERT_TRUE(gestor.fuenteMedida);
        EXPECT_EQ(*gestor.fuenteMedida, (platform::LogFont{altura, 400, false, false, false, "Arial"}));
        EXPECT_EQ(gestor.muestraMedida, "Murcielago veloz");
    }
    // Measured for real, the sample has a width, whatever face stands in for Arial here.
    gestor.anchoInyectado.reset();
    EXPECT_GT(gestor.AjustarTamañoBase(), 0.0f);
}

} // namespace
} // namespace prueba
