// Writes a few valid WAVE files into a folder, the fuzzer's starting points: random bytes alone seldom find
// a consistent format chunk.

#include <fstream>
#include <iostream>
#include <string>

#include "tests/platform_forms/WaveBuilder.h"

using namespace testwave;

// Builds three small WAVE files in memory with the test builder and writes them as semilla0.wav to
// semilla2.wav into the folder given as the only argument. The folder must exist already, since
// opening a file does not create it.
int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "uso: fuzz_wave_semillas CARPETA\n";
        return 2;
    }
    // Five bytes, an odd length, so Riff adds a pad byte before the next chunk.
    Chunk list{"LIST", {'I', 'N', 'F', 'O', 'x'}};
    Chunk ext = FmtChunk({.tag = 0xFFFE, .channels = 2, .rate = 8000, .bits = 16});
    // The 22 matches the bytes appended after it: 2 + 4 + 2 + 14.
    for (std::uint32_t v : {22u, 16u}) Put16(ext.body, v);
    Put32(ext.body, 3);
    Put16(ext.body, 1);
    for (std::uint8_t b : {0x00, 0x00, 0x00, 0x00, 0x10, 0x00, 0x80, 0x00, 0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71})
        ext.body.push_back(b);
    // In the second seed a frame takes 4 bytes, so 17 bytes hold four frames and one byte over.
    const std::vector<std::vector<std::uint8_t>> seeds = {
        Riff({FmtChunk({}), DataChunk(16)}),
        Riff({FmtChunk({.channels = 2, .rate = 44100, .bits = 16}), list, DataChunk(17)}),
        Riff({ext, DataChunk(8)}),
    };
    for (std::size_t i = 0; i < seeds.size(); ++i) {
        std::ofstream out(std::string(argv[1]) + "/semilla" + std::to_string(i) + ".wav", std::ios::binary);
        out.write(reinterpret_cast<const char*>(seeds[i].data()), static_cast<std::streamsize>(seeds[i].size()));
    }
    return 0;
}
