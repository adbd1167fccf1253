#pragma once

#include <stdexcept>
#include <string>

namespace platform {

// Raised when no window can be opened (no display); what() is one line in Spanish for the user.
class NoDisplayError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;

    // The user's line for a window that cannot be opened, and why.
    static NoDisplayError Because(const std::string& why) {
        return NoDisplayError("No se puede abrir una ventana: " + why);
    }
};

} // namespace platform
