// The cost of building a window's frame: the main window's size with its board surface visible, as the
// loop does after every event that changed something.

#include <benchmark/benchmark.h>

#include "platform/Application.h"
#include "platform/Form.h"
#include "platform/HeadlessHost.h"

using namespace platform;

namespace {

void ComposeMainWindow(benchmark::State& state) {
    HeadlessHost host;
    Application app(host);
    Form form;
    form.SetBorderless(true);
    form.SetOuterSize(800, 600);
    PictureBox board(form);
    board.Move(93, 44, 614, 512);
    board.SetBackColor(Rgb(10, 80, 10));
    form.Load();
    for (auto _ : state) {
        Bitmap frame = form.Compose();
        benchmark::DoNotOptimize(frame.Pixels().data());
    }
    state.SetItemsProcessed(state.iterations());
    state.SetBytesProcessed(state.iterations() * (800 * 600 + 614 * 512) * 4);
}
BENCHMARK(ComposeMainWindow)->Unit(benchmark::kMicrosecond);

// The same frame handed to the host, as the loop presents it.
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

// The result window: a label of two lines over its background, composed after every event it handles.
void ComposeWithLabel(benchmark::State& state) {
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
    form.Load();
    for (auto _ : state) {
        Bitmap frame = form.Compose();
        benchmark::DoNotOptimize(frame.Pixels().data());
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(ComposeWithLabel)->Unit(benchmark::kMicrosecond);

} // namespace
