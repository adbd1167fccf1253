// Ascuera: one game in one window.
#include <cstdio>
#include <exception>
#include <memory>

#include "game/Minas.h"
#include "platform/Application.h"
#include "platform/SdlHost.h"

int main() {
    try {
        std::unique_ptr<platform::Host> host;
        try {
            host = platform::CreateSdlHost();
        } catch (const platform::NoDisplayError& e) {
            std::fprintf(stderr, "%s\n", e.what());
            return 1;
        }
        platform::Application app(*host);
        {
            Minas minas;
            minas.Show();
            app.Run();
        }
        return 0;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "ascuera: %s\n", e.what());
    } catch (...) {
        std::fputs("ascuera: error inesperado\n", stderr);
    }
    return 1;
}
