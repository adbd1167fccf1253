#pragma once
// Fixtures of the platform's and the game's pixel tests: a window's whole frame read back as the hosts
// compose it, and pictures written beside a failing test's output for the eye.

#include <string>

#include "platform/drawing/Bitmap.h"
#include "platform/forms/Form.h"

namespace apoyo {

// The whole frame that the form hands its host, composed into one bitmap.
platform::Bitmap CuadroCompleto(const platform::Form& form);

// Writes a binary PPM (P6); false when it could not be written.
bool EscribirPpm(const platform::Bitmap& bitmap, const std::string& ruta);

} // namespace apoyo
