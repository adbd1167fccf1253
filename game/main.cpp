// Ascuera: one game in one window.
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <exception>
#include <memory>

#include "game/Minas.h"
#include "platform/forms/Application.h"
#include "platform/sdl_host/SdlHost.h"
#include "platform/wayland_host/DesktopHost.h"

namespace {

constexpr const char* kAyuda = "Uso: ascuera [--help | --version]\n"
                               "Encuentra los incendios escondidos en el bosque.\n"
                               "\n"
                               "  --help     muestra esta ayuda y sale\n"
                               "  --version  muestra la versión y sale\n"
                               "\n"
                               "Sin argumentos abre el juego.\n";

// A full or closed stdout must not pass for an answer given.
int Escribir(const char* texto) {
    // The flush is part of the test: stdout may be buffered, and then a failed write shows only
    // when the buffer is emptied.
    if (std::fputs(texto, stdout) < 0 || std::fflush(stdout) != 0) {
        std::fprintf(stderr, "ascuera: no se puede escribir la respuesta: %s\n", std::strerror(errno));
        return 1;
    }
    return 0;
}

bool Conocido(const char* arg) { return std::strcmp(arg, "--help") == 0 || std::strcmp(arg, "--version") == 0; }

} // namespace

// Returns 0 after an answer or a finished game, 1 when something fails and 2 for wrong arguments.
int main(int argc, char** argv) {
    // Answered before SDL, a display or a font is touched, so that they work on a console or in a build.
    if (argc == 2 && std::strcmp(argv[1], "--help") == 0) return Escribir(kAyuda);
    if (argc == 2 && std::strcmp(argv[1], "--version") == 0) return Escribir("ascuera " ASCUERA_VERSION "\n");
    if (argc > 1) {
        int i = 1;
        while (i < argc && Conocido(argv[i])) ++i;
        // If i reached argc, all the arguments are known options. A single one was answered above,
        // so there are at least two here and argv[2] exists.
        if (i < argc)
            std::fprintf(stderr, "ascuera: argumento no reconocido «%s»; «ascuera --help» dice cuáles hay\n", argv[i]);
        else
            std::fprintf(
                stderr, "ascuera: «%s» y «%s» no van juntos; «ascuera --help» dice cómo se usa\n", argv[1], argv[2]);
        return 2;
    }
    try {
        // Declared outside the inner try because app keeps using the host after it; declared
        // first, it is also destroyed last.
        std::unique_ptr<platform::Host> host;
        try {
            host = platform::CreateDesktopHost();
        } catch (const platform::NoDisplayError& e) {
            // A missing display is caught apart from other failures, and its message is printed as
            // it comes, without the program's name in front.
            std::fprintf(stderr, "%s\n", e.what());
            return 1;
        }
        platform::Application app(*host);
        {
            // The inner block destroys the window before the application and the host.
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
    // Reached only after one of the handlers above has printed its message.
    return 1;
}
