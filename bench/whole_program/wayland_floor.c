/* The Wayland floor of a frame: a plain wl_shm client with one xdg-shell window of the
 * game's size that shows the egg's marker and, into its one buffer, paints the changed
 * rectangles, then attaches that same buffer with their damage and commits, waking once
 * a tick (and for the compositor's events) and nothing more. "walk" paints the pet's
 * 38x32 walking rectangle five times a second; "play" also three falling 32x34
 * rectangles every 10 ms, as play time changes them. */

#define _GNU_SOURCE

#include "xdg-shell-client-protocol.h"

#include <wayland-client.h>

#include <errno.h>
#include <poll.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/mman.h>
#include <time.h>
#include <unistd.h>

enum { Width = 547, Height = 455, EggLeft = 256, EggTop = 344, EggSize = 32, WalkWidth = 38 };
enum { ObjectWidth = 32, ObjectHeight = 34, TickMs = 10, StepMs = 200 };
static const uint32_t Teal = 0xFF008080, EggShell = 0xFFDCDCD4, Object = 0xFFC04020;

/* What the listeners hand over to main. The three globals start null and stay so unless the
   registry announces them, which is how main tells what the compositor lacks. */
struct Client {
    struct wl_compositor* compositor;
    struct wl_shm* shm;
    struct xdg_wm_base* shell;
    int configured;
};

static void announceGlobal(void* data, struct wl_registry* registry, uint32_t name, const char* interface, uint32_t version)
{
    struct Client* client = data;
    (void)version;
    /* Version 4 is the first whose surfaces take wl_surface_damage_buffer, which main sends with
       every painted frame. */
    if (strcmp(interface, wl_compositor_interface.name) == 0)
        client->compositor = wl_registry_bind(registry, name, &wl_compositor_interface, 4);
    else if (strcmp(interface, wl_shm_interface.name) == 0)
        client->shm = wl_registry_bind(registry, name, &wl_shm_interface, 1);
    else if (strcmp(interface, xdg_wm_base_interface.name) == 0)
        client->shell = wl_registry_bind(registry, name, &xdg_wm_base_interface, 1);
}

static void removeGlobal(void* data, struct wl_registry* registry, uint32_t name)
{
    (void)data, (void)registry, (void)name;
}

static const struct wl_registry_listener registryListener = {announceGlobal, removeGlobal};

static void pong(void* data, struct xdg_wm_base* shell, uint32_t serial)
{
    (void)data;
    xdg_wm_base_pong(shell, serial);
}

static const struct xdg_wm_base_listener shellListener = {pong};

/* A configure has to be acknowledged before the first buffer is committed, so main waits for this
   flag. It stays set; later configures are only acknowledged, and the next tick's commit applies
   them. */
static void acknowledge(void* data, struct xdg_surface* surface, uint32_t serial)
{
    struct Client* client = data;
    xdg_surface_ack_configure(surface, serial);
    client->configured = 1;
}

static const struct xdg_surface_listener surfaceListener = {acknowledge};

/* The proposed size is ignored: the one buffer has a fixed size, and main asks for equal minimum
   and maximum sizes to match it. */
static void configureToplevel(void* data, struct xdg_toplevel* toplevel, int32_t width, int32_t height, struct wl_array* states)
{
    (void)data, (void)toplevel, (void)width, (void)height, (void)states;
}

static void closeToplevel(void* data, struct xdg_toplevel* toplevel)
{
    (void)data, (void)toplevel;
    exit(0);
}

static const struct xdg_toplevel_listener toplevelListener = {.configure = configureToplevel, .close = closeToplevel};

/* Cuts the rectangle off at the right and bottom edges only, so left and top must not be negative.
   An object at top 440 gets rows 440 to 454, 15 of its 34. */
static void fill(uint32_t* pixels, int left, int top, int width, int height, uint32_t colour)
{
    for (int y = top; y < top + height && y < Height; ++y) {
        for (int x = left; x < left + width && x < Width; ++x)
            pixels[y * Width + x] = colour;
    }
}

/* Teal with the shell colour in the middle, as the game's egg looks. */
static void paintPet(uint32_t* pixels)
{
    fill(pixels, EggLeft, EggTop, WalkWidth, EggSize, Teal);
    fill(pixels, EggLeft + 8, EggTop + 8, 16, 16, EggShell);
}

/* The body starts two rows below the top, which is as far as an object falls in one tick, so the
   teal wipes out what the last frame left. Going from top 10 to 12, the old body began at row 12,
   and rows 12 and 13 turn teal again. */
static void paintObject(uint32_t* pixels, int left, int top)
{
    fill(pixels, left, top, ObjectWidth, ObjectHeight, Teal);
    fill(pixels, left + 4, top + 2, 24, ObjectHeight - 2, Object);
}

/* Gives a buffer of 547 * 455 * 4 = 995540 bytes whose pixels this process and the compositor both
   see, or null on failure. The mapping stays, as main paints into it until the process ends. */
