#pragma once
// Memory the compositor reads the pictures from.

#include <cstddef>

namespace platform {

// A shared-memory file of the given size, mapped; nullptr where the system gives none.
void* MapShared(std::size_t size, int& fd);

} // namespace platform
