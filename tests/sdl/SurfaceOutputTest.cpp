// The output that shows a window through SDL's window surface, as on a display system with no output of
// its own, on SDL's dummy video driver: what the surface holds after each presentation is read back.

#include <gtest/gtest.h>

#include <SDL.h>

#include <algorithm>
#include <memory>
#include <string>

#include "platform/sdl_host/WindowOutput.h"

using namespace platform;

namespace {

class SurfaceOutput : public ::testing::Test {
protected:
    void SetUp() override {
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
        ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
        ASSERT_STREQ(SDL_GetCurrentVideoDriver(), "dummy");
    }
    void TearDown() override {
        output_.reset();
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }

    WindowOutput& Open(int width, int height) {
        SDL_Window* window = SDL_CreateWindow("salida", 0, 0, width, height, SDL_WINDOW_HIDDEN);
        EXPECT_NE(window, nullptr) << SDL_GetError();
        output_ = WindowOutput::For(window, shared_);
        return *output_;
    }

    // The surface's pixel at (x, y), as 0x00RRGGBB whatever the surface's layout.
    Xrgb Shown(int x, int y) {
        SDL_Surface* s = SDL_GetWindowSurface(output_->Sdl());
        const auto* at = static_cast<const Uint8*>(s->pixels) + y * s->pitch + x * s->format->BytesPerPixel;
        Uint32 value = 0;
        SDL_memcpy(&value, at, s->format->BytesPerPixel);
        Uint8 r = 0, g = 0, b = 0;
        SDL_GetRGB(value, s->format, &r, &g, &b);
        return (Xrgb{r} << 16) | (Xrgb{g} << 8) | b;
    }

    WindowOutput::Shared shared_;
    std::unique_ptr<WindowOutput> output_;
};

constexpr Xrgb kFirst = 0x102030, kSecond = 0xC0A080, kUntouched = 0;

struct Case {
    const char* name;
    int windowWidth, windowHeight; // screen pixels
    int frameWidth, frameHeight;   // the program's pixels
    int scale;
};

// A new surface shows the whole frame, whatever was said to have changed; afterwards only the parts said to
// have changed are written, each of the program's pixels a square of the scale, and nothing beyond the
// surface's edge (a sanitizer build reports a write there).
TEST_F(SurfaceOutput, AFreshSurfaceGetsTheWholeFrameThenOnlyWhatChanged) {
    const Case cases[] = {
        {"frame as large as the window", 40, 30, 40, 30, 1},
        {"frame larger than the window", 40, 30, 64, 48, 1},
        {"frame smaller than the window", 40, 30, 20, 10, 1},
        {"scale 2", 80, 60, 40, 30, 2},
        {"scale 3, frame larger than the window", 60, 45, 30, 20, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WindowOutput& out = Open(c.windowWidth, c.windowHeight);
        Bitmap base(c.frameWidth, c.frameHeight, kFirst);
        const Frame frame{&base, {}};
        const Rect nothing[] = {{0, 0, 0, 0}};
        out.Present(frame, nothing, c.scale);
        const int reachW = std::min(c.windowWidth, c.frameWidth * c.scale);
        const int reachH = std::min(c.windowHeight, c.frameHeight * c.scale);
        EXPECT_EQ(Shown(0, 0), kFirst);
        EXPECT_EQ(Shown(reachW - 1, reachH - 1), kFirst);
        if (reachW < c.windowWidth) {
            EXPECT_EQ(Shown(reachW, 0), kUntouched);
        }

        base.Fill(kSecond);
        const Rect changed[] = {{2, 3, 5, 7}};
        out.Present(frame, changed, c.scale);
        for (int y = 0; y < reachH; ++y) {
            for (int x = 0; x < reachW; ++x) {
                const int fx = x / c.scale, fy = y / c.scale;
                const bool inside = fx >= 2 && fx < 5 && fy >= 3 && fy < 7;
                ASSERT_EQ(Shown(x, y), inside ? kSecond : kFirst) << "at (" << x << ", " << y << ")";
            }
        }
        output_.reset();
    }
}

// SDL drops a window's surface, and what it showed, whenever the window's size changes; the new one may lie
// where the old one did, so only the word of the change tells the output.
TEST_F(SurfaceOutput, AfterASizeChangeTheWholeFrameIsShownAgain) {
    WindowOutput& out = Open(40, 30);
    Bitmap base(40, 30, kFirst);
    const Frame frame{&base, {}};
    out.Present(frame, {}, 1);
    base.Fill(kSecond);
    out.SizeChanged();
    const Rect corner[] = {{0, 0, 1, 1}};
    out.Present(frame, corner, 1);
    EXPECT_EQ(Shown(0, 0), kSecond);
    EXPECT_EQ(Shown(39, 29), kSecond);
    // And only once: afterwards only what changed is written again.
    base.Fill(kFirst);
    out.Present(frame, corner, 1);
    EXPECT_EQ(Shown(0, 0), kFirst);
    EXPECT_EQ(Shown(39, 29), kSecond);
}

} // namespace
