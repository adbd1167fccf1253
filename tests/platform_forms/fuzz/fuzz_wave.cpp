// Fuzz target of the WAVE reader: any bytes, and every accepted file must describe samples that lie
// inside the input, in a format the players can handle.

#include <cstdint>
#include <cstdlib>

#include "platform/forms/Wave.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    auto info = platform::ParseWave({data, size});
    if (!info) return 0;
    const bool format = (info->channels == 1 || info->channels == 2) &&
                        (info->bitsPerSample == 8 || info->bitsPerSample == 16) && info->sampleRate > 0;
    const std::size_t frame = info->channels * (info->bitsPerSample / 8u);
    const bool inside = info->samples.empty() ||
                        (info->samples.data() >= data && info->samples.data() + info->samples.size() <= data + size);
    if (!format || !inside || info->samples.size() % frame != 0) std::abort();
    return 0;
}
