// The font folder, font resource files and their registration: a font resource registered here is an
// application font of this process in fontconfig's current configuration, so a face lookup finds it at
// once, and it lasts until it is removed or the process ends.

#include <fontconfig/fontconfig.h>
#include <pwd.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <fstream>
#include <mutex>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

#include "platform/FontSystem.h"

namespace fs = std::filesystem;

namespace platform::fonts {

namespace {

constexpr const char* ResourceHeader = "ASCUERA-FOT 1";

struct Registration {
    std::string resource; // the resource file's absolute, normalised path: the key of removal
    std::string fontFile;
    bool added = false;   // given to fontconfig already
};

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

int FaceCount(const std::string& fontFile) {
    int count = 0;
    FcPattern* pattern = FcFreeTypeQuery(reinterpret_cast<const FcChar8*>(fontFile.c_str()), 0, nullptr, &count);
    if (!pattern) return 0;
    FcPatternDestroy(pattern);
    return count > 0 ? count : 1;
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
    if (!fs::is_regular_file(fontFile, ec)) return false;
    const std::string target = fs::absolute(fontFile, ec).lexically_normal().string();
    if (ec || target.find('\n') != std::string::npos) return false;
    // Like the system call it stands for, it never replaces a resource file that is already there.
    if (fs::symlink_status(resourceFile, ec).type() != fs::file_type::not_found) return false;
    std::ofstream out(resourceFile, std::ios::binary | std::ios::trunc);
    if (!out) return false;
    out << ResourceHeader << '\n' << target << '\n';
    out.close();
    if (!out) {
        fs::remove(resourceFile, ec);
        return false;
    }
    return true;
}

int AddFontResource(const fs::path& resourceFile) {
    std::ifstream in(resourceFile, std::ios::binary);
    std::string header;
    std::string fontFile;
    if (!in || !std::getline(in, header) || header != ResourceHeader || !std::getline(in, fontFile) ||
        fontFile.empty()) {
        return 0;
    }
    const int faces = FaceCount(fontFile);
    if (faces == 0) return 0;
    const std::lock_guard lock(RegistryMutex());
    Registry().push_back({Key(resourceFile), fontFile});
    pending = true;
    return faces;
}

void CompletePendingWork() {
    if (!pending) return;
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
            ReloadApplicationFonts(FcConfigGetCurrent());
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
