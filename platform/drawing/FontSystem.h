#pragma once
// The platform's font services, standing in for the system's font folder, font resources and the font
// change announcement. Face lookup goes through fontconfig's current configuration, so application fonts
// registered here are found by name at once.

#include <filesystem>
#include <string>
#include <string_view>

namespace platform::fonts {

// $XDG_DATA_HOME/fonts/ if set (absolute), else $HOME/.local/share/fonts/; created when missing.
// Always ends with '/'.
std::string UserFontFolder();

// The substitutes table: a face name asked for is replaced by this family before fontconfig is asked.
// The table holds the display face of the game and "Arial" by default; callers may add entries.
void SetSubstitute(std::string_view face, std::string_view family);
std::string SubstituteFor(std::string_view face); // the face itself when it has no entry

// The file of the best match for a face name (after substitution); never empty while any font exists.
std::string ResolveFaceFile(std::string_view face, bool bold, bool italic);

// Font resource files: a small text file of our own that names the installed font file.
bool CreateScalableFontResource(const std::filesystem::path& resourceFile, const std::filesystem::path& fontFile);
// Registers the font file that the resource file names with fontconfig as an application font of this
// process. Returns the number of fonts added (0 on failure).
int AddFontResource(const std::filesystem::path& resourceFile);
bool RemoveFontResource(const std::filesystem::path& resourceFile);
// Brings fontconfig and the open device fonts up to date; returns when that is done.
void BroadcastFontChange();

// Drops the cache of opened font files (called by BroadcastFontChange).
void InvalidateFontCache();

// Registration and the font change announcement reach fontconfig only when a face is next looked up, or
// when this is called: its first set-up reads the whole configuration, which a program's first frame
// need not wait for.
void CompletePendingWork();

} // namespace platform::fonts
