/* A compositor module for tests: a seat with a pointer and a keyboard that a test drives through a pair of
 * named pipes, and the place of every desktop window on request. The headless backend has no input devices of its
 * own, and a client library may refuse a compositor without a seat.
 *   weston --modules=asiento_prueba.so, with ASCUERA_ORDENES and ASCUERA_RESPUESTAS naming the pipes.
 * Orders, one a line: "mover X Y" (global coordinates), "pulsar B" / "soltar B" (1 primary, 2 middle,
 * 3 secondary), "tecla_abajo K" / "tecla_arriba K" (a key of the keyboard by its evdev code, to the
 * window that has the keyboard), "ventanas" (one line "x y width height title" per mapped window, topmost first, then
 * "fin": the window's own surface, decorations drawn beside it left out; a surface shown over a window as a
 * part of it, a sub-surface, comes before it as a window without a title), "pixel X Y" (the colours of the window under
 * the point, "RRGGBB" for each buffer pixel of its square, "nada" where no window is; then "ok"). Every order is
 * answered, "ok" at least, once the compositor has handled it. */
#include <fcntl.h>
#include <linux/input-event-codes.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <time.h>
#include <unistd.h>

#include <libweston-desktop/libweston-desktop.h>
#include <libweston/libweston.h>
#include <libweston/zalloc.h>
#include <weston/weston.h>

/* Exported by the compositor library, declared in a header it does not install. */
void weston_seat_init(struct weston_seat* seat, struct weston_compositor* ec, const char* seat_name);
int weston_seat_init_pointer(struct weston_seat* seat);
void notify_motion_absolute(struct weston_seat* seat, const struct timespec* time, double x, double y);
void notify_button(struct weston_seat* seat, const struct timespec* time, int32_t button,
                   enum wl_pointer_button_state state);
void notify_pointer_frame(struct weston_seat* seat);
struct xkb_keymap;
int weston_seat_init_keyboard(struct weston_seat* seat, struct xkb_keymap* keymap);
void notify_key(struct weston_seat* seat, const struct timespec* time, uint32_t key, enum wl_keyboard_key_state state,
                enum weston_key_state_update update_state);

struct asiento {
    struct weston_compositor* compositor;
    struct weston_seat seat;
    int ordenes, respuestas;
    char linea[512];
    size_t usado;
};

static void responder(struct asiento* a, const char* texto) {
    size_t n = strlen(texto);
    while (n > 0) {
        ssize_t w = write(a->respuestas, texto, n);
        if (w <= 0) return;
        texto += w;
        n -= (size_t)w;
    }
}

/* Views by layer, topmost first: the compositor's own list of views is only rebuilt at its next repaint. */
#define CADA_VISTA(a, view)                                                                                            \
    struct weston_layer* capa;                                                                                         \
    wl_list_for_each(capa, &(a)->compositor->layer_list, link)                                                         \
        wl_list_for_each(view, &capa->view_list.link, layer_link.link)

/* The parts of a window's surface shown above it (a client's modal window in its owner's surface), each at
 * its place on the output, as windows without a title. */
#define CADA_PARTE(view, sub, px, py)                                                                                  \
    struct weston_subsurface* sub;                                                                                     \
    wl_list_for_each(                                                                                                  \
        sub, &(view)->surface->subsurface_list, parent_link) for (int px = (int)(view)->geometry.x + sub->position.x,  \
                                                                  py = (int)(view)->geometry.y + sub->position.y,      \
                                                                  una = 1;                                             \
                                                                  una && sub->surface != (view)->surface &&            \
                                                                  weston_surface_is_mapped(sub->surface);              \
                                                                  una = 0)

static void ventanas(struct asiento* a) {
    struct weston_view* view;
    char texto[600];
    CADA_VISTA(a, view) {
        struct weston_surface* s = view->surface;
        struct weston_desktop_surface* ds = weston_surface_get_desktop_surface(s);
        if (!ds || !weston_surface_is_mapped(s)) continue;
        CADA_PARTE(view, sub, px, py) {
            snprintf(texto, sizeof texto, "%d %d %d %d \n", px, py, sub->surface->width, sub->surface->height);
            responder(a, texto);
        }
        const char* titulo = weston_desktop_surface_get_title(ds);
        snprintf(texto,
                 sizeof texto,
                 "%d %d %d %d %s\n",
                 (int)view->geometry.x,
                 (int)view->geometry.y,
                 s->width,
                 s->height,
                 titulo ? titulo : "");
        responder(a, texto);
    }
}

/* The colour that the topmost window under a point holds there, as the client gave it: one buffer pixel
 * of each of the first square of the output's scale, so a scaled window shows whether it is crisp. */