static struct wl_buffer* makeBuffer(struct wl_shm* shm, uint32_t** pixels)
{
    const size_t size = (size_t)Width * Height * 4;
    const int fd = memfd_create("wayland_floor", MFD_CLOEXEC);
    if (fd < 0 || ftruncate(fd, (off_t)size) < 0)
        return NULL;
    *pixels = mmap(NULL, size, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
    if (*pixels == MAP_FAILED)
        return NULL;
    struct wl_shm_pool* pool = wl_shm_create_pool(shm, fd, (int32_t)size);
    struct wl_buffer* buffer = wl_shm_pool_create_buffer(pool, 0, Width, Height, Width * 4, WL_SHM_FORMAT_XRGB8888);
    /* The buffer keeps the pool's memory alive, and neither the mapping nor the queued request
       needs this descriptor, so both handles can go now. */
    wl_shm_pool_destroy(pool);
    close(fd);
    return buffer;
}

static double nowMs(void)
{
    struct timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

/* Handles the compositor's events until the given time. */
static int waitUntil(struct wl_display* display, double until)
{
    for (;;) {
        /* Sends what the tick queued before sleeping, even when the tick is already late. EAGAIN
           means the socket is full for now, and the rest goes out on a later pass. */
        if (wl_display_flush(display) < 0 && errno != EAGAIN)
            return -1;
        const double left = until - nowMs();
        if (left <= 0)
            return 0;
        struct pollfd event = {.fd = wl_display_get_fd(display), .events = POLLIN};
        /* Rounded up, since a cut-off fraction would turn the last part of a millisecond into a
           busy loop of zero timeouts: 0.4 ms left gives 1, not 0. */
        const int ready = poll(&event, 1, (int)(left + 0.999));
        if (ready < 0 && errno != EINTR)
            return -1;
        if (ready > 0 && wl_display_dispatch(display) < 0)
            return -1;
    }
}

int main(int argc, char* argv[])
{
    const int play = argc > 1 && strcmp(argv[1], "play") == 0;
    struct wl_display* display = wl_display_connect(NULL);
    if (!display) {
        fprintf(stderr, "wayland_floor: cannot connect to the compositor\n");
        return 1;
    }
    struct Client client = {0};
    wl_registry_add_listener(wl_display_get_registry(display), &registryListener, &client);
    wl_display_roundtrip(display);
    if (!client.compositor || !client.shm || !client.shell) {
        fprintf(stderr, "wayland_floor: the compositor lacks wl_compositor, wl_shm or xdg_wm_base\n");
        return 1;
    }
    xdg_wm_base_add_listener(client.shell, &shellListener, NULL);
    struct wl_surface* surface = wl_compositor_create_surface(client.compositor);
    struct xdg_surface* xdgSurface = xdg_wm_base_get_xdg_surface(client.shell, surface);
    xdg_surface_add_listener(xdgSurface, &surfaceListener, &client);
    struct xdg_toplevel* toplevel = xdg_surface_get_toplevel(xdgSurface);
    xdg_toplevel_add_listener(toplevel, &toplevelListener, NULL);
    xdg_toplevel_set_title(toplevel, "Wayland floor");
    xdg_toplevel_set_min_size(toplevel, Width, Height);
    xdg_toplevel_set_max_size(toplevel, Width, Height);
    /* This commit carries no buffer on purpose: xdg-shell answers it with the first configure, and
       a buffer may be attached only after that is acknowledged. */
    wl_surface_commit(surface);
    while (!client.configured) {
        if (wl_display_dispatch(display) < 0)
            return 1;
    }
    uint32_t* pixels = NULL;
    struct wl_buffer* buffer = makeBuffer(client.shm, &pixels);
    if (!buffer) {
        fprintf(stderr, "wayland_floor: cannot make the shared-memory buffer\n");
        return 1;
    }
    fill(pixels, 0, 0, Width, Height, Teal);
    paintPet(pixels);
    wl_surface_attach(surface, buffer, 0, 0);
    wl_surface_damage_buffer(surface, 0, 0, Width, Height);
    wl_surface_commit(surface);
    const int lefts[] = {232, 200, 67};
    int tops[] = {0, 150, 300};
    double next = nowMs();
    for (long tick = 0;; ++tick) {
        if (tick % (StepMs / TickMs) == 0) {
            paintPet(pixels);
            wl_surface_damage_buffer(surface, EggLeft, EggTop, WalkWidth, EggSize);
        }
        for (int i = 0; play && i < 3; ++i) {
            /* An object falls 2 pixels on every third tick and 1 on the others, so 4 pixels in 30
               ms. Past the last row it starts again at the top: 454 + 2 = 456 becomes 1. */
            tops[i] = (tops[i] + 1 + (tick % 3 == 0)) % Height;
            paintObject(pixels, lefts[i], tops[i]);
            wl_surface_damage_buffer(surface, lefts[i], tops[i], ObjectWidth, ObjectHeight);
        }
        wl_surface_attach(surface, buffer, 0, 0);
        wl_surface_commit(surface);
        /* Counted from the previous deadline and not from the present time, so a late tick
           shortens the next wait and the pace does not drift. */
        next += play ? TickMs : StepMs;
        /* Together with the loop's own increment this adds 20 ticks per wake, so tick stays a
           multiple of 20 and the pet is painted each time. */
        if (!play)
            tick += StepMs / TickMs - 1;
        if (waitUntil(display, next) < 0) {
            fprintf(stderr, "wayland_floor: the connection to the compositor broke\n");
            return 1;
        }
    }
}
