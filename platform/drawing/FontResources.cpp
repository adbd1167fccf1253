// The font folder, font resource files and their registration: a font resource registered here is an
// application font of this process in fontconfig's current configuration, so a face lookup finds it at
// once, and it lasts until it is removed or the process ends.

#include <fcntl.h>
#include <fontconfig/fontconfig.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <random>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

#include "platform/drawing/FontRaster.h"
#include "platform/drawing/FontSystem.h"

namespace fs = std::filesystem;

namespace platform::fonts {

namespace {

constexpr const char* ResourceHeader = "ASCUERA-FOT 1";

struct Face {
    std::vector<std::string> families; // folded
    int index = 0;
    int weight = FC_WEIGHT_REGULAR;
    bool slanted = false;
};

struct Registration {
    std::string resource; // the resource file's absolute, normalised path: the key of removal
    std::string fontFile;
    std::vector<Face> faces;
    bool added = false; // given to fontconfig already
};

std::atomic<bool> systemInUse{false};

// Whether registrations or an announcement wait for fontconfig; read without the lock as a quick test.
std::atomic<bool> pending{false};
bool announcementPending = false;

std::mutex& RegistryMutex() {
    static std::mutex mutex;
    return mutex;
}

// In registration order; a resource file added twice is here twice and must be removed twice.
std::vector<Registration>& Registry() {
    static std::vector<Registration> registry;
    return registry;
}

std::string Key(const fs::path& resourceFile) {
    std::error_code ec;
    fs::path absolute = fs::absolute(resourceFile, ec);
    if (ec) absolute = resourceFile;
    return absolute.lexically_normal().string();
}

std::string Folded(const char* text) {
    std::string s(text);
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

// What the lookup needs of every face of a font file, read with FreeType alone: no configuration.
std::vector<Face> Faces(const std::string& fontFile) {
    std::vector<Face> faces;
    int count = 1;
    for (int i = 0; i < count; ++i) {
        FcPattern* pattern = FcFreeTypeQuery(reinterpret_cast<const FcChar8*>(fontFile.c_str()), i, nullptr, &count);
        if (!pattern) break;
        Face face;
        face.index = i;
        FcChar8* family = nullptr;
        for (int k = 0; FcPatternGetString(pattern, FC_FAMILY, k, &family) == FcResultMatch; ++k) {
            if (family) face.families.push_back(Folded(reinterpret_cast<const char*>(family)));
        }
        int value = 0;
        if (FcPatternGetInteger(pattern, FC_WEIGHT, 0, &value) == FcResultMatch) face.weight = value;
        if (FcPatternGetInteger(pattern, FC_SLANT, 0, &value) == FcResultMatch) face.slanted = value != FC_SLANT_ROMAN;
        FcPatternDestroy(pattern);
        faces.push_back(std::move(face));
    }
    return faces;
}

// Fontconfig offers no way to drop one application font, only all of them; the caller holds the mutex.
void ReloadApplicationFonts(FcConfig* config) {
    FcConfigAppFontClear(config);
    for (Registration& r : Registry()) {
        FcConfigAppFontAddFile(config, reinterpret_cast<const FcChar8*>(r.fontFile.c_str()));
        r.added = true;
    }
}

// The caller holds the mutex.
void BringUpToDate() {
    // Held so that a configuration replaced by the update cannot be freed and its address reused,
    // which would hide the replacement.
    FcConfig* before = FcConfigReference(nullptr);
    FcInitBringUptoDate();
    FcConfig* now = FcConfigGetCurrent();
    // A new configuration starts without application fonts: give it ours again.
    if (now != before) ReloadApplicationFonts(now);
    FcConfigDestroy(before);
}

std::string HomeFolder() {
    if (const char* home = std::getenv("HOME"); home && *home) return home;
    if (const passwd* entry = ::getpwuid(::getuid()); entry && entry->pw_dir) return entry->pw_dir;
    return {};
}

} // namespace

std::string UserFontFolder() {
    fs::path base;
    // A relative XDG_DATA_HOME is invalid and must be ignored.
    if (const char* data = std::getenv("XDG_DATA_HOME"); data && data[0] == '/') {
        base = data;
    } else {
        const std::string home = HomeFolder();
        if (home.empty()) return {};
        base = fs::path(home) / ".local" / "share";
    }
    const fs::path folder = base / "fonts";
    std::error_code ec;
    fs::create_directories(folder, ec);
    std::string text = folder.string();
    if (text.back() != '/') text += '/';
    return text;
}

bool CreateScalableFontResource(const fs::path& resourceFile, const fs::path& fontFile) {
    std::error_code ec;
    // The installed copy itself, not a link to something else.
    if (fs::symlink_status(fontFile, ec).type() != fs::file_type::regular) return false;
    const std::string target = fs::absolute(fontFile, ec).lexically_normal().string();
    if (ec || target.find('\n') != std::string::npos) return false;
    const std::string text = std::string(ResourceHeader) + "\n" + target + "\n";
    // Another copy of the program may be reading the resource file at this moment: it is written whole
    // under a name of its own, then linked to its real name, which never replaces a file (or a link) that
    // is already there, like the system call it stands for.
    const fs::path folder = resourceFile.parent_path().empty() ? fs::path(".") : resourceFile.parent_path();
    const std::string name = resourceFile.filename().string();
    if (name.empty()) return false;
    const int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir < 0) return false;
    std::random_device random;
    bool created = false;
    for (int attempt = 0; attempt < 16; ++attempt) {
        char suffix[20];
        std::snprintf(suffix, sizeof suffix, ".%08x%04x", random(), static_cast<unsigned>(::getpid()) & 0xFFFFu);
        const std::string temporary = "." + name + suffix;
        const int fd = ::openat(dir,
                                temporary.c_str(),
                                O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC,
                                S_IRUSR | S_IWUSR | S_IRGRP | S_IROTH);
        if (fd < 0) {
            if (errno == EEXIST) continue;
            break;
        }
        const bool written = ::write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size());
        created = ::close(fd) == 0 && written && ::linkat(dir, temporary.c_str(), dir, name.c_str(), 0) == 0;
        ::unlinkat(dir, temporary.c_str(), 0);
        break;
    }
    ::close(dir);
    return created;
}

