// Sound effects, waits and the HIMETRIC conversions of the support module.
#include "support/LibreriaGeneral.h"

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "platform/drawing/Resources.h"
#include "platform/forms/Application.h"
#include "support/Errores.h"

namespace support {

namespace {

// The data of the effect last loaded; it stays while the effect may still play in the background.
std::vector<std::uint8_t> BufferSonido;

std::string NombreRecurso(std::int16_t numero) {
    const int valor = numero < 0 ? -static_cast<int>(numero) : numero;
    std::string digitos = std::to_string(valor);
    if (digitos.size() < 2) digitos.insert(0, 2 - digitos.size(), '0');
    return std::string("FX") + (numero < 0 ? "-" : "") + digitos;
}

std::int32_t HimetricAPixeles(const platform::DeviceContext& dc, int indice, std::int32_t himetric) {
    const double pixeles = std::floor(static_cast<double>(himetric) * dc.GetDeviceCaps(indice) / 2540.0 + 0.5);
    if (pixeles < std::numeric_limits<std::int32_t>::min() || pixeles > std::numeric_limits<std::int32_t>::max()) {
        throw ErrorDesbordamiento();
    }
    return static_cast<std::int32_t>(pixeles);
}

} // namespace

void ReproducirSonido(std::int16_t numero, bool esperarFin) {
    // No window is handed to the sound player: the host and the screen are the running application's.
    auto& app = platform::Application::Current();
    auto& host = app.GetHost();
    auto& screen = app.GetScreen();
    const platform::PointerShape anterior = screen.MousePointer();
    if (esperarFin) screen.SetMousePointer(platform::PointerShape::Hourglass);

    // The playback still reading the buffer is stopped before the buffer is replaced.
    host.StopSound();
    // What was drawn reaches the screen before the thread is held, as drawing on a window does at once.
    if (esperarFin) app.PresentDirty();
    const auto datos = platform::FindResource(NombreRecurso(numero), "WAVE");
    if (datos) {
        BufferSonido.assign(datos->begin(), datos->end());
        host.PlaySound(BufferSonido, esperarFin);
    } else {
        BufferSonido.clear();
    }

    if (esperarFin) screen.SetMousePointer(anterior);
}

void Esperar(std::int32_t milisegundos, bool sinEventos) {
    if (milisegundos <= 0) return;
    // No window is handed to a pause: the clock and the loop are the running application's.
    auto& app = platform::Application::Current();
    auto& host = app.GetHost();
    const std::uint32_t inicio = host.TickCount();
    const auto pedido = static_cast<std::uint32_t>(milisegundos);
    for (;;) {
        if (!sinEventos) app.DoEvents();
        // Unsigned difference: a wrap of the tick counter does not disturb the elapsed time.
        const std::uint32_t transcurrido = host.TickCount() - inicio;
        if (transcurrido > pedido) return;
        // Sleep to the end of the wait instead of spinning; events that arrive wake the loop when allowed.
        const std::uint64_t limite = host.NowMs() + (pedido - transcurrido) + 1;
        if (sinEventos) {
            app.PresentDirty();
            host.SleepUntil(limite);
        } else {
            app.RunUntil(limite, [] { return false; });
        }
    }
}

std::int32_t HimetricAPixelesX(const platform::DeviceContext& dc, std::int32_t himetric) {
    return HimetricAPixeles(dc, platform::LOGPIXELSX, himetric);
}

std::int32_t HimetricAPixelesY(const platform::DeviceContext& dc, std::int32_t himetric) {
    return HimetricAPixeles(dc, platform::LOGPIXELSY, himetric);
}

} // namespace support
