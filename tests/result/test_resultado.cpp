// The result window on the headless host: its design, its message font, and the close button as the
// only way out of its modal show.
#include <gtest/gtest.h>

#include <algorithm>

#include "platform/forms/Application.h"
#include "platform/forms/HeadlessHost.h"
#include "tests/apoyo/Apoyo.h"
#include "ui/result/frmScore.h"

namespace {

using platform::HostEvent;

struct Resultado : ::testing::Test {
    static void SetUpTestSuite() { apoyo::CarpetaDeFuentesPrivada(); }
    Resultado() : app(host) {
        platform::StdFont f = principal.Font();
        f.Name = "DejaVu Serif";
        f.Size = 36;
        principal.SetFont(f);
        principal.Show();
    }
    HostEvent Puntero(HostEvent::Kind k, int16_t boton, float x, float y, platform::WindowId w) {
        return {k, w, boton, 0, x, y};
    }

    platform::HeadlessHost host;
    platform::Application app;
    platform::Form principal;
};

} // namespace

TEST_F(Resultado, DisenoYFuenteDelMensaje) {
    frmScore r(principal);
    r.Load();
    EXPECT_TRUE(r.Borderless());
    EXPECT_EQ(r.ScaleWidth(), 590);
    EXPECT_EQ(r.ScaleHeight(), 307);
    EXPECT_EQ(r.lbMsg.Bounds(), (platform::Rect{152, 112, 409, 233}));
    EXPECT_EQ(r.lbMsg.ForeColor(), platform::COLORREF{0x00FFFFFF});
    EXPECT_EQ(r.lbMsg.Font().Name, "DejaVu Serif"); // the main window's face, whatever it is
    EXPECT_EQ(r.lbMsg.Font().Size, 24.0f);
    EXPECT_EQ(r.Picture()->bitmap->Width(), 590);
    EXPECT_EQ(r.imgMB()->bitmap->Width(), 38);
}

TEST_F(Resultado, SoloElBotonCierraLaVentanaModal) {
    frmScore r(principal);
    r.Load();
    r.lbMsg.SetCaption("¡Qué pena! El fuego ha quemado el bosque.");
    const auto w = r.Window();
    // A press on the picture away from the X, and on the X's corner pixel, do nothing; then the X.
    host.ScheduleEvent(100, Puntero(HostEvent::Kind::MouseDown, 1, 300, 150, w));
    host.ScheduleEvent(110, Puntero(HostEvent::Kind::MouseUp, 1, 300, 150, w));
    host.ScheduleEvent(120, Puntero(HostEvent::Kind::MouseDown, 1, 464, 96, w));
    host.ScheduleEvent(130, Puntero(HostEvent::Kind::MouseUp, 1, 464, 96, w));
    host.ScheduleEvent(140, Puntero(HostEvent::Kind::MouseDown, 1, 10, 10, principal.Window())); // owner: dropped
    host.ScheduleEvent(200, Puntero(HostEvent::Kind::MouseMove, 0, 473, 112, w));
    host.ScheduleEvent(210, Puntero(HostEvent::Kind::MouseDown, 1, 473, 112, w));
    r.ShowModal(principal);
    EXPECT_FALSE(r.Loaded());
    EXPECT_GE(host.Now(), 210u);
    EXPECT_TRUE(principal.Loaded());
}

// The close button lit under the pointer closes the window at its press: the pointer, now over the main
// window, is the default one again, not the button's hand.
TEST_F(Resultado, AlCerrarConElBotonElPunteroVuelveASerElNormal) {
    frmScore r(principal);
    r.Load();
    const auto w = r.Window();
    host.ScheduleEvent(100, Puntero(HostEvent::Kind::MouseMove, 0, 473, 112, w));
    host.ScheduleEvent(110, Puntero(HostEvent::Kind::MouseDown, 1, 473, 112, w));
    r.ShowModal(principal);
    ASSERT_FALSE(r.Loaded());
    const auto& formas = host.PointerHistory();
    EXPECT_NE(std::find(formas.begin(), formas.end(), platform::PointerShape::Custom), formas.end());
    EXPECT_EQ(host.Pointer(), platform::PointerShape::Default);
}
