// The context's own state: memory contexts, what each selection returns, resolutions and release.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "platform/drawing/DeviceContext.h"

using namespace platform;

// Pen, font, text colour and position are each set twice: the first call shows the starting value,
// the second shows the value just set and puts the start back.
TEST(Context, SelectionsReturnWhatWasSelectedBefore) {
    auto screenBitmap = std::make_shared<Bitmap>(10, 10);
    // The two resolutions differ, so a compatible context that mixed up the axes or fell back to a
    // default would show below.
    DeviceContext screen(screenBitmap, 120, 144);
    DeviceContext memory = DeviceContext::CreateCompatible(screen);
    EXPECT_EQ(memory.Target()->Width(), 1);
    EXPECT_EQ(memory.Target()->Height(), 1);
    EXPECT_EQ(memory.GetDeviceCaps(LOGPIXELSX), 120);
    EXPECT_EQ(memory.GetDeviceCaps(LOGPIXELSY), 144);
    EXPECT_EQ(memory.GetDeviceCaps(8), 0);

    // The shared pointers compare by address, so these checks ask for the very same bitmap back,
    // not for one that looks alike.
    const auto placeholder = memory.Target();
    auto picture = std::make_shared<Bitmap>(5, 5);
    EXPECT_EQ(memory.SelectBitmap(picture), placeholder);
    EXPECT_EQ(memory.SelectBitmap(placeholder), picture);
    // A null bitmap is refused: the call returns null and the placeholder stays selected, so a
    // context keeps a target to draw on.
    EXPECT_EQ(memory.SelectBitmap(nullptr), nullptr);
    EXPECT_EQ(memory.Target(), placeholder);

    const Pen red{Pen::Style::Solid, 1, Rgb(255, 0, 0)};
    EXPECT_EQ(screen.SelectPen(red), Pen{});
    EXPECT_EQ(screen.SelectPen(Pen{}), red);

    LogFont description;
    description.height = -12;
    description.faceName = "DejaVu Sans";
    const DeviceFontPtr font = CreateDeviceFont(description);
    // A context starts without a font, and here null is a valid choice that takes the font away
    // and returns it, unlike null for a bitmap.
    EXPECT_EQ(screen.SelectFont(font), nullptr);
    EXPECT_EQ(screen.SelectFont(nullptr), font);

    EXPECT_EQ(screen.SetTextColor(Rgb(1, 2, 3)), Rgb(0, 0, 0));
    EXPECT_EQ(screen.SetTextColor(Rgb(0, 0, 0)), Rgb(1, 2, 3));
    // Mode and background colour are set once, so these lines pin only the starting state: opaque
    // on white.
    EXPECT_EQ(screen.SetBkMode(BackgroundMode::Transparent), BackgroundMode::Opaque);
    EXPECT_EQ(screen.SetBkColor(Rgb(0, 0, 0)), Rgb(255, 255, 255));
    EXPECT_EQ(screen.MoveTo(4, 5), (Point{0, 0}));
    EXPECT_EQ(screen.MoveTo(0, 0), (Point{4, 5}));

    screen.SetResolution(96, 96);
    EXPECT_EQ(screen.GetDeviceCaps(LOGPIXELSX), 96);
    EXPECT_EQ(screen.GetDeviceCaps(LOGPIXELSY), 96);
    // Without resolutions in the constructor the context takes 96, even though the same bitmap was
    // first used at 120 by 144.
    EXPECT_EQ(DeviceContext(screenBitmap).GetDeviceCaps(LOGPIXELSY), 96);
}

// The two callbacks add 1 and 10, so the total tells which context was released and how often.
TEST(Context, ReleasedOnceWhereverItWasMoved) {
    // The counter lives outside the inner block because the callbacks hold a reference to it and
    // the last one runs when that block ends.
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
    // 10 came from the assignment and 1 from the end of the block, where the release that began in
    // the first context runs from the one that now owns it. A moved-from context that released
    // again would push the sum past 11.
    EXPECT_EQ(released, 11);
}

TEST(Context, FillRectCoversLeftTopUpToRightBottom) {
    DeviceContext dc(std::make_shared<Bitmap>(6, 5, 0x00FFFFFF));
    // Right and bottom are exclusive, so this fills columns 1 to 3 of rows 1 and 2. Blue also
    // checks the conversion of the colour: the bitmap must hold 0x000000FF, which a swap of red
    // and blue would break.
    dc.FillRect({1, 1, 4, 3}, Rgb(0, 0, 255));
    dc.FillRect({5, 4, 3, 2}, Rgb(255, 0, 0)); // right of left, below top: empty
    for (int y = 0; y < 5; ++y)
        for (int x = 0; x < 6; ++x)
            EXPECT_EQ(dc.Target()->Pixel(x, y), (x >= 1 && x < 4 && y >= 1 && y < 3) ? 0x000000FFu : 0x00FFFFFFu)
                << x << "," << y;
}

