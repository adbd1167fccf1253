#pragma once
// SDL's video started on a real display: the driver asked for, the hints that the host relies on given,
// and a busy display given a few tries.

#include <string>

namespace platform {

// With an empty order the display servers are asked which drivers to try. Throws NoDisplayError when no
// display takes the program.
void StartSdlVideo(const std::string& driverOrder);

} // namespace platform
