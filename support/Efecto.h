#pragma once
// The sound effects by name, apart from the player so that the rules can name them without the platform.

#include <cstdint>

namespace support {

// The built-in effects by the moment that plays them; the value is the effect's number, and effect N is the
// resource FXNN of type WAVE. The one list of them: the build reads it (resources/CMakeLists.txt) to
// synthesise, by these names, and embed one sound for each, so keep one effect a line, as `Name = number,`.
enum class Efecto : std::int16_t {
    Victoria = 1,  // the game is won
    Tictac = 2,    // a mark set or taken away; each of the first four seconds of a burning fuse
    Cerca = 3,     // a plot opened next to fire
    Claro = 4,     // a new game; a plot opened with no fire around; a mark toggled on a plot hiding nothing
    Llamas = 5,    // a fire opened
    Buho = 6,      // an owl found while a fire still hides
    Derrota = 7,   // the game is lost
    Explosion = 8, // a fuse runs out
    SinUso = 9,    // built in, played by nothing
};

} // namespace support
