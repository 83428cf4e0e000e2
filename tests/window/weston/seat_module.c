// A pointer and a keyboard for weston's headless output, driven by a test script. The
// headless backend gives its compositor no seat at all, and SDL's Wayland driver (2.26)
// cannot start without one; nor does weston offer a script any other way to send input.
// Loaded with --modules=PATH/funyamo-weston-seat.so, it reads lines from the FIFO named by
// FUNYAMO_WESTON_INPUT, each acted on as it arrives:
//   move X Y                     the pointer to (X, Y), in the output's logical pixels
//   press BUTTON | release BUTTON  a pointer button by its evdev code (272 left, 273 right)
//   key-down KEY | key-up KEY    a key by its evdev code (1 Escape, 28 Enter, 59 F1)
//   close                        ask the window with the keyboard focus to close, as its
//                                close box or the desktop's close shortcut does
// An unknown line is reported on weston's log and skipped.
#define _POSIX_C_SOURCE 200809L
#include <errno.h>
#include <fcntl.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>
#include <wayland-server-core.h>

#include <libweston-desktop/libweston-desktop.h>
#include <libweston/libweston.h>

// Exported by libweston 10 for its backends, though its installed headers leave them out.
void weston_seat_init(struct weston_seat* seat, struct weston_compositor* compositor,
                      const char* name);
int weston_seat_init_pointer(struct weston_seat* seat);
int weston_seat_init_keyboard(struct weston_seat* seat, struct xkb_keymap* keymap);
void weston_seat_release(struct weston_seat* seat);
void notify_motion_absolute(struct weston_seat* seat, const struct timespec* time, double x,
                            double y);
void notify_button(struct weston_seat* seat, const struct timespec* time, int32_t button,
                   enum wl_pointer_button_state state);
void notify_pointer_frame(struct weston_seat* seat);
void notify_key(struct weston_seat* seat, const struct timespec* time, uint32_t key,
                enum wl_keyboard_key_state state, enum weston_key_state_update update);

struct script_seat {
    struct weston_seat seat;
    struct wl_event_source* source;
    struct wl_listener destroy;
    int fd;
    char line[256];
    size_t used;
};

static void close_focused_window(struct weston_seat* seat) {
    struct weston_keyboard* keyboard = weston_seat_get_keyboard(seat);
    struct weston_surface* surface = keyboard ? keyboard->focus : NULL;
    if (surface && weston_surface_is_desktop_surface(surface))
        weston_desktop_surface_close(weston_surface_get_desktop_surface(surface));
    else
        weston_log("funyamo seat: close: no window has the keyboard\n");
}

static void run_line(struct weston_seat* seat, const char* line) {
    struct timespec now;
    weston_compositor_get_time(&now);
    double x, y;
    int code;
    if (sscanf(line, "move %lf %lf", &x, &y) == 2) {
        notify_motion_absolute(seat, &now, x, y);
        notify_pointer_frame(seat);
    } else if (sscanf(line, "press %d", &code) == 1 || sscanf(line, "release %d", &code) == 1) {
        notify_button(seat, &now, code,
                      line[0] == 'p' ? WL_POINTER_BUTTON_STATE_PRESSED
                                     : WL_POINTER_BUTTON_STATE_RELEASED);
        notify_pointer_frame(seat);
    } else if (sscanf(line, "key-down %d", &code) == 1) {
        notify_key(seat, &now, code, WL_KEYBOARD_KEY_STATE_PRESSED, STATE_UPDATE_AUTOMATIC);
    } else if (sscanf(line, "key-up %d", &code) == 1) {
        notify_key(seat, &now, code, WL_KEYBOARD_KEY_STATE_RELEASED, STATE_UPDATE_AUTOMATIC);
    } else if (strcmp(line, "close") == 0) {
        close_focused_window(seat);
    } else if (line[0] != '\0') {
        weston_log("funyamo seat: unknown line '%s'\n", line);
    }
}

// Whole lines are run; a line longer than the buffer is cut at its end.
static int input_readable(int fd, uint32_t mask, void* data) {
    struct script_seat* s = data;
    (void)mask;
    char chunk[256];
    ssize_t n;
    while ((n = read(fd, chunk, sizeof chunk)) > 0) {
        for (ssize_t i = 0; i < n; i++) {
            if (chunk[i] == '\n') {
                s->line[s->used] = '\0';
                run_line(&s->seat, s->line);
                s->used = 0;
            } else if (s->used + 1 < sizeof s->line) {
                s->line[s->used++] = chunk[i];
            }
        }
    }
    return 0;
}

static void compositor_destroyed(struct wl_listener* listener, void* data) {
    struct script_seat* s = wl_container_of(listener, s, destroy);
    (void)data;
    wl_event_source_remove(s->source);
    close(s->fd);
    weston_seat_release(&s->seat);
    free(s);
}

WL_EXPORT int wet_module_init(struct weston_compositor* compositor, int* argc, char* argv[]) {
    (void)argc;
    (void)argv;
    const char* path = getenv("FUNYAMO_WESTON_INPUT");
    if (!path) {
        weston_log("funyamo seat: FUNYAMO_WESTON_INPUT names no FIFO\n");
        return -1;
    }
    // Opened for writing too, so that a script's writers coming and going never end it.
    const int fd = open(path, O_RDWR | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        weston_log("funyamo seat: %s: %s\n", path, strerror(errno));
        return -1;
    }
    struct script_seat* s = calloc(1, sizeof *s);
    if (!s) {
        close(fd);
        return -1;
    }
    s->fd = fd;
    weston_seat_init(&s->seat, compositor, "default");
    if (weston_seat_init_pointer(&s->seat) < 0 || weston_seat_init_keyboard(&s->seat, NULL) < 0) {
        weston_seat_release(&s->seat);
        close(fd);
        free(s);
        return -1;
    }
    struct wl_event_loop* loop = wl_display_get_event_loop(compositor->wl_display);
    s->source = wl_event_loop_add_fd(loop, fd, WL_EVENT_READABLE, input_readable, s);
    s->destroy.notify = compositor_destroyed;
    wl_signal_add(&compositor->destroy_signal, &s->destroy);
    weston_log("funyamo seat: ready, reading %s\n", path);
    return 0;
}
