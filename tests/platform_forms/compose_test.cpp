// The frame of a window: background colour, background picture, what was drawn on the window, labels,
// then the visible child surfaces on top. Hidden surfaces show nothing.

#include <gtest/gtest.h>

#include <string>

#include "platform/forms/Application.h"
#include "platform/forms/Form.h"
#include "platform/forms/HeadlessHost.h"
#include "platform/forms/Label.h"
#include "platform/forms/PictureBox.h"
#include "platform/forms/Timer.h"
#include "tests/apoyo/Plataforma.h"

using namespace platform;

namespace {

constexpr COLORREF kRed = Rgb(200, 0, 0);
constexpr COLORREF kBlue = Rgb(0, 0, 200);
constexpr COLORREF kGreen = Rgb(0, 180, 0);
constexpr COLORREF kYellow = Rgb(250, 250, 0);
constexpr COLORREF kMagenta = Rgb(250, 0, 250);
constexpr COLORREF kBlack = Rgb(0, 0, 0);

PicturePtr Solid(std::int32_t w, std::int32_t h, COLORREF color) {
    auto picture = std::make_shared<Picture>();
    picture->bitmap = std::make_shared<Bitmap>(w, h, ToXrgb(color));
    return picture;
}

int Count(const Bitmap& frame, const Rect& r, COLORREF color) {
    int n = 0;
    for (int y = r.top; y < r.bottom; ++y)
        for (int x = r.left; x < r.right; ++x) n += frame.PixelColorref(x, y) == color;
    return n;
}

class Compose : public ::testing::Test {
protected:
    HeadlessHost host{HeadlessOptions{.frameWidth = 8, .frameHeight = 30}};
    Application app{host};

    void Dump(const Bitmap& frame, const char* name) {
        if (HasFailure()) apoyo::EscribirPpm(frame, std::string(name) + ".ppm");
    }
};

} // namespace

TEST_F(Compose, LayersInOrder) {
    Form form;
    form.SetOuterSize(208, 130); // client 200 x 100 inside the frame
    form.SetBackColor(kRed);
    form.SetPicture(Solid(50, 50, kBlue));
    Label label(form);
    label.Move(0, 0, 200, 100);
    label.SetForeColor(kBlack);
    StdFont big;
    big.Name = "DejaVu Sans";
    big.Size = 28;
    label.SetFont(big);
    label.SetCaption("MMMMMM");
    PictureBox child(form), hidden(form);
    child.SetBackColor(kYellow);
    child.Move(120, 0, 40, 40);
    hidden.SetBackColor(kMagenta);
    hidden.Move(0, 60, 200, 40);
    hidden.SetVisible(false);
    form.Show();
    EXPECT_EQ(form.ScaleWidth(), 200);
    EXPECT_EQ(form.ScaleHeight(), 100);
    form.Hdc().FillRect({50, 0, 120, 30}, kGreen);
    app.DoEvents();

    const Bitmap* frame = host.LastFrame(form.Window());
    ASSERT_NE(frame, nullptr);
    Dump(*frame, "compose_layers");
    ASSERT_EQ(frame->Width(), 200);
    ASSERT_EQ(frame->Height(), 100);
    EXPECT_EQ(*frame, apoyo::CuadroCompleto(form));
    // The label lies over the picture and over the drawing, and under the surface.
    EXPECT_GT(Count(*frame, {0, 0, 50, 50}, kBlack), 0);
    EXPECT_GT(Count(*frame, {50, 0, 120, 30}, kBlack), 0);
    EXPECT_EQ(Count(*frame, {120, 0, 160, 40}, kBlack), 0);
    EXPECT_EQ(Count(*frame, {120, 0, 160, 40}, kYellow), 40 * 40);
    EXPECT_EQ(frame->PixelColorref(2, 48), kBlue);
    EXPECT_EQ(frame->PixelColorref(52, 2), kGreen);
    EXPECT_EQ(frame->PixelColorref(170, 45), kRed);
    EXPECT_EQ(Count(*frame, {0, 0, 200, 100}, kMagenta), 0);
    // The label is drawn only into the frame, never into the window's own bitmap.
    EXPECT_EQ(Count(*form.ClientBitmap(), {0, 0, 200, 100}, kBlack), 0);

    hidden.SetVisible(true);
    app.DoEvents();
    EXPECT_EQ(host.LastFrame(form.Window())->PixelColorref(100, 80), kMagenta);
}

