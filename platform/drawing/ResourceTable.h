#pragma once
// Layout of the table that the build generates from the registered resources.

namespace platform::detail {

struct ResourceEntry {
    const char* name;
    const char* type;
    const unsigned char* begin;
    const unsigned char* end;
};

extern const ResourceEntry resourceTable[];

} // namespace platform::detail
