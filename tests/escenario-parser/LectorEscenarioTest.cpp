// The reading rules of scenario files, each as a table of lines that must read, or fail on a given line.

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "tools/escenario/LectorEscenario.h"

using escenario::ErrorEscenario;
using escenario::Escenario;
using escenario::LeerDecimal;
using escenario::LeerEntero;
using escenario::LeerEscenario;
using escenario::TextoVisible;
using escenario::TipoEvento;

namespace {

// One full board row: twelve dots, one per column, with its line feed included, so joining rows
// also advances the line count that the expected numbers below rely on.
const std::string filaVacia = "............\n";
std::string TableroVacio() {
    std::string t = "tablero\n";
    for (int i = 0; i < 10; ++i) t += filaVacia;
    return t;
}

// Line number of the error, or 0 when the text reads.
int LineaDeError(const std::string& texto) {
    try {
        LeerEscenario(texto);
        return 0;
    } catch (const ErrorEscenario& e) {
        // The message has to begin with the same line number that Linea() reports, hence position
        // 0 rather than merely being found. The check is non-fatal, so the number still goes back
        // to the caller to be compared.
        EXPECT_EQ(std::string(e.what()).find("línea " + std::to_string(e.Linea()) + ": "), 0u) << e.what();
        return e.Linea();
    }
}

// An integer word is an optional sign followed by at least one ASCII digit, with nothing else
// around it. Leading zeros do not make it octal and do not count towards overflow, so 24
// characters ending in 12 still read as 12.
TEST(LeerEntero, Words) {
    struct Caso {
        const char* palabra;
        std::optional<long long> valor;
    } casos[] = {
        {"0", 0},
        {"1", 1},
        {"+1", 1},
        {"-1", -1},
        {"007", 7},
        {"-007", -7},
        {"+0", 0},
        {"-0", 0},
        {"32767", 32767},
        {"-32768", -32768},
        {"000000000000000000000012", 12},
        {"1.0", std::nullopt},
        {"1e1", std::nullopt},
        {"", std::nullopt},
        {"+", std::nullopt},
        {"-", std::nullopt},
        {"+-1", std::nullopt},
        {"--1", std::nullopt},
        {"1-", std::nullopt},
        {"0x10", std::nullopt},
        {"&H10", std::nullopt},
        {"１", std::nullopt},
        {"1a", std::nullopt},
    };
    // Both sides are optionals, so one comparison covers value and refusal alike: an empty result
    // equals only nullopt, and a word wrongly read as 0 would not pass for a refused one.
    for (const auto& c : casos) EXPECT_EQ(LeerEntero(c.palabra), c.valor) << c.palabra;
    // Far outside every range the value saturates, never wraps into range.
    EXPECT_GT(*LeerEntero("99999999999999999999999999"), 32767);
    // This is -(2^64 + 1). Wrapped to 64 bits it would become -1, a perfectly ordinary button
    // number, so the result has to stay below the 16-bit range for a later range check to refuse
    // it.
    EXPECT_LT(*LeerEntero("-18446744073709551617"), -32768);
    EXPECT_GT(*LeerEntero("18446744073709551617"), 32767); // 2^64 + 1 would wrap to 1
}

// Digits may be missing on one side of the point but not on both, and the exponent is optional. A
// value too small for a single, such as 1e-60, reads as zero, while one too large is refused in
// RejectedForms.
TEST(LeerDecimal, AcceptedForms) {
    struct Caso {
        const char* palabra;
        float valor;
    } casos[] = {
        {"0", 0.0f},
        {"1", 1.0f},
        {"1.", 1.0f},
        {".5", 0.5f},
        {"-20.5", -20.5f},
        {"+3.25", 3.25f},
        {"1e9", 1e9f},
        {"1E1", 10.0f},
        {"2.5e-1", 0.25f},
        {"-.5E+1", -5.0f},
        {"007.5", 7.5f},
        {"101.5", 101.5f},
        {"1e-60", 0.0f},
        // Rounded once, from the text, to the nearest single: 16777217 lies halfway and goes to even.
        {"16777217", 16777216.0f},
        {"16777219", 16777220.0f},
        {"0.99999999", 1.0f},
        {"0.1", 0.1f},
        {"3.4028235e38", 3.4028235e38f},
    };
    for (const auto& c : casos) {
        auto v = LeerDecimal(c.palabra);
        // A fatal check, because the next line dereferences the result and an empty optional has
        // no value to read.
        ASSERT_TRUE(v) << c.palabra;
        // Exact equality is intended: the reading must give the very single the compiler gives for
        // the literal, so a tolerance would hide a rounding error of one step.
        EXPECT_EQ(*v, c.valor) << c.palabra;
    }
    // Double rounding (text to double, then to single) would give the other neighbour here:
    // 1 + 2^-24 + 2^-60 is just above the halfway point between 1 and the next single.
    EXPECT_EQ(*LeerDecimal("1.00000005960464477540"), std::nextafter(1.0f, 2.0f));
    // -0 == 0 holds for floats, so only the sign bit shows that the minus survives here. The azar
    // reading drops it later, see AzarRangeAfterRounding.
    EXPECT_TRUE(std::signbit(*LeerDecimal("-0")));
}

// Overflow is judged after rounding to single. 3.4028235e38 lies slightly above the largest finite
// single and still rounds down to it, so it is accepted above; 3.4028236e38 lies past the halfway
// point to 2^128 and is refused.
TEST(LeerDecimal, RejectedForms) {
    const char* palabras[] = {"",
                              ".",
                              "+",
                              "-",
                              "e5",
                              ".e5",
                              "1e",
                              "1e+",
                              "1.5.2",
                              "1..",
                              "inf",
                              "-inf",
                              "infinity",
                              "nan",
                              "NaN",
                              "0x1p3",
                              "1,5",
                              "1e5x",
                              "++1",
                              "1 ",
                              "4e38",
                              "-3.5e38",
                              "1e99999999999999",
                              "3.4028236e38"};
    for (const char* p : palabras) EXPECT_FALSE(LeerDecimal(p)) << p;
}

TEST(LeerEscenario, BoardAndEvents) {
    std::string texto = "# a comment\n"
                        "\n"
                        "tablero\n"
                        "F..........D\n"
                        "# comments and blank lines may stand between the rows\n"
                        "\n"
                        ".O..........\n";
    for (int i = 0; i < 7; ++i) texto += filaVacia;
    texto += "...........F\n"
             "pista 3 4\n"
             "azar 0.5 .25\n"
             "  clic\t+1  007 10 \r\n"
             "azar 0\n"
             "abajo -2 -20.5 1e1\n"
             "arriba 4 1. .5\n"
             "tic\n"
             "estado\r\n"
             "# trailing\n";
    Escenario e = LeerEscenario(texto);
    // Cells are indexed by row, then column, both from 0, and hold 0 for a dot, 1 for F, 2 for D
    // and 3 for O.
    EXPECT_EQ(e.contenido[0][0], 1);
    EXPECT_EQ(e.contenido[0][11], 2);
    EXPECT_EQ(e.contenido[1][1], 3);
    EXPECT_EQ(e.contenido[9][11], 1);
    EXPECT_EQ(e.contenido[5][5], 0);
    ASSERT_TRUE(e.pista);
    EXPECT_EQ(*e.pista, std::make_pair(std::int16_t{3}, std::int16_t{4}));
    EXPECT_EQ(e.azar, (std::vector<float>{0.5f, 0.25f, 0.0f}));
    // Fatal, since the checks below index the events. The pista and azar lines produce no event,
    // which leaves five.
    ASSERT_EQ(e.eventos.size(), 5u);
    EXPECT_EQ(e.eventos[0].tipo, TipoEvento::Clic);
    EXPECT_EQ(e.eventos[0].eco, "clic\t+1  007 10"); // trimmed, inner blanks kept
    EXPECT_EQ(e.eventos[0].linea, 18);
    EXPECT_EQ(e.eventos[0].boton, 1);
    EXPECT_EQ(e.eventos[0].col, 7);
    EXPECT_EQ(e.eventos[0].fila, 10);
    EXPECT_EQ(e.eventos[1].tipo, TipoEvento::Abajo);
    EXPECT_EQ(e.eventos[1].linea, 20);
    EXPECT_EQ(e.eventos[1].boton, -2);
    EXPECT_EQ(e.eventos[1].x, -20.5f);
    EXPECT_EQ(e.eventos[1].y, 10.0f);
    EXPECT_EQ(e.eventos[2].tipo, TipoEvento::Arriba);
    EXPECT_EQ(e.eventos[2].boton, 4);
    EXPECT_EQ(e.eventos[2].x, 1.0f);
    EXPECT_EQ(e.eventos[2].y, 0.5f);
    EXPECT_EQ(e.eventos[3].tipo, TipoEvento::Tic);
    EXPECT_EQ(e.eventos[4].tipo, TipoEvento::Estado);
    EXPECT_EQ(e.eventos[4].eco, "estado");
    EXPECT_EQ(e.ultimaLinea, 24);
    // The start-up line is that of the first event, 18, not of the pista or azar lines before it.
    EXPECT_EQ(e.LineaDeArranque(), 18);
}

TEST(LeerEscenario, CrlfReadsLikeLf) {
    std::string lf = TableroVacio() + "azar 0.5\nclic 2 3 4\nabajo 1 -5 7.25\n";
    std::string crlf;
    // Turns each line feed into CR LF and copies the other characters, so both texts have the same
    // lines and must give the same result.
    for (char c : lf) crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
    Escenario a = LeerEscenario(lf), b = LeerEscenario(crlf);
    EXPECT_EQ(a.contenido, b.contenido);
    EXPECT_EQ(a.azar, b.azar);
    ASSERT_EQ(b.eventos.size(), 2u);
    // The echo must not carry the carriage return along, or it would differ between the two line
    // endings.
    EXPECT_EQ(b.eventos[0].eco, "clic 2 3 4");
    EXPECT_EQ(b.eventos[1].eco, "abajo 1 -5 7.25");
    EXPECT_EQ(b.eventos[1].y, 7.25f);
}

TEST(LeerEscenario, StartLineWithoutEvents) {
    // A draw from an empty queue during start-up names the last line of the file when no event exists.
    Escenario e = LeerEscenario(TableroVacio() + "azar 0.1\n# end\n\n");
    EXPECT_TRUE(e.eventos.empty());
    EXPECT_EQ(e.ultimaLinea, 14);
    EXPECT_EQ(e.LineaDeArranque(), 14);
    // A final line without a line feed is a line too.
    EXPECT_EQ(LeerEscenario(TableroVacio() + "tic").LineaDeArranque(), 12);
}

// The range is 0 up to but excluding 1, tested on the rounded single: 0.99999994 rounds to the
// largest single below 1 and is kept, while 0.99999999 rounds to 1 and is refused in Errors.
TEST(LeerEscenario, AzarRangeAfterRounding) {
    Escenario e = LeerEscenario(TableroVacio() + "azar -0 0 0.9999999 5e-1 0.99999994\n");
    ASSERT_EQ(e.azar.size(), 5u);
    EXPECT_EQ(e.azar[0], 0.0f);
    // A comparison with 0.0f would also accept negative zero, so the sign bit is checked
    // separately: "-0" is stored as plain zero.
    EXPECT_FALSE(std::signbit(e.azar[0]));
    EXPECT_LT(e.azar[2], 1.0f);
    EXPECT_EQ(e.azar[4], std::nextafter(1.0f, 0.0f));
}

// Each text fails on the given line.
TEST(LeerEscenario, Errors) {
    const std::string t = TableroVacio(); // lines 1 to 11
    struct Caso {
        std::string texto;
        // The line where reading must stop. When the board is missing or incomplete this is the
        // last line of the text, and 1 for an empty text.
        int linea;
    } casos[] = {
        // keywords and word counts
        {t + "Tic\n", 12},
        {t + "TABLERO\n", 12},
        {t + "tic # comment\n", 12},
        {t + "tic 1\n", 12},
        {t + "estado now\n", 12},
        {t + "clic 1 2\n", 12},
        {t + "clic 1 2 3 4\n", 12},
        {t + "abajo 1 2\n", 12},
        {t + "arriba 1 2 3 4\n", 12},
        {t + "pista 3\n", 12},
        {t + "tablero x\n", 12},
        {t + "soltar 1 2 3\n", 12},
        {t + "azar\n", 12},
        {t + "azar   \t\n", 12},
        // integers
        {t + "clic 1.0 2 3\n", 12},
        {t + "clic 1 2.0 3\n", 12},
        {t + "clic 1 2 3e0\n", 12},
        {t + "abajo x 2 3\n", 12},
        {t + "abajo 32768 2 3\n", 12},
        {t + "abajo -32769 2 3\n", 12},
        {t + "clic 1 0 3\n", 12},
        {t + "clic 1 13 3\n", 12},
        {t + "clic 1 3 0\n", 12},
        {t + "clic 1 3 11\n", 12},
        {t + "clic 1 -1 3\n", 12},
        {"pista 13 1\n" + t, 1},
        {"pista 1 11\n" + t, 1},
        {"pista +0 1\n" + t, 1},
        // decimals
        {t + "abajo 1 inf 3\n", 12},
        {t + "abajo 1 3 nan\n", 12},
        {t + "abajo 1 1e39 3\n", 12},
        {t + "arriba 1 3 -1e39\n", 12},
        {t + "arriba 1 1,5 3\n", 12},
        {t + "arriba 1 0x10 3\n", 12},
        {t + "azar 1\n", 12},
        {t + "azar 0.99999999\n", 12},
        {t + "azar -0.1\n", 12},
        {t + "azar 0.5 -1e-50 nan\n", 12},
        {t + "azar 0.5 2\n", 12},
        {t + "azar inf\n", 12},
        {t + "azar 1e400\n", 12},
        // the board
        {"tic\n", 1},
        {"", 1},
        {"# nothing\n\n", 2},
        {"azar 0.5\n", 1},
        {"pista 1 1\n", 1},
        {"tic\n" + t, 1},
        {t + "tablero\n", 12},
        {t + "tic\n" + t, 13},
        {"tablero\n" + filaVacia + filaVacia, 3},
        {"tablero\n" + filaVacia + "# only nine rows follow\n" + "\n", 4},
        {"tablero\n...........\n", 2},
        {"tablero\n.............\n", 2},
        {"tablero\n..... ......\n", 2},
        {"tablero\n.....x......\n", 2},
        {"tablero\n.....f......\n", 2},
        {"tablero\n.....o......\n", 2},
        {"tablero\ntic\n", 2},
        {"tablero\n" + filaVacia + "............ ............\n", 3},
        // the hint
        {"pista 1 1\n" + t + "pista 2 2\n", 13},
        {t + "pista 1 1\npista 1 1\n", 13},
        {t + "tic\npista 1 1\n", 13},
        {t + "azar 0.5\nestado\nazar 0.5\npista 1 1\n", 15},
    };
    // Only the line is compared here, not the reason; the wording is pinned down in
    // TheErrorQuotesTheWordVisibly.
    for (const auto& c : casos) EXPECT_EQ(LineaDeError(c.texto), c.linea) << c.texto;
}

// The counterpart of Errors: pista and azar may stand before the board, azar also between events,
// and limit values such as column 12, row 10 and button -32768 are included. Coordinates of abajo
// are not bound to the board.
TEST(LeerEscenario, AllowedPlaces) {
    const std::string t = TableroVacio();
    const std::string casos[] = {
        "pista 1 1\n" + t + "tic\n",
        t + "pista 12 10\ntic\n",
        "azar 0.5\n" + t + "azar 0.25\ntic\nazar 0.75\n",
        t + "clic +00001 12 10\nclic -32768 1 1\nabajo 32767 -1e30 1e30\n",
        t, // no events at all
        "\r\n  \t \r\n" + t,
        [] {
            // Blanks around the keyword and around each row are ignored, though a blank inside a
            // row is an error.
            std::string s = "   tablero  \t\r\n";
            for (int i = 0; i < 10; ++i) s += " \t............ \r\n";
            return s;
        }(),
    };
    for (const auto& texto : casos) EXPECT_EQ(LineaDeError(texto), 0) << texto;
}

// Error messages are one line of valid UTF-8 whatever bytes the file holds: what cannot be shown is written as
// \xNN, and nothing is cut at a NUL byte.
TEST(TextoVisible, ControlAndInvalidBytesAreWrittenAsEscapes) {
    using namespace std::string_literals;
    // The s suffix keeps the length of a literal with a NUL inside; built from a plain pointer,
    // the string would end at "ab". A backslash in the input comes out doubled, so written text
    // \x00 cannot be mistaken for an escaped NUL byte.
    const struct {
        std::string texto, visible;
    } casos[] = {
        {"ab\0cd"s, "ab\\x00cd"},
        {"2\r3", "2\\x0D3"},
        {"\n\t\x1B[2K\x7F", "\\x0A\\x09\\x1B[2K\\x7F"},
        {"a\\x00", "a\\\\x00"},
        {"ñá¿€😀", "ñá¿€😀"},
        {"\xFF\xFE", "\\xFF\\xFE"},
        {"\xC3", "\\xC3"}, // cut short
        {"\xC3"
         "a",
         "\\xC3a"},
        {"\xC0\xAF", "\\xC0\\xAF"}, // overlong
        {"\xE0\x80\xAF", "\\xE0\\x80\\xAF"},
        {"\xED\xA0\x80", "\\xED\\xA0\\x80"},          // a surrogate
        {"\xF4\x90\x80\x80", "\\xF4\\x90\\x80\\x80"}, // past U+10FFFF
        {"\xC2\x85\xC2\xA0", "\\xC2\\x85\xC2\xA0"},   // NEL is a control, the no-break space is not
        {"", ""},
    };
    for (const auto& c : casos) EXPECT_EQ(TextoVisible(c.texto), c.visible) << c.visible;
}

// Row length is counted in characters, not bytes, and checked before the characters themselves:
// one ñ gives 12 and is reported as a wrong character, two give 13 and are reported as a wrong
// length. An invalid byte counts as one character.
TEST(LeerEscenario, TheErrorQuotesTheWordVisibly) {
    using namespace std::string_literals;
    const std::string t = TableroVacio();
    const struct {
        std::string texto, mensaje;
    } casos[] = {
        {t + "clic 1 ab\0cd 1\n"s, "línea 12: columna no entera «ab\\x00cd»"},
        {t + "t\0ic\n"s, "línea 12: palabra clave desconocida «t\\x00ic»"},
        {t + "abajo 1 2\r\x1B[31m 3\n",
         "línea 12: coordenada no válida o infinita en precisión simple «2\\x0D\\x1B[31m»"},
        {t + "clic 1 ñ\xFF 1\n", "línea 12: columna no entera «ñ\\xFF»"},
        {"tablero\n.....ñ......\n", "línea 2: carácter «ñ» en el tablero (solo . F D O)"},
        {"tablero\n.....ññ......\n", "línea 2: una fila del tablero lleva 12 caracteres, no 13"},
        {"tablero\n.....\xF1......\n", "línea 2: carácter «\\xF1» en el tablero (solo . F D O)"},
    };
    for (const auto& c : casos) {
        try {
            LeerEscenario(c.texto);
            // Reached only if the call returns normally; without it, a text that wrongly reads
            // would pass unnoticed.
            ADD_FAILURE() << c.mensaje << ": read without error";
        } catch (const ErrorEscenario& e) {
            EXPECT_EQ(std::string(e.what()), c.mensaje);
        }
    }
}

} // namespace
