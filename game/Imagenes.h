// The game's pictures come from the executable's resources; a build without its artwork still runs on
// plain stand-ins of the same sizes.
#pragma once

#include <string_view>

#include "platform/drawing/Picture.h"

platform::PicturePtr ImagenDelJuego(std::string_view nombre);