// A window learns what changed from its context: every primitive reports a box that holds every pixel it
// wrote (compared against a copy of the bitmap from before), and nothing drawn elsewhere is reported.
TEST(Context, EveryDrawingReportsABoxThatHoldsWhatItChanged) {
    // A plain function pointer accepts only lambdas that capture nothing, so the sheet is handed
    // over as an argument.
    struct Case {
        const char* name;
        void (*draw)(DeviceContext&, const Bitmap& sheet);
    };
    const Case cases[] = {
        {"block copy", [](DeviceContext& dc, const Bitmap& sheet) { dc.BitBlt(-5, 30, 20, 12, sheet, 0, 0); }},
        {"fill",
         [](DeviceContext& dc, const Bitmap&) {
             // The rectangle starts above the bitmap: only rows 0 to 4 change, and the reported
             // box has to be cut to them at the top.
             dc.FillRect({50, -10, 70, 5}, Rgb(1, 2, 3));
         }},
        {"horizontal line",
         [](DeviceContext& dc, const Bitmap&) {
             dc.MoveTo(90, 40);
             dc.LineTo(10, 40);
         }},
        {"vertical line",
         [](DeviceContext& dc, const Bitmap&) {
             dc.MoveTo(7, 2);
             dc.LineTo(7, 77);
         }},
        {"slanted line",
         [](DeviceContext& dc, const Bitmap&) {
             dc.MoveTo(95, 5);
             dc.LineTo(12, 61);
         }},
        {"wide pen",
         [](DeviceContext& dc, const Bitmap&) {
             // A wide pen also colours pixels beside the ideal line, so a box around the two end
             // points alone would be too small.
             dc.SelectPen({Pen::Style::Solid, 5, Rgb(9, 9, 9)});
             dc.MoveTo(20, 70);
             dc.LineTo(60, 72);
         }},
        {"text", [](DeviceContext& dc, const Bitmap&) { dc.TextOut(30, 20, "Wq"); }},
        {"text in a box",
         [](DeviceContext& dc, const Bitmap&) {
             dc.DrawText("Mmm mmm", {10, 10, 60, 50}, DT_CENTER | DT_WORDBREAK);
         }},
    };
    // The sheet's colour differs from the white target, so each pixel copied counts as a change.
    const Bitmap sheet(40, 40, 0x00123456);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto target = std::make_shared<Bitmap>(100, 80, 0x00FFFFFF);
        const Bitmap before = *target;
        DeviceContext dc(target);
        std::vector<Rect> reported;
        // A primitive may report several boxes; they are all gathered, and a changed pixel needs
        // to lie in just one of them.
        dc.ReportDrawing([&](const Rect& r) { reported.push_back(r); });
        c.draw(dc, sheet);
        int changed = 0;
        for (int y = 0; y < 80; ++y)
            for (int x = 0; x < 100; ++x) {
                // Unchanged pixels are skipped, so a box may be larger than what was drawn, as it
                // will be for a slanted line or text.
                if (target->Pixel(x, y) == before.Pixel(x, y)) continue;
                ++changed;
                const bool held = std::any_of(reported.begin(), reported.end(), [&](const Rect& r) {
                    return x >= r.left && x < r.right && y >= r.top && y < r.bottom;
                });
                EXPECT_TRUE(held) << "(" << x << ", " << y << ") changed unreported";
            }
        // A case that drew nothing would pass the loop above without a single check, so it has to
        // fail here.
        EXPECT_GT(changed, 0);
        for (const Rect& r : reported) {
            EXPECT_TRUE(r.left >= 0 && r.top >= 0 && r.right <= 100 && r.bottom <= 80) << "a box beyond the bitmap";
        }
    }

    // Drawing into another bitmap selected into the context is not the window's change.
    auto window = std::make_shared<Bitmap>(10, 10);
    DeviceContext dc(window);
    int reports = 0;
    dc.ReportDrawing([&](const Rect&) { ++reports; });
    auto other = std::make_shared<Bitmap>(10, 10);
    // The returned pointer is the window's bitmap, kept so that it can be selected again below.
    auto previous = dc.SelectBitmap(other);
    dc.FillRect({0, 0, 5, 5}, Rgb(1, 1, 1));
    EXPECT_EQ(reports, 0);
    dc.SelectBitmap(previous);
    dc.FillRect({0, 0, 5, 5}, Rgb(1, 1, 1));
    // Exactly one report: the drawing on the other bitmap isn't reported late, and selecting a
    // bitmap doesn't count as drawing.
    EXPECT_EQ(reports, 1);
}
