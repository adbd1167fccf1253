// The cost of presenting a window's frame as the loop does: the main window's size with its board surface
// visible, repainted whole, and the result window with its label.

#include <benchmark/benchmark.h>

#include "platform/forms/Application.h"
#include "platform/forms/Form.h"
#include "platform/forms/HeadlessHost.h"
#include "platform/forms/Label.h"
#include "platform/forms/PictureBox.h"

using namespace platform;

namespace {

// The whole frame handed to the host, as after an exposure.
void ComposeAndPresent(benchmark::State& state) {
    HeadlessHost host;
    Application app(host);
    Form form;
    form.SetBorderless(true);
    form.SetOuterSize(800, 600);
    PictureBox board(form);
    board.Move(93, 44, 614, 512);
    form.Show();
    for (auto _ : state) {
        form.Invalidate();
        app.PresentDirty();
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(ComposeAndPresent)->Unit(benchmark::kMicrosecond);

} // namespace

namespace {

// The result window: a label of two lines over its background, presented whole.
void PresentWithLabel(benchmark::State& state) {
    HeadlessHost host;
    Application app(host);
    Form form;
    form.SetBorderless(true);
    form.SetOuterSize(590, 307);
    Label label(form);
    label.Move(40, 100, 510, 120);
    StdFont font;
    font.Name = "DejaVu Sans";
    font.Size = 20;
    label.SetFont(font);
    label.SetCaption("¡Enhorabuena! Has apagado el incendio en 3 minutos y 12 segundos");
    form.Show();
    for (auto _ : state) {
        form.Invalidate();
        app.PresentDirty();
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(PresentWithLabel)->Unit(benchmark::kMicrosecond);

} // namespace
