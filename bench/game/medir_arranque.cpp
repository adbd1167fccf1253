// Measures the real program under an X server: exec to the window's map, to its first frame and to the
// board shown; then, over ten seconds of a running game, CPU time and context switches; and the peak
// resident memory.
//   medir_arranque PROGRAM [--sin-tablero]
// The program runs with the environment as given (DISPLAY, XDG_DATA_HOME, SDL_AUDIODRIVER ...).
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <thread>

namespace {

using Reloj = std::chrono::steady_clock;

double Ms(Reloj::time_point desde, Reloj::time_point hasta) {
    return std::chrono::duration<double, std::milli>(hasta - desde).count();
}

unsigned long Pixel(Display* d, Window w, int x, int y) {
    XImage* img = XGetImage(d, w, x, y, 1, 1, AllPlanes, ZPixmap);
    if (!img) return 0;
    const unsigned long p = XGetPixel(img, 0, 0) & 0xFFFFFF;
    XDestroyImage(img);
    return p;
}

std::map<std::string, long> Estado(pid_t pid) {
    std::map<std::string, long> v;
    std::ifstream f("/proc/" + std::to_string(pid) + "/status");
    std::string linea;
    while (std::getline(f, linea)) {
        std::istringstream s(linea);
        std::string clave;
        long valor = 0;
        if (s >> clave >> valor) v[clave] = valor;
    }
    return v;
}

double CpuSegundos(pid_t pid) {
    std::ifstream f("/proc/" + std::to_string(pid) + "/stat");
    std::string todo((std::istreambuf_iterator<char>(f)), {});
    const auto fin = todo.rfind(')');
    std::istringstream s(todo.substr(fin + 2));
    std::string campo;
    long utime = 0, stime = 0;
    for (int i = 3; i <= 15; ++i) {
        s >> campo;
        if (i == 14) utime = std::stol(campo);
        if (i == 15) stime = std::stol(campo);
    }
    return static_cast<double>(utime + stime) / static_cast<double>(sysconf(_SC_CLK_TCK));
}

int IgnorarError(Display*, XErrorEvent*) { return 0; } // a helper window may vanish before it is measured

} // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "uso: medir_arranque PROGRAMA [--sin-tablero]\n");
        return 2;
    }
    const bool conTablero = !(argc > 2 && std::strcmp(argv[2], "--sin-tablero") == 0);
    Display* d = XOpenDisplay(nullptr);
    if (!d) {
        std::fprintf(stderr, "no display\n");
        return 2;
    }
    XSetErrorHandler(IgnorarError);
    const Window raiz = DefaultRootWindow(d);
    XSelectInput(d, raiz, SubstructureNotifyMask);
    XSync(d, False);

    const auto t0 = Reloj::now();
    const pid_t pid = fork();
    if (pid == 0) {
        char* args[] = {argv[1], nullptr};
        execv(argv[1], args);
        _exit(127);
    }

    // The main window is an 800 x 600 window mapped on the root; a toolkit may map and destroy a first
    // one, so a window that vanishes is dropped and the next one is awaited.
    Window ventana = 0;
    Reloj::time_point tMapa{}, tCuadro{}, tTablero{};
    XWindowAttributes at{};
    for (;;) {
        while (!ventana || XPending(d)) {
            XEvent e;
            XNextEvent(d, &e);
            if (e.type == MapNotify && e.xmap.event == raiz) {
                XWindowAttributes a{};
                if (XGetWindowAttributes(d, e.xmap.window, &a) && a.width == 800 && a.height == 600) {
                    ventana = e.xmap.window;
                    at = a;
                    tMapa = Reloj::now();
                }
            }
        }
        XWindowAttributes a{};
        if (!XGetWindowAttributes(d, ventana, &a)) {
            ventana = 0;
            continue;
        }
        // First frame: any of a few pixels of the window no longer black.
        if (Pixel(d, ventana, at.width / 2, 10) != 0 || Pixel(d, ventana, 10, at.height / 2) != 0) {
            tCuadro = Reloj::now();
            break;
        }
        std::this_thread::sleep_for(std::chrono::microseconds(500));
    }
    const int tx = (at.width - 612) / 2, ty = (at.height - 520) / 2 + 10;
    if (conTablero) {
        for (;;) {
            if (Pixel(d, ventana, tx, ty) == 0xD8D8A4 && Pixel(d, ventana, tx + 612, ty + 509) == 0xD8D8A4) {
                tTablero = Reloj::now();
                break;
            }
            std::this_thread::sleep_for(std::chrono::microseconds(500));
        }
    }
    std::printf("ventana %dx%d\n", at.width, at.height);
    std::printf("exec -> mapa:          %7.1f ms\n", Ms(t0, tMapa));
    std::printf("exec -> primer cuadro: %7.1f ms\n", Ms(t0, tCuadro));
    if (conTablero) std::printf("exec -> tablero:       %7.1f ms\n", Ms(t0, tTablero));

    // Ten seconds of a running game, from 3 s after start (the opening pause is over, the clock ticks).
    std::this_thread::sleep_until(t0 + std::chrono::seconds(3));
    auto antes = Estado(pid);
    const double cpuAntes = CpuSegundos(pid);
    std::this_thread::sleep_for(std::chrono::seconds(10));
    auto despues = Estado(pid);
    const double cpuDespues = CpuSegundos(pid);
    std::printf("10 s en marcha: cpu %.3f s, cambios de contexto voluntarios %ld, involuntarios %ld\n",
                cpuDespues - cpuAntes,
                despues["voluntary_ctxt_switches:"] - antes["voluntary_ctxt_switches:"],
                despues["nonvoluntary_ctxt_switches:"] - antes["nonvoluntary_ctxt_switches:"]);
    std::printf("memoria residente máxima: %.1f MiB (ahora %.1f MiB)\n", despues["VmHWM:"] / 1024.0,
                despues["VmRSS:"] / 1024.0);

    kill(pid, SIGTERM);
    int estado = 0;
    waitpid(pid, &estado, 0);
    XCloseDisplay(d);
    return 0;
}
