/*
 * Reads the monotonic clock as whole milliseconds, unaffected by changes to the wall clock.
 */
#pragma once

#include <cstdint>
#include <ctime>

namespace platform {

inline std::uint64_t MonotonicMs() {
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return static_cast<std::uint64_t>(t.tv_sec) * 1000u + static_cast<std::uint64_t>(t.tv_nsec) / 1000000u;
}

} // namespace platform
