// The platform's test card in an 800 by 600 window: corner marks, a grid, colour bars, a seconds counter
// ticking once a second, a mark where the pointer is pressed. Closing the window ends it.
//   --salir-al-mostrar  print the wall-clock time of the first frame (ns) and end there

#include <cstdio>
#include <cstring>
#include <ctime>
#include <string>

#include "platform/drawing/Bitmap.h"
#include "platform/drawing/Resources.h"
#include "platform/sdl_host/SdlHost.h"
#include "platform/wayland_host/DesktopHost.h"

using namespace platform;

namespace {

// Draws a test card into one bitmap and keeps it on screen until the window is closed. Everything
// on the card is made of filled rectangles, down to the strokes of the counter's digits. The main
// loop owns the card: ticks and presses paint into it and present it again, so marks stay and an
// expose only has to present what is already there. The counter advances when a wait ends without
// an event.
void FillRect(Bitmap& b, int x0, int y0, int w, int h, Xrgb c) {
    for (int y = y0; y < y0 + h; ++y)
        for (int x = x0; x < x0 + w; ++x) b.SetPixel(x, y, c);
}

// Seven-segment digit, 20 by 36 pixels.
void Digit(Bitmap& b, int x, int y, int d, Xrgb on) {
    static const unsigned char seg[10] = {0x3F, 0x06, 0x5B, 0x4F, 0x66, 0x6D, 0x7D, 0x07, 0x7F, 0x6F};
    // Each of the low seven bits switches one stroke: bits 0, 3 and 6 the horizontal ones at the
    // top, bottom and middle, the other four the uprights. Only lit strokes are painted, so the
    // caller has to clear the old digit first. d must not be negative, or the index would be too.
    unsigned s = seg[d % 10];
    if (s & 0x01) FillRect(b, x + 3, y, 14, 3, on);
    if (s & 0x02) FillRect(b, x + 17, y + 3, 3, 14, on);
    if (s & 0x04) FillRect(b, x + 17, y + 19, 3, 14, on);
    if (s & 0x08) FillRect(b, x + 3, y + 33, 14, 3, on);
    if (s & 0x10) FillRect(b, x, y + 19, 3, 14, on);
    if (s & 0x20) FillRect(b, x, y + 3, 3, 14, on);
    if (s & 0x40) FillRect(b, x + 3, y + 16, 14, 3, on);
}

void Counter(Bitmap& b, unsigned seconds) {
    int w = b.Width();
    // Without this the strokes of the previous number would remain under the new one.
    FillRect(b, w - 120, 20, 100, 44, 0x000000);
    unsigned v = seconds % 10000;
    // Digits go from right to left, the lowest first: 1234 puts the 4 at w - 44 and the 1 at w -
    // 116. The step of 24 leaves 4 pixels between digits, and 10000 seconds show as 0000 again.
    for (int i = 3; i >= 0; --i, v /= 10) Digit(b, w - 116 + i * 24, 24, static_cast<int>(v % 10), 0x00FF40);
}

Bitmap TestCard(Size size) {
    Bitmap b(size.width, size.height, 0x202020);
    for (int x = 0; x < size.width; x += 50) FillRect(b, x, 0, 1, size.height, 0x606060);
    for (int y = 0; y < size.height; y += 50) FillRect(b, 0, y, size.width, 1, 0x606060);
    static const Xrgb bars[8] = {0xFFFFFF, 0xFFFF00, 0x00FFFF, 0x00FF00, 0xFF00FF, 0xFF0000, 0x0000FF, 0x000000};
    // The division drops the remainder: at a width of 800 each bar has 87 pixels and the eight
    // cover 696 of the 700.
    int barW = (size.width - 100) / 8;
    for (int i = 0; i < 8; ++i) FillRect(b, 50 + i * barW, size.height / 2 - 100, barW, 200, bars[i]);
    for (int i = 0; i < 256; ++i) {
        // Each step ends where the next begins, so rounding leaves no gaps: at a width of 800 the
        // first goes from 50 to 52, the second from 52 to 55, and the last ends at 750.
        int x0 = 50 + i * (size.width - 100) / 256, x1 = 50 + (i + 1) * (size.width - 100) / 256;
        FillRect(b, x0, size.height / 2 + 110, x1 - x0, 40, static_cast<Xrgb>(i * 0x010101));
    }
    FillRect(b, 0, 0, 20, 20, 0xFF0000);
    FillRect(b, size.width - 20, 0, 20, 20, 0x00FF00);
    FillRect(b, 0, size.height - 20, 20, 20, 0x0000FF);
    FillRect(b, size.width - 20, size.height - 20, 20, 20, 0xFFFF00);
    // The white frame comes after the corner squares, so it stays whole over their outer pixels.
    FillRect(b, 0, 0, size.width, 1, 0xFFFFFF);
    FillRect(b, 0, size.height - 1, size.width, 1, 0xFFFFFF);
    FillRect(b, 0, 0, 1, size.height, 0xFFFFFF);
    FillRect(b, size.width - 1, 0, 1, size.height, 0xFFFFFF);
    return b;
}

} // namespace

int main(int argc, char** argv) {
    bool exitOnShow = argc > 1 && std::strcmp(argv[1], "--salir-al-mostrar") == 0;
    std::unique_ptr<Host> host;
    try {
        host = CreateDesktopHost();
    } catch (const NoDisplayError& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    WindowSpec spec;
    spec.caption = "Ascuera - carta de ajuste";
    spec.outerWidth = 800;
    spec.outerHeight = 600;
    WindowId window = host->CreateWindow(spec);
    // The card takes the size reported for the client area, which need not be the outer size asked
    // for above.
    Bitmap card = TestCard(host->ClientSize(window));
    unsigned seconds = 0;
    Counter(card, seconds);
    host->Present(window, card);
    host->ShowWindow(window, true);
    host->Present(window, card);
    if (exitOnShow) {
        timespec ts;
        clock_gettime(CLOCK_REALTIME, &ts);
        std::printf("%lld\n", static_cast<long long>(ts.tv_sec) * 1000000000LL + ts.tv_nsec);
        return 0;
    }
    auto effect = FindResource("FX02", "WAVE");
    // The deadline is a point in time, not a delay. It moves on by 1000 from its own last value,
    // so a tick handled 30 ms late does not push back the ones after it, and other events leave it
    // alone.
    std::uint64_t next = host->NowMs() + 1000;
    for (;;) {
        auto event = host->WaitEvent(next);
        if (!event) {
            Counter(card, ++seconds);
            host->Present(window, card);
            next += 1000;
            continue;
        }
        switch (event->kind) {
        case HostEvent::Kind::CloseRequest: return 0;
        case HostEvent::Kind::Expose: host->Present(window, card); break;
        case HostEvent::Kind::MouseDown: {
            Xrgb colour = event->button == 1 ? 0xFF8000 : event->button == 2 ? 0x0080FF : 0xFFFFFF;
            // The square is centred on the pointer: a press at x = 100 paints columns 97 to 103.
            FillRect(card, static_cast<int>(event->x) - 3, static_cast<int>(event->y) - 3, 7, 7, colour);
            host->Present(window, card);
            if (effect) host->PlaySound(*effect, false);
            break;
        }
        default: break;
        }
    }
}
