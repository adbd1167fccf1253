// Device fonts: a logical description resolved to a face file and opened at a pixel size, by the glyph
// cache of our own or by SDL2_ttf.
// Opened files are shared between device fonts of the same file, size and style. A device font looks its
// face up again when the set of fonts has changed, so a face installed later is used at once.

#include "platform/drawing/Font.h"

#include <SDL2/SDL_ttf.h>
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <map>
#include <tuple>
#include <unordered_map>

#include "platform/drawing/FontRaster.h"
#include "platform/drawing/GlyphFace.h"

namespace platform {

namespace {

constexpr int defaultEmPixels = 16;
// Larger requests are drawn at this size: a glyph line of a bigger font would be a frightful buffer.
constexpr int largestEmPixels = 2048;
constexpr std::size_t cachedLinesPerFont = 64;

// A font file mapped read-only; the file may be replaced meanwhile, the mapping keeps what was opened.
struct MappedFile {
    void* data = nullptr;
    std::size_t size = 0;
    ~MappedFile() {
        if (data != nullptr) ::munmap(data, size);
    }
    static std::shared_ptr<const MappedFile> Open(const std::string& path) {
        const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
        if (fd < 0) return nullptr;
        struct stat info {};
        std::shared_ptr<MappedFile> mapped;
        if (::fstat(fd, &info) == 0 && info.st_size > 0 && info.st_size <= std::numeric_limits<int>::max()) {
            void* data = ::mmap(nullptr, static_cast<std::size_t>(info.st_size), PROT_READ, MAP_PRIVATE, fd, 0);
            if (data != MAP_FAILED) {
                mapped = std::make_shared<MappedFile>();
                mapped->data = data;
                mapped->size = static_cast<std::size_t>(info.st_size);
            }
        }
        ::close(fd);
        return mapped;
    }
};

bool TtfReady() {
    // TTF needs no SDL video: it only rasterises into software surfaces.
    static const bool ready = TTF_WasInit() > 0 || TTF_Init() == 0;
    return ready;
}

// A face file opened at one size and style: upright plain faces by the glyph cache of our own, the rest by
// SDL2_ttf, which slants, emboldens and underlines.
struct OpenedFont {
    std::shared_ptr<const MappedFile> file;
    std::unique_ptr<detail::GlyphFace> glyphs;
    TTF_Font* ttf = nullptr;
    ~OpenedFont() {
        glyphs.reset();
        if (ttf != nullptr) TTF_CloseFont(ttf);
    }
};
using OpenedPtr = std::shared_ptr<OpenedFont>;

std::map<std::tuple<std::string, int, int, int>, OpenedPtr>& OpenFonts() {
    static std::map<std::tuple<std::string, int, int, int>, OpenedPtr> open;
    return open;
}

OpenedPtr OpenFont(const std::string& file, int index, int emPixels, int style) {
    if (file.empty()) return nullptr;
    auto key = std::make_tuple(file, index, emPixels, style);
    auto& open = OpenFonts();
    if (auto it = open.find(key); it != open.end()) return it->second;
    // Read from memory: opened from its file, every glyph the renderer loads costs a dozen seeks and reads.
    auto mapped = MappedFile::Open(file);
    if (!mapped) return nullptr;
    auto opened = std::make_shared<OpenedFont>();
    opened->file = mapped;
    if (style == TTF_STYLE_NORMAL)
        opened->glyphs = detail::GlyphFace::Open(mapped->data, mapped->size, index, emPixels);
    if (!opened->glyphs) {
        if (!TtfReady()) return nullptr;
        SDL_RWops* source = SDL_RWFromConstMem(mapped->data, static_cast<int>(mapped->size));
        if (source == nullptr) return nullptr;
        // At 72 dots per inch a size in points is a size in pixels: the em square is emPixels tall.
        TTF_Font* font = TTF_OpenFontIndexDPIRW(source, 1, emPixels, index, 72, 72);
        if (font == nullptr) return nullptr;
        TTF_SetFontStyle(font, style);
        // Full hinting rounds every advance to a whole pixel and then adds the kerning's fraction of a pixel,
        // which the placement floors: a kern of a third of a pixel became a whole one and words opened up.
        // Light hinting keeps the design advances; sub-pixel placement keeps each glyph where they put it.
        // The glyph cache draws with the same hinting.
        TTF_SetFontHinting(font, TTF_HINTING_LIGHT_SUBPIXEL);
        opened->ttf = font;
    }
    open.emplace(std::move(key), opened);
    return opened;
}

std::int32_t HeightOf(const OpenedFont& font) { return font.glyphs ? font.glyphs->Height() : TTF_FontHeight(font.ttf); }

int EmPixelsFor(std::int32_t height, const detail::FaceMatch& face, int style) {
    if (height == 0) return defaultEmPixels;
    const std::int64_t magnitude = std::llabs(std::int64_t{height});
    const int requested = static_cast<int>(std::min<std::int64_t>(magnitude, largestEmPixels));
    if (height < 0) return requested;
    // A positive height is the cell (ascent plus descent): scale the em so the face's cell fits it.
    OpenedPtr probe = OpenFont(face.file, face.index, requested, style);
    if (!probe) return requested;
    const int cell = HeightOf(*probe);
    if (cell <= 0) return requested;
    const double em = std::floor(double(requested) * requested / cell + 0.5);
    return static_cast<int>(std::clamp(em, 1.0, double(largestEmPixels)));
}

} // namespace

class DeviceFont {
public:
    explicit DeviceFont(LogFont description) : description_(std::move(description)) {}

