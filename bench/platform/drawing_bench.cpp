// The drawing primitives the game repeats most: a 50x50 tile copied onto the board, and the clock's text
// at 36 points (48 pixels at 96 pixels per inch).

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "platform/drawing/DeviceContext.h"

using namespace platform;

namespace {

void BlockCopy50(benchmark::State& state) {
    const Bitmap sheet(500, 100, 0x00336699);
    DeviceContext board(std::make_shared<Bitmap>(614, 512));
    std::int32_t tile = 0;
    for (auto _ : state) {
        board.BitBlt(1 + 51 * (tile % 12), 1 + 51 * (tile / 12 % 10), 50, 50, sheet, 50 * (tile % 10), 0);
        ++tile;
        benchmark::DoNotOptimize(board.Target()->Pixels().data());
    }
    state.SetItemsProcessed(state.iterations());
    state.SetBytesProcessed(state.iterations() * 50 * 50 * 4);
}
BENCHMARK(BlockCopy50);

void BlockCopy50ThroughPolygonClip(benchmark::State& state) {
    const Bitmap faces(228, 84, 0x00336699);
    DeviceContext window(std::make_shared<Bitmap>(800, 600));
    const Point shape[] = {{10, 10}, {55, 12}, {60, 58}, {8, 52}};
    const Region clip = Region::Polygon(shape);
    window.SelectClipRegion(&clip);
    for (auto _ : state) {
        window.BitBlt(5, 5, 50, 50, faces, 0, 0);
        benchmark::DoNotOptimize(window.Target()->Pixels().data());
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BlockCopy50ThroughPolygonClip);

DeviceContext ClockContext(const char* face) {
    DeviceContext window(std::make_shared<Bitmap>(800, 600, 0x00808080));
    StdFont font;
    font.Name = face;
    font.Size = 36;
    window.SelectFont(CreateDeviceFont(font, 96));
    window.SetBkMode(BackgroundMode::Transparent);
    return window;
}

// The same text every time, as between two ticks of a paused clock: the line's glyphs come from the cache.
void TextOutClock(benchmark::State& state, const char* face) {
    DeviceContext window = ClockContext(face);
    for (auto _ : state) {
        window.TextOut(720, 3, "12:34");
        benchmark::DoNotOptimize(window.Target()->Pixels().data());
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK_CAPTURE(TextOutClock, dejavu, "DejaVu Sans");
BENCHMARK_CAPTURE(TextOutClock, display_face, "OzHandicraft BT");

// A new time on every call, as the running clock draws it: the line is rasterised each time.
void TextOutClockNewText(benchmark::State& state, const char* face) {
    DeviceContext window = ClockContext(face);
    int seconds = 0;
    for (auto _ : state) {
        const std::string text = std::to_string(seconds / 60) + ":" + std::to_string(10 + seconds % 50);
        seconds = (seconds + 1) % 6000;
        window.TextOut(720, 3, text);
        benchmark::DoNotOptimize(window.Target()->Pixels().data());
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK_CAPTURE(TextOutClockNewText, dejavu, "DejaVu Sans");
BENCHMARK_CAPTURE(TextOutClockNewText, display_face, "OzHandicraft BT");

} // namespace
