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
#include <filesystem>
#include <fstream>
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

// Summed over every thread of the process: voluntary and involuntary context switches, and the CPU time
// in nanoseconds (the scheduler's own count, far finer than the clock ticks of /proc/PID/stat).
struct Cuenta {
    long voluntarios = 0, involuntarios = 0, hilos = 0;
    double cpuMs = 0;
};

Cuenta Contar(pid_t pid) {
    Cuenta c;
    const std::string tareas = "/proc/" + std::to_string(pid) + "/task";
    std::error_code ec;
    for (const auto& tarea : std::filesystem::directory_iterator(tareas, ec)) {
        ++c.hilos;
        std::ifstream st(tarea.path() / "status");
        std::string linea;
        while (std::getline(st, linea)) {
            std::istringstream s(linea);
            std::string clave;
            long valor = 0;
            if (!(s >> clave >> valor)) continue;
            if (clave == "voluntary_ctxt_switches:") c.voluntarios += valor;
            if (clave == "nonvoluntary_ctxt_switches:") c.involuntarios += valor;
        }
        std::ifstream sched(tarea.path() / "schedstat");
        double ns = 0;
        if (sched >> ns) c.cpuMs += ns / 1e6;
    }
    return c;
}

long PicoKiB(pid_t pid) {
    std::ifstream f("/proc/" + std::to_string(pid) + "/status");
    std::string linea;
    while (std::getline(f, linea)) {
        std::istringstream s(linea);
        std::string clave;
        long valor = 0;
        if (s >> clave >> valor && clave == "VmHWM:") return valor;
    }
    return 0;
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

    // The main window is an 800 x 600 window (times the desktop's scale) mapped on the root; a toolkit may map and
    // destroy a first one, so a window that vanishes is dropped and the next one is awaited.
    Window ventana = 0;
    Reloj::time_point tMapa{}, tCuadro{}, tTablero{};
    XWindowAttributes at{};
    for (;;) {
        while (!ventana || XPending(d)) {
            XEvent e;
            XNextEvent(d, &e);
            if (e.type == MapNotify && e.xmap.event == raiz) {
                XWindowAttributes a{};
                // At the desktop's scale the window is a whole multiple of that size.
                if (XGetWindowAttributes(d, e.xmap.window, &a) && a.width > 0 && a.width % 800 == 0 &&
                    a.height * 4 == a.width * 3) {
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
    const int s = at.width / 800;
    const int tx = s * ((800 - 612) / 2), ty = s * ((600 - 520) / 2 + 10);
    if (conTablero) {
        for (;;) {
            if (Pixel(d, ventana, tx, ty) == 0xD8D8A4 && Pixel(d, ventana, tx + 612 * s, ty + 509 * s) == 0xD8D8A4) {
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
    const Cuenta antes = Contar(pid);
    std::this_thread::sleep_for(std::chrono::seconds(10));
    const Cuenta despues = Contar(pid);
    std::printf("10 s en marcha: cpu %.3f ms, cambios de contexto voluntarios %ld, involuntarios %ld, hilos %ld\n",
                despues.cpuMs - antes.cpuMs,
                despues.voluntarios - antes.voluntarios,
                despues.involuntarios - antes.involuntarios,
                despues.hilos);
    std::printf("memoria residente máxima: %.1f MiB\n", PicoKiB(pid) / 1024.0);

    kill(pid, SIGTERM);
    int estado = 0;
    waitpid(pid, &estado, 0);
    XCloseDisplay(d);
    return 0;
}