    const LogFont& Description() const { return description_; }
    const std::string& File() const {
        Refresh();
        return file_;
    }
    const OpenedFont* Opened() const {
        Refresh();
        return opened_.get();
    }
    int EmPixels() const {
        Refresh();
        return emPixels_;
    }

    std::shared_ptr<const detail::TextMask> CachedLine(std::string_view text) const {
        Refresh();
        auto it = lines_.find(std::string(text));
        return it == lines_.end() ? nullptr : it->second;
    }
    void RememberLine(std::string_view text, std::shared_ptr<const detail::TextMask> mask) const {
        if (lines_.size() >= cachedLinesPerFont) lines_.clear();
        lines_.emplace(std::string(text), std::move(mask));
    }

private:
    void Refresh() const {
        const std::uint64_t epoch = detail::LookupEpoch();
        if (epoch == epoch_) return;
        epoch_ = epoch;
        const bool bold = description_.weight >= 600;
        const bool italic = description_.italic;
        const detail::FaceMatch face = detail::MatchFace(description_.faceName, bold, italic);
        int style = TTF_STYLE_NORMAL;
        if (bold && !face.bold) style |= TTF_STYLE_BOLD;
        if (italic && !face.italic) style |= TTF_STYLE_ITALIC;
        if (description_.underline) style |= TTF_STYLE_UNDERLINE;
        if (description_.strikeOut) style |= TTF_STYLE_STRIKETHROUGH;
        emPixels_ = EmPixelsFor(description_.height, face, style);
        file_ = face.file;
        opened_ = OpenFont(face.file, face.index, emPixels_, style);
        lines_.clear();
    }

