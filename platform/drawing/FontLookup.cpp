// Face lookup: the platform's substitutes table, then fontconfig's best match in its current
// configuration, so that application fonts registered at run time are found by name at once.

#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <map>
#include <string>
#include <tuple>

#include "platform/drawing/FontRaster.h"
#include "platform/drawing/FontSystem.h"

#ifndef ASCUERA_DISPLAY_FONT_FAMILY
#error "the build names the family of the display font it ships"
#endif

namespace platform {

namespace {

std::string Folded(std::string_view face) {
    std::string s(face);
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return s;
}

std::map<std::string, std::string>& Substitutes() {
    static std::map<std::string, std::string> table{
        {Folded("OzHandicraft BT"), ASCUERA_DISPLAY_FONT_FAMILY},
        {Folded("Arial"), "Liberation Sans"},
        {Folded("MS Sans Serif"), "DejaVu Sans"},
    };
    return table;
}

std::uint64_t& Generation() {
    static std::uint64_t generation = 0;
    return generation;
}

struct MatchCache {
    std::uint64_t epoch = 0;
    std::map<std::tuple<std::string, bool, bool>, detail::FaceMatch> entries;
};

MatchCache& Matches() {
    static MatchCache cache;
    return cache;
}

std::string StringOf(FcPattern* pattern, const char* object) {
    FcChar8* value = nullptr;
    if (FcPatternGetString(pattern, object, 0, &value) != FcResultMatch || value == nullptr) return {};
    return reinterpret_cast<const char*>(value);
}

int IntegerOf(FcPattern* pattern, const char* object, int fallback) {
    int value = fallback;
    if (FcPatternGetInteger(pattern, object, 0, &value) != FcResultMatch) return fallback;
    return value;
}

bool HasFamily(FcPattern* pattern, const std::string& folded) {
    FcChar8* value = nullptr;
    for (int i = 0; FcPatternGetString(pattern, FC_FAMILY, i, &value) == FcResultMatch; ++i) {
        if (value != nullptr && Folded(reinterpret_cast<const char*>(value)) == folded) return true;
    }
    return false;
}

// A font that this program registered for itself is what its family name means here, even where the
// system has other faces of the same family installed (a system-wide regular face of the family must
// not win over the bold file the program ships). Among several, the nearest weight and slant win.
detail::FaceMatch AskApplicationFonts(FcConfig* config, const std::string& family, bool bold, bool italic) {
    detail::FaceMatch found;
    FcFontSet* set = config != nullptr ? FcConfigGetFonts(config, FcSetApplication) : nullptr;
    if (set == nullptr || family.empty()) return found;
    const std::string folded = Folded(family);
    const int wantedWeight = bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR;
    int best = -1;
    int bestScore = 0;
    for (int i = 0; i < set->nfont; ++i) {
        FcPattern* font = set->fonts[i];
        if (!HasFamily(font, folded) || StringOf(font, FC_FILE).empty()) continue;
        const int weight = IntegerOf(font, FC_WEIGHT, FC_WEIGHT_REGULAR);
        const bool slanted = IntegerOf(font, FC_SLANT, FC_SLANT_ROMAN) != FC_SLANT_ROMAN;
        const int score = std::abs(weight - wantedWeight) + (slanted != italic ? 1000 : 0);
        if (best < 0 || score < bestScore) {
            best = i;
            bestScore = score;
        }
    }
    if (best < 0) return found;
    FcPattern* font = set->fonts[best];
    found.file = StringOf(font, FC_FILE);
    found.index = IntegerOf(font, FC_INDEX, 0);
    found.bold = IntegerOf(font, FC_WEIGHT, FC_WEIGHT_REGULAR) >= FC_WEIGHT_DEMIBOLD;
    found.italic = IntegerOf(font, FC_SLANT, FC_SLANT_ROMAN) != FC_SLANT_ROMAN;
    return found;
}

detail::FaceMatch AskFontconfig(const std::string& family, bool bold, bool italic) {
    // The program's own fonts are known without fontconfig's configuration, whose making reads the whole
    // of the system's: a game that asks only for them never makes it.
    detail::FaceMatch found = detail::MatchRegisteredFont(family, bold, italic);
    if (!found.file.empty()) return found;
    detail::UseSystemFonts();
    FcConfig* config = FcConfigGetCurrent();
    found = AskApplicationFonts(config, family, bold, italic);
    if (!found.file.empty()) return found;
    FcPattern* pattern = FcPatternCreate();
    if (pattern == nullptr) return found;
    if (!family.empty()) FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
    FcPatternAddInteger(pattern, FC_WEIGHT, bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
    FcPatternAddInteger(pattern, FC_SLANT, italic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
    FcPatternAddBool(pattern, FC_SCALABLE, FcTrue);
    FcConfigSubstitute(config, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    FcPattern* match = FcFontMatch(config, pattern, &result);
    FcPatternDestroy(pattern);
    if (match == nullptr) return found;
    found.file = StringOf(match, FC_FILE);
    found.index = IntegerOf(match, FC_INDEX, 0);
    // A face a little lighter than bold (semibold) still counts as the bold face of its family.
    found.bold = IntegerOf(match, FC_WEIGHT, FC_WEIGHT_REGULAR) >= FC_WEIGHT_DEMIBOLD;
    found.italic = IntegerOf(match, FC_SLANT, FC_SLANT_ROMAN) != FC_SLANT_ROMAN;
    // Where a family has no italic or bold face, fontconfig's synthetic rules call its upright or regular
    // face italic or bold and leave the slant (a shear matrix) or the emboldening to the renderer. The
    // text renderer reads neither, so such a face is slanted or emboldened by its style instead.
    FcMatrix* shear = nullptr;
    if (FcPatternGetMatrix(match, FC_MATRIX, 0, &shear) == FcResultMatch && shear != nullptr && shear->xy != 0)
        found.italic = false;
    FcBool embolden = FcFalse;
    if (FcPatternGetBool(match, FC_EMBOLDEN, 0, &embolden) == FcResultMatch && embolden) found.bold = false;
    FcPatternDestroy(match);
    return found;
}

} // namespace

namespace fonts {

void SetSubstitute(std::string_view face, std::string_view family) {
    Substitutes()[Folded(face)] = std::string(family);
    ++Generation();
}

std::string SubstituteFor(std::string_view face) {
    const auto& table = Substitutes();
    const auto it = table.find(Folded(face));
    return it == table.end() ? std::string(face) : it->second;
}

std::string ResolveFaceFile(std::string_view face, bool bold, bool italic) {
    return detail::MatchFace(face, bold, italic).file;
}

void InvalidateFontCache() {
    ++Generation();
    Matches().entries.clear();
    detail::DropOpenFonts();
}

} // namespace fonts

namespace detail {

void RegisteredFontsChanged() { ++Generation(); }

std::uint64_t LookupEpoch() {
    fonts::CompletePendingWork();
    struct Seen {
        FcConfig* config = nullptr;
        int applicationFonts = -1;
        std::uint64_t generation = 0;
        std::uint64_t epoch = 0;
    };
    static Seen seen;
    FcConfig* config = nullptr;
    int count = -1;
    if (SystemFontsInUse()) {
        config = FcConfigGetCurrent();
        FcFontSet* application = config != nullptr ? FcConfigGetFonts(config, FcSetApplication) : nullptr;
        count = application != nullptr ? application->nfont : 0;
    }
    if (config != seen.config || count != seen.applicationFonts || Generation() != seen.generation || seen.epoch == 0) {
        seen = {config, count, Generation(), seen.epoch + 1};
    }
    return seen.epoch;
}

FaceMatch MatchFace(std::string_view face, bool bold, bool italic) {
    MatchCache& cache = Matches();
    const std::uint64_t epoch = LookupEpoch();
    if (cache.epoch != epoch) {
        cache.entries.clear();
        cache.epoch = epoch;
    }
    auto key = std::make_tuple(Folded(face), bold, italic);
    if (auto it = cache.entries.find(key); it != cache.entries.end()) return it->second;
    FaceMatch found = AskFontconfig(fonts::SubstituteFor(face), bold, italic);
    // A face that fontconfig cannot match at all (an odd name pattern) still gets the default face.
    if (found.file.empty()) found = AskFontconfig("sans-serif", bold, italic);
    if (found.file.empty()) found = AskFontconfig("", bold, italic);
    cache.entries.emplace(std::move(key), found);
    return found;
}

} // namespace detail

} // namespace platform

// Fontconfig keeps its first configuration until FcFini, which must not run while another part of the
// process may still hold fontconfig objects. Under LeakSanitizer that one-time state is not our leak.
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig.so\n"; }
