// Face lookup: the substitutes table, fontconfig's best match (never nothing), and device fonts that
// follow a change of the table or of the installed fonts.

#include <fontconfig/fontconfig.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/drawing/DeviceContext.h"
#include "platform/drawing/FontSystem.h"

using namespace platform;
namespace fs = std::filesystem;

namespace {

std::string FileName(const std::string& path) { return fs::path(path).filename().string(); }

} // namespace

TEST(FontLookup, SubstitutesIgnoreTheCaseOfTheFace) {
    struct SubstituteCase {
        const char* face;
        const char* family;
    };
    for (const SubstituteCase c : {SubstituteCase{"OzHandicraft BT", "Yanone Kaffeesatz"},
                                   {"OZHANDICRAFT bt", "Yanone Kaffeesatz"},
                                   {"Arial", "Liberation Sans"},
                                   {"arial", "Liberation Sans"},
                                   {"MS Sans Serif", "DejaVu Sans"},
                                   {"ms sans serif", "DejaVu Sans"},
                                   {"DejaVu Serif", "DejaVu Serif"},
                                   {"Arial Black", "Arial Black"},
                                   {"", ""}}) {
        EXPECT_EQ(fonts::SubstituteFor(c.face), c.family) << c.face;
    }
}

TEST(FontLookup, ResolvesFacesToTheirFilesAndUnknownOnesToABestMatch) {
    struct ResolveCase {
        const char* face;
        bool bold, italic;
        const char* file; // nullptr: any existing font file
    };
    const std::vector<ResolveCase> cases{
        {"DejaVu Sans", false, false, "DejaVuSans.ttf"},
        {"dejavu sans", false, false, "DejaVuSans.ttf"},
        {"DejaVu Sans", true, false, "DejaVuSans-Bold.ttf"},
        {"MS Sans Serif", false, false, "DejaVuSans.ttf"},
        {"Arial", false, false, "LiberationSans-Regular.ttf"},
        {"Arial", true, false, "LiberationSans-Bold.ttf"},
        {"Arial", false, true, "LiberationSans-Italic.ttf"},
        {"Arial", true, true, "LiberationSans-BoldItalic.ttf"},
        // A family with no italic face keeps its upright one rather than another family's italic.
        {"Yanone Kaffeesatz", false, true, "YanoneKaffeesatz-Regular.otf"},
        {"Una Cara Que No Existe", false, false, nullptr},
        {"", false, false, nullptr},
        {"Nombre:raro,con=signos", true, true, nullptr},
    };
    for (const ResolveCase& c : cases) {
        SCOPED_TRACE(c.face);
        const std::string file = fonts::ResolveFaceFile(c.face, c.bold, c.italic);
        ASSERT_FALSE(file.empty());
        EXPECT_TRUE(fs::exists(file)) << file;
        if (c.file != nullptr) {
            EXPECT_EQ(FileName(file), c.file);
        }
    }
}

// A device font created before its face name got a substitute uses the new family from then on.
TEST(FontLookup, DeviceFontsFollowANewSubstitute) {
    LogFont description;
    description.height = -20;
    description.faceName = "Cara De Prueba Posterior";
    const DeviceFontPtr font = CreateDeviceFont(description);
    const std::string before = FileOf(*font);
    EXPECT_FALSE(before.empty());
    fonts::SetSubstitute("cara de prueba posterior", "DejaVu Serif");
    EXPECT_EQ(fonts::SubstituteFor("Cara De Prueba Posterior"), "DejaVu Serif");
    EXPECT_EQ(FileName(FileOf(*font)), "DejaVuSerif.ttf");
    EXPECT_EQ(DescriptionOf(*font), description);
}

// Dropping the cache of open files leaves every device font drawing exactly as before.
TEST(FontLookup, InvalidatedCacheDrawsTheSame) {
    LogFont description;
    description.height = -30;
    description.faceName = "DejaVu Sans";
    const DeviceFontPtr font = CreateDeviceFont(description);
    auto draw = [&] {
        DeviceContext dc(std::make_shared<Bitmap>(120, 40, 0x00FFFFFF));
        dc.SelectFont(font);
        dc.SetBkMode(BackgroundMode::Transparent);
        dc.TextOut(3, 2, "9:59");
        return *dc.Target();
    };
    const Bitmap first = draw();
    fonts::InvalidateFontCache();
    EXPECT_TRUE(draw() == first);
    EXPECT_EQ(FileName(FileOf(*font)), "DejaVuSans.ttf");
}