static int color(struct asiento* a, struct weston_surface* s, int sx, int sy) {
    char texto[64];
    int escala = s->buffer_viewport.buffer.scale;
    uint32_t px[64] = {0};
    if (escala < 1 || escala > 8 ||
        weston_surface_copy_content(
            s, px, sizeof(uint32_t) * escala * escala, sx * escala, sy * escala, escala, escala) != 0) {
        return 0;
    }
    for (int i = 0; i < escala * escala; ++i) {
        /* Read back as bytes R, G, B, A. */
        uint32_t rgb = (px[i] & 0xFFu) << 16 | (px[i] & 0xFF00u) | (px[i] >> 16 & 0xFFu);
        snprintf(texto, sizeof texto, "%06X%s", rgb, i + 1 < escala * escala ? " " : "\n");
        responder(a, texto);
    }
    return 1;
}

static void pixel(struct asiento* a, double x, double y) {
    struct weston_view* view;
    CADA_VISTA(a, view) {
        struct weston_surface* s = view->surface;
        if (!weston_surface_get_desktop_surface(s) || !weston_surface_is_mapped(s)) continue;
        CADA_PARTE(view, sub, px, py) {
            int sx = (int)(x - px), sy = (int)(y - py);
            if (sx < 0 || sy < 0 || sx >= sub->surface->width || sy >= sub->surface->height) continue;
            if (!color(a, sub->surface, sx, sy)) goto nada;
            return;
        }
        int sx = (int)(x - view->geometry.x), sy = (int)(y - view->geometry.y);
        if (sx < 0 || sy < 0 || sx >= s->width || sy >= s->height) continue;
        if (!color(a, s, sx, sy)) goto nada;
        return;
    }
nada:
    responder(a, "nada\n");
}

static int boton(int b) { return b == 1 ? BTN_LEFT : b == 2 ? BTN_MIDDLE : BTN_RIGHT; }

static void orden(struct asiento* a, const char* texto) {
    struct timespec ahora;
    weston_compositor_get_time(&ahora);
    double x, y;
    int b;
    if (sscanf(texto, "mover %lf %lf", &x, &y) == 2) {
        notify_motion_absolute(&a->seat, &ahora, x, y);
        notify_pointer_frame(&a->seat);
    } else if (sscanf(texto, "pulsar %d", &b) == 1) {
        notify_button(&a->seat, &ahora, boton(b), WL_POINTER_BUTTON_STATE_PRESSED);
        notify_pointer_frame(&a->seat);
    } else if (sscanf(texto, "soltar %d", &b) == 1) {
        notify_button(&a->seat, &ahora, boton(b), WL_POINTER_BUTTON_STATE_RELEASED);
        notify_pointer_frame(&a->seat);
    } else if (sscanf(texto, "tecla_abajo %d", &b) == 1) {
        notify_key(&a->seat, &ahora, (uint32_t)b, WL_KEYBOARD_KEY_STATE_PRESSED, STATE_UPDATE_AUTOMATIC);
    } else if (sscanf(texto, "tecla_arriba %d", &b) == 1) {
        notify_key(&a->seat, &ahora, (uint32_t)b, WL_KEYBOARD_KEY_STATE_RELEASED, STATE_UPDATE_AUTOMATIC);
    } else if (sscanf(texto, "pixel %lf %lf", &x, &y) == 2) {
        pixel(a, x, y);
    } else if (strcmp(texto, "ventanas") == 0) {
        ventanas(a);
        responder(a, "fin\n");
        return;
    }
    responder(a, "ok\n");
}

static int leer(int fd, uint32_t mask, void* data) {
    (void)mask;
    struct asiento* a = data;
    ssize_t n = read(fd, a->linea + a->usado, sizeof a->linea - 1 - a->usado);
    if (n <= 0) return 0;
    a->usado += (size_t)n;
    char* fin;
    while ((fin = memchr(a->linea, '\n', a->usado))) {
        *fin = '\0';
        orden(a, a->linea);
        size_t resto = a->usado - (size_t)(fin + 1 - a->linea);
        memmove(a->linea, fin + 1, resto);
        a->usado = resto;
    }
    if (a->usado == sizeof a->linea - 1) a->usado = 0;
    return 0;
}

WL_EXPORT int wet_module_init(struct weston_compositor* compositor, int* argc, char* argv[]) {
    (void)argc;
    (void)argv;
    const char* ordenes = getenv("ASCUERA_ORDENES");
    const char* respuestas = getenv("ASCUERA_RESPUESTAS");
    struct asiento* a = zalloc(sizeof *a);
    if (!a) return -1;
    a->compositor = compositor;
    weston_seat_init(&a->seat, compositor, "asiento-prueba");
    weston_seat_init_pointer(&a->seat);
    weston_seat_init_keyboard(&a->seat, NULL); /* the compositor's own layout */
    if (!ordenes || !respuestas) return 0;
    /* Opened for reading and writing, so that neither end ever sees the other closed. */
    a->ordenes = open(ordenes, O_RDWR | O_NONBLOCK | O_CLOEXEC);
    a->respuestas = open(respuestas, O_RDWR | O_CLOEXEC);
    if (a->ordenes < 0 || a->respuestas < 0) return -1;
    wl_event_loop_add_fd(wl_display_get_event_loop(compositor->wl_display), a->ordenes, WL_EVENT_READABLE, leer, a);
    return 0;
}
