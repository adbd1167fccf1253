// Ascuera: one game in one window.
#include <exception>
#include <iostream>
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
            std::cerr << e.what() << '\n';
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
        std::cerr << "ascuera: " << e.what() << '\n';
    } catch (...) {
        std::cerr << "ascuera: error inesperado\n";
    }
    return 1;
}