// A bold or italic request for a family with such faces opens the real face; a family without an italic
// face draws its upright one slanted, as a user of a font that asks for italics expects to see.
TEST(FontLookup, BoldAndItalicUseRealFacesOrASlantedUprightOne) {
    LogFont bold;
    bold.height = -20;
    bold.weight = 700;
    bold.faceName = "Arial";
    EXPECT_EQ(FileName(FileOf(*CreateDeviceFont(bold))), "LiberationSans-Bold.ttf");
    LogFont italic = bold;
    italic.weight = 400;
    italic.italic = true;
    EXPECT_EQ(FileName(FileOf(*CreateDeviceFont(italic))), "LiberationSans-Italic.ttf");

    // How far right the ink of a stroke's upper quarter lies from that of its lower quarter: about nothing
    // for an upright stroke, a good part of its height for a slanted one.
    auto lean = [](const LogFont& description) {
        DeviceContext dc(std::make_shared<Bitmap>(60, 80, 0x00FFFFFF));
        dc.SelectFont(CreateDeviceFont(description));
        dc.SetBkMode(BackgroundMode::Transparent);
        dc.SetTextColor(Rgb(0, 0, 0));
        dc.TextOut(10, 2, "l");
        const Bitmap& b = *dc.Target();
        std::vector<double> middles; // of each row with ink, weighted by darkness
        for (int y = 0; y < b.Height(); ++y) {
            double sum = 0, weight = 0;
            for (int x = 0; x < b.Width(); ++x) {
                const double ink = 255 - (b.Pixel(x, y) & 0xFF);
                sum += ink * x;
                weight += ink;
            }
            if (weight > 0) middles.push_back(sum / weight);
        }
        if (middles.size() < 8) return -100.0;
        const std::size_t quarter = middles.size() / 4;
        double upper = 0, lower = 0;
        for (std::size_t k = 0; k < quarter; ++k) {
            upper += middles[k];
            lower += middles[middles.size() - 1 - k];
        }
        return (upper - lower) / double(quarter);
    };
    LogFont upright;
    upright.height = -60;
    upright.faceName = "Yanone Kaffeesatz";
    LogFont slanted = upright;
    slanted.italic = true;
    EXPECT_EQ(FileOf(*CreateDeviceFont(slanted)), FileOf(*CreateDeviceFont(upright)));
    EXPECT_LT(std::abs(lean(upright)), 1.0);
    EXPECT_GT(lean(slanted), 5.0);
}

// The bold file that the program registers for itself wins over a regular face of the same family that
// the system has installed: a plain request for the family then gets the program's file.
TEST(FontLookup, AFontTheProgramRegisteredWinsOverTheSystemsFaceOfItsFamily) {
    const std::string family = "Yanone Kaffeesatz";
    const std::string regular = fonts::ResolveFaceFile(family, false, false);
    const std::string bold = fonts::ResolveFaceFile(family, true, false);
    ASSERT_NE(FileName(regular), FileName(bold)) << "the family's regular and bold faces must both be installed";

    // Registered in a configuration of the test's own, so that the tests after it see the fonts they saw
    // before: fontconfig cannot take back one application font.
    struct OwnConfiguration {
        FcConfig* before = FcConfigReference(nullptr);
        OwnConfiguration() {
            FcConfig* own = FcInitLoadConfigAndFonts();
            FcConfigSetCurrent(own);
            FcConfigDestroy(own);
        }
        ~OwnConfiguration() {
            FcConfigSetCurrent(before);
            FcConfigDestroy(before);
        }
    } own;
    const fs::path copy = fs::temp_directory_path() / ("ascuera-lookup-" + std::to_string(::getpid()) + ".otf");
    fs::copy_file(bold, copy, fs::copy_options::overwrite_existing);
    struct Removed {
        fs::path file;
        ~Removed() { fs::remove(file); }
    } removed{copy};
    ASSERT_TRUE(FcConfigAppFontAddFile(FcConfigGetCurrent(), reinterpret_cast<const FcChar8*>(copy.c_str())));
    EXPECT_EQ(fonts::ResolveFaceFile(family, false, false), copy.string());
    EXPECT_EQ(fonts::ResolveFaceFile("OzHandicraft BT", false, false), copy.string());
}