    LogFont description_;
    mutable std::uint64_t epoch_ = 0;
    mutable std::string file_;
    mutable OpenedPtr opened_;
    mutable int emPixels_ = defaultEmPixels;
    mutable std::unordered_map<std::string, std::shared_ptr<const detail::TextMask>> lines_;
};

DeviceFontPtr CreateDeviceFont(const LogFont& description) {
    // Resolved when first used: a context's default font is often never drawn with.
    return std::make_shared<const DeviceFont>(description);
}

DeviceFontPtr CreateDeviceFont(const StdFont& font, int dpiY) {
    const double pixels = std::nearbyint(double(font.Size) * dpiY / 72.0);
    const double limit = std::numeric_limits<std::int32_t>::max();
    LogFont description;
    description.height = -static_cast<std::int32_t>(std::clamp(std::isnan(pixels) ? 0.0 : pixels, -limit, limit));
    description.weight = font.Bold ? 700 : font.Weight;
    description.italic = font.Italic;
    description.underline = font.Underline;
    description.strikeOut = font.Strikethrough;
    description.faceName = font.Name;
    return CreateDeviceFont(description);
}

const LogFont& DescriptionOf(const DeviceFont& font) { return font.Description(); }
const std::string& FileOf(const DeviceFont& font) { return font.File(); }

namespace detail {

std::int32_t LineHeight(const DeviceFont& font) {
    const OpenedFont* opened = font.Opened();
    return opened != nullptr ? HeightOf(*opened) : font.EmPixels();
}

Size MeasureLine(const DeviceFont& font, std::string_view text) {
    const std::int32_t height = LineHeight(font);
    const OpenedFont* opened = font.Opened();
    const std::string line(text.substr(0, text.find('\0')));
    if (opened == nullptr || line.empty()) return {0, height};
    if (opened->glyphs) return {opened->glyphs->Width(line), height};
    int w = 0;
    int h = 0;
    if (TTF_SizeUTF8(opened->ttf, line.c_str(), &w, &h) != 0) return {0, height};
    return {w, height};
}

namespace {

// Blended output is ARGB8888 whatever the colour: the alpha byte is the glyph coverage.
bool RenderWithTtf(TTF_Font* ttf, const std::string& line, TextMask& mask) {
    SDL_Surface* surface = TTF_RenderUTF8_Blended(ttf, line.c_str(), SDL_Color{255, 255, 255, 255});
    if (surface == nullptr) return false;
    mask.width = surface->w;
    mask.height = surface->h;
    const auto width = static_cast<std::size_t>(surface->w);
    mask.alpha.resize(width * static_cast<std::size_t>(surface->h));
    mask.covered.resize(static_cast<std::size_t>(surface->h));
    SDL_LockSurface(surface);
    for (int y = 0; y < surface->h; ++y) {
        const auto* row = reinterpret_cast<const std::uint32_t*>(static_cast<const std::uint8_t*>(surface->pixels) +
                                                                 static_cast<std::ptrdiff_t>(y) * surface->pitch);
        std::uint8_t* out = mask.alpha.data() + static_cast<std::size_t>(y) * width;
        std::int32_t first = surface->w;
        std::int32_t last = 0;
        for (int x = 0; x < surface->w; ++x) {
            const auto a = static_cast<std::uint8_t>(row[x] >> 24);
            out[x] = a;
            if (a != 0) {
                first = std::min(first, x);
                last = x + 1;
            }
        }
        mask.covered[static_cast<std::size_t>(y)] = first < last ? TextMask::Span{first, last} : TextMask::Span{};
    }
    SDL_UnlockSurface(surface);
    SDL_FreeSurface(surface);
    return true;
}

} // namespace

std::shared_ptr<const TextMask> RenderLine(const DeviceFont& font, std::string_view text) {
    const std::string line(text.substr(0, text.find('\0')));
    if (auto cached = font.CachedLine(line)) return cached;
    auto mask = std::make_shared<TextMask>();
    const OpenedFont* opened = font.Opened();
    bool drawn = false;
    if (opened != nullptr && !line.empty())
        drawn = opened->glyphs ? opened->glyphs->Render(line, *mask) : RenderWithTtf(opened->ttf, line, *mask);
    if (!drawn) {
        *mask = TextMask{};
        mask->height = LineHeight(font);
    }
    font.RememberLine(line, mask);
    return mask;
}

const DeviceFontPtr& DefaultDeviceFont() {
    static const DeviceFontPtr font = [] {
        LogFont description;
        description.faceName = "MS Sans Serif";
        return CreateDeviceFont(description);
    }();
    return font;
}

void DropOpenFonts() { OpenFonts().clear(); }

} // namespace detail

} // namespace platform
