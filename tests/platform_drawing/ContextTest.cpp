// The context's own state: memory contexts, what each selection returns, resolutions and release.

#include <gtest/gtest.h>

#include <memory>

#include "platform/DeviceContext.h"

using namespace platform;

TEST(Context, SelectionsReturnWhatWasSelectedBefore) {
    auto screenBitmap = std::make_shared<Bitmap>(10, 10);
    DeviceContext screen(screenBitmap, 120, 144);
    DeviceContext memory = DeviceContext::CreateCompatible(screen);
    EXPECT_EQ(memory.Target()->Width(), 1);
    EXPECT_EQ(memory.Target()->Height(), 1);
    EXPECT_EQ(memory.GetDeviceCaps(LOGPIXELSX), 120);
    EXPECT_EQ(memory.GetDeviceCaps(LOGPIXELSY), 144);
    EXPECT_EQ(memory.GetDeviceCaps(8), 0);

    const auto placeholder = memory.Target();
    auto picture = std::make_shared<Bitmap>(5, 5);
    EXPECT_EQ(memory.SelectBitmap(picture), placeholder);
    EXPECT_EQ(memory.SelectBitmap(placeholder), picture);
    EXPECT_EQ(memory.SelectBitmap(nullptr), nullptr);
    EXPECT_EQ(memory.Target(), placeholder);

    const Pen red{Pen::Style::Solid, 1, Rgb(255, 0, 0)};
    EXPECT_EQ(screen.SelectPen(red), Pen{});
    EXPECT_EQ(screen.SelectPen(Pen{}), red);

    LogFont description;
    description.height = -12;
    description.faceName = "DejaVu Sans";
    const DeviceFontPtr font = CreateDeviceFont(description);
    EXPECT_EQ(screen.SelectFont(font), nullptr);
    EXPECT_EQ(screen.SelectFont(nullptr), font);

    EXPECT_EQ(screen.SetTextColor(Rgb(1, 2, 3)), Rgb(0, 0, 0));
    EXPECT_EQ(screen.SetTextColor(Rgb(0, 0, 0)), Rgb(1, 2, 3));
    EXPECT_EQ(screen.SetBkMode(BackgroundMode::Transparent), BackgroundMode::Opaque);
    EXPECT_EQ(screen.SetBkColor(Rgb(0, 0, 0)), Rgb(255, 255, 255));
    EXPECT_EQ(screen.MoveTo(4, 5), (Point{0, 0}));
    EXPECT_EQ(screen.MoveTo(0, 0), (Point{4, 5}));

    screen.SetResolution(96, 96);
    EXPECT_EQ(screen.GetDeviceCaps(LOGPIXELSX), 96);
    EXPECT_EQ(screen.GetDeviceCaps(LOGPIXELSY), 96);
    EXPECT_EQ(DeviceContext(screenBitmap).GetDeviceCaps(LOGPIXELSY), 96);
}

TEST(Context, ReleasedOnceWhereverItWasMoved) {
    int released = 0;
    {
        DeviceContext first(std::make_shared<Bitmap>(2, 2), 96, 96, [&] { ++released; });
        DeviceContext moved(std::move(first));
        EXPECT_EQ(released, 0);
        DeviceContext other(std::make_shared<Bitmap>(2, 2), 96, 96, [&] { released += 10; });
        other = std::move(moved); // the context that was in `other` is released now
        EXPECT_EQ(released, 10);
        // Drawing on a moved-from context does nothing and is safe.
        first.FillRect({0, 0, 2, 2}, Rgb(0, 0, 0));
        first.TextOut(0, 0, "x");
        first.LineTo(5, 5);
    }
    EXPECT_EQ(released, 11);
}

TEST(Context, FillRectCoversLeftTopUpToRightBottom) {
    DeviceContext dc(std::make_shared<Bitmap>(6, 5, 0x00FFFFFF));
    dc.FillRect({1, 1, 4, 3}, Rgb(0, 0, 255));
    dc.FillRect({5, 4, 3, 2}, Rgb(255, 0, 0)); // right of left, below top: empty
    for (int y = 0; y < 5; ++y)
        for (int x = 0; x < 6; ++x)
            EXPECT_EQ(dc.Target()->Pixel(x, y),
                      (x >= 1 && x < 4 && y >= 1 && y < 3) ? 0x000000FFu : 0x00FFFFFFu)
                << x << "," << y;
}
