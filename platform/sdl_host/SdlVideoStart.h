#pragma once
// SDL's video started on a real display: the driver asked for, the hints that the host relies on given,
// and a busy display given a few tries.

namespace platform {

// Throws NoDisplayError when no display takes the program.
void StartSdlVideo();

} // namespace platform