TEST_F(Compose, FirstFrameOnShowThenOnlyWhenSomethingChanged) {
    Form form;
    form.SetBorderless(true);
    form.SetOuterSize(60, 40);
    int paints = 0;
    Subscription p = form.Paint.Subscribe([&] {
        ++paints;
        form.Hdc().FillRect({0, 0, 10, 10}, kGreen);
    });
    form.Load();
    EXPECT_EQ(host.FrameCount(form.Window()), 0);
    EXPECT_FALSE(host.IsVisible(form.Window()));
    form.Show();
    EXPECT_TRUE(host.IsVisible(form.Window()));
    ASSERT_EQ(host.FrameCount(form.Window()), 1);
    EXPECT_EQ(paints, 1);
    EXPECT_EQ(host.LastFrame(form.Window())->PixelColorref(5, 5), kGreen);

    app.DoEvents();
    host.PushEvent({HostEvent::Kind::MouseMove, form.Window(), 0, 0, 3, 3});
    app.DoEvents();
    EXPECT_EQ(host.FrameCount(form.Window()), 1); // nothing changed, nothing presented

    // A fresh window context schedules a frame when released, from a timer handler as from anywhere.
    Timer t{app};
    Subscription s = t.Tick.Subscribe([&] {
        t.SetEnabled(false);
        DeviceContext dc = form.GetDC();
        dc.FillRect({20, 20, 30, 30}, kBlue);
    });
    t.SetInterval(10);
    t.SetEnabled(true);
    app.RunUntil(20, nullptr);
    EXPECT_EQ(host.FrameCount(form.Window()), 2);
    EXPECT_EQ(host.LastFrame(form.Window())->PixelColorref(25, 25), kBlue);

    host.PushEvent({HostEvent::Kind::Expose, form.Window()});
    app.DoEvents();
    EXPECT_EQ(paints, 2);
    EXPECT_EQ(host.FrameCount(form.Window()), 3);
}

TEST_F(Compose, SurfacesAndPictures) {
    Form form;
    form.SetBorderless(true);
    form.SetOuterSize(100, 100);
    PictureBox sheet(form);
    sheet.SetVisible(false);
    sheet.SetPicture(Solid(30, 20, kBlue)); // never sized: takes its picture's size
    EXPECT_EQ(sheet.Width(), 30);
    EXPECT_EQ(sheet.Height(), 20);
    EXPECT_EQ(sheet.SurfaceBitmap()->PixelColorref(29, 19), kBlue);
    {
        // A surface shows its picture's own pixels until drawn on; drawing leaves the picture as it was.
        PictureBox sprites(form);
        sprites.SetVisible(false);
        PicturePtr picture = Solid(30, 20, kGreen);
        sprites.SetPicture(picture);
        EXPECT_EQ(sprites.SurfaceBitmap().get(), picture->bitmap.get());
        sprites.Hdc().FillRect({0, 0, 5, 5}, kRed);
        EXPECT_EQ(sprites.SurfaceBitmap()->PixelColorref(1, 1), kRed);
        EXPECT_EQ(sprites.SurfaceBitmap()->PixelColorref(20, 10), kGreen);
        EXPECT_EQ(picture->bitmap->PixelColorref(1, 1), kGreen);
        PictureBox tinted(form);
        tinted.SetPicture(picture);
        tinted.SetBackColor(kYellow);
        EXPECT_EQ(picture->bitmap->PixelColorref(1, 1), kGreen);
    }

    PictureBox board(form);
    board.SetBackColor(kYellow);
    board.Move(10, 10, 40, 40);
    board.Hdc().BitBlt(0, 0, 30, 20, sheet.Hdc(), 0, 0);
    form.Show();
    const Bitmap* frame = host.LastFrame(form.Window());
    EXPECT_EQ(frame->PixelColorref(10, 10), kBlue);
    EXPECT_EQ(frame->PixelColorref(45, 45), kYellow);
    EXPECT_EQ(frame->PixelColorref(60, 60), Rgb(0xC0, 0xC0, 0xC0));

    board.Move(20, 20, 40, 40); // same size: moves with its content
    EXPECT_EQ(board.SurfaceBitmap()->PixelColorref(0, 0), kBlue);
    board.Move(20, 20, 41, 40); // a new size clears it
    EXPECT_EQ(board.SurfaceBitmap()->PixelColorref(0, 0), kYellow);
    app.DoEvents();
    EXPECT_EQ(host.LastFrame(form.Window())->PixelColorref(20, 20), kYellow);
    EXPECT_EQ(host.LastFrame(form.Window())->PixelColorref(15, 15), Rgb(0xC0, 0xC0, 0xC0));

    // The window's picture is painted into its bitmap, and drawings on it stay.
    form.Hdc().FillRect({0, 0, 5, 5}, kGreen);
    form.SetPicture(Solid(3, 3, kMagenta));
    EXPECT_EQ(form.ClientBitmap()->PixelColorref(1, 1), kMagenta);
    EXPECT_EQ(form.ClientBitmap()->PixelColorref(4, 4), kGreen);
}