int AddFontResource(const fs::path& resourceFile) {
    // Two lines: the header, then the font file. Read with C streams, which need no locale set-up.
    std::string text;
    if (FILE* in = std::fopen(resourceFile.c_str(), "rb")) {
        char buffer[4096];
        for (std::size_t got; (got = std::fread(buffer, 1, sizeof buffer, in)) > 0;) text.append(buffer, got);
        std::fclose(in);
    } else {
        return 0;
    }
    const std::size_t end = text.find('\n');
    if (end == std::string::npos || text.compare(0, end, ResourceHeader) != 0) return 0;
    const std::size_t next = text.find('\n', end + 1);
    const std::string fontFile = text.substr(end + 1, next == std::string::npos ? std::string::npos : next - end - 1);
    if (fontFile.empty()) return 0;
    std::vector<Face> faces = Faces(fontFile);
    if (faces.empty()) return 0;
    const int count = static_cast<int>(faces.size());
    {
        const std::lock_guard lock(RegistryMutex());
        Registry().push_back({Key(resourceFile), fontFile, std::move(faces)});
        pending = true;
    }
    detail::RegisteredFontsChanged();
    return count;
}

void CompletePendingWork() {
    if (!pending || !systemInUse) return;
    const std::lock_guard lock(RegistryMutex());
    pending = false;
    FcConfig* config = FcConfigGetCurrent();
    for (Registration& r : Registry()) {
        if (!r.added) {
            FcConfigAppFontAddFile(config, reinterpret_cast<const FcChar8*>(r.fontFile.c_str()));
            r.added = true;
        }
    }
    if (std::exchange(announcementPending, false)) BringUpToDate();
}

bool RemoveFontResource(const fs::path& resourceFile) {
    CompletePendingWork();
    const std::string key = Key(resourceFile);
    const std::lock_guard lock(RegistryMutex());
    std::vector<Registration>& registry = Registry();
    for (auto it = registry.begin(); it != registry.end(); ++it) {
        if (it->resource == key) {
            registry.erase(it);
            if (systemInUse) ReloadApplicationFonts(FcConfigGetCurrent());
            detail::RegisteredFontsChanged();
            return true;
        }
    }
    return false;
}

void BroadcastFontChange() {
    {
        const std::lock_guard lock(RegistryMutex());
        announcementPending = true;
        pending = true;
    }
    InvalidateFontCache();
}

} // namespace platform::fonts

namespace platform::detail {

bool SystemFontsInUse() { return fonts::systemInUse; }

void UseSystemFonts() {
    if (!fonts::systemInUse.exchange(true)) fonts::pending = true;
    fonts::CompletePendingWork();
}

FaceMatch MatchRegisteredFont(const std::string& family, bool bold, bool italic) {
    FaceMatch found;
    if (family.empty()) return found;
    const std::string folded = fonts::Folded(family.c_str());
    const int wantedWeight = bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR;
    int bestScore = -1;
    const std::lock_guard lock(fonts::RegistryMutex());
    for (const fonts::Registration& r : fonts::Registry()) {
        for (const fonts::Face& face : r.faces) {
            if (std::find(face.families.begin(), face.families.end(), folded) == face.families.end()) continue;
            const int score = std::abs(face.weight - wantedWeight) + (face.slanted != italic ? 1000 : 0);
            if (bestScore < 0 || score < bestScore) {
                bestScore = score;
                found.file = r.fontFile;
                found.index = face.index;
                found.bold = face.weight >= FC_WEIGHT_DEMIBOLD;
                found.italic = face.slanted;
            }
        }
    }
    return found;
}

} // namespace platform::detail
