/* The physical floor of a frame: a bare Xlib window of the game's size that shows the
 * egg's marker and puts the changed rectangles with XPutImage, waking once a tick and
 * nothing more. "walk" puts the pet's 38x32 walking rectangle five times a second; "play"
 * also puts three falling 32x34 rectangles every 10 ms, as play time changes them. */

#define _POSIX_C_SOURCE 200809L

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <time.h>

enum { Width = 547, Height = 455, EggLeft = 256, EggTop = 344, EggSize = 32, WalkWidth = 38 };
enum { ObjectWidth = 32, ObjectHeight = 34, TickMs = 10, StepMs = 200 };
static const unsigned long Teal = 0x008080, EggShell = 0xDCDCD4, Object = 0xC04020;

static XImage* filledImage(Display* x, int width, int height)
{
    Visual* visual = DefaultVisual(x, DefaultScreen(x));
    char* data = malloc((size_t)width * height * 4);
    XImage* image = XCreateImage(x, visual, 24, ZPixmap, 0, data, width, height, 32, 0);
    for (int y = 0; y < height; ++y) {
        for (int i = 0; i < width; ++i)
            XPutPixel(image, i, y, Teal);
    }
    return image;
}

/* Teal with the shell colour in the middle, as the launcher looks for. */
static XImage* eggImage(Display* x, int width)
{
    XImage* image = filledImage(x, width, EggSize);
    for (int y = 8; y < 24; ++y) {
        for (int i = 8; i < 24; ++i)
            XPutPixel(image, i, y, EggShell);
    }
    return image;
}

static void addMs(struct timespec* t, long ms)
{
    t->tv_nsec += ms * 1000000L;
    t->tv_sec += t->tv_nsec / 1000000000L;
    t->tv_nsec %= 1000000000L;
}

int main(int argc, char* argv[])
{
    const int play = argc > 1 && strcmp(argv[1], "play") == 0;
    Display* x = XOpenDisplay(NULL);
    if (!x) {
        fprintf(stderr, "xlib_floor: cannot open the display\n");
        return 1;
    }
    const Window window = XCreateSimpleWindow(x, DefaultRootWindow(x), 0, 0, Width, Height, 0, 0, Teal);
    XSizeHints hints = {.flags = PMinSize | PMaxSize, .min_width = Width, .min_height = Height,
                        .max_width = Width, .max_height = Height};
    XSetWMNormalHints(x, window, &hints);
    XStoreName(x, window, "Xlib floor");
    XSelectInput(x, window, ExposureMask);
    XMapWindow(x, window);
    const GC gc = DefaultGC(x, DefaultScreen(x));
    XImage* pet = eggImage(x, WalkWidth);
    XImage* object = filledImage(x, ObjectWidth, ObjectHeight);
    for (int y = 2; y < ObjectHeight; ++y) {
        for (int i = 4; i < 28; ++i)
            XPutPixel(object, i, y, Object);
    }
    const int lefts[] = {232, 200, 67};
    int tops[] = {0, 150, 300};
    struct timespec next;
    clock_gettime(CLOCK_MONOTONIC, &next);
    for (long tick = 0;; ++tick) {
        while (XPending(x)) {
            XEvent event;
            XNextEvent(x, &event);
        }
        if (tick % (StepMs / TickMs) == 0)
            XPutImage(x, window, gc, pet, 0, 0, EggLeft, EggTop, WalkWidth, EggSize);
        for (int i = 0; play && i < 3; ++i) {
            tops[i] = (tops[i] + 1 + (tick % 3 == 0)) % Height;
            XPutImage(x, window, gc, object, 0, 0, lefts[i], tops[i], ObjectWidth, ObjectHeight);
        }
        XFlush(x);
        addMs(&next, play ? TickMs : StepMs);
        if (!play)
            tick += StepMs / TickMs - 1;
        clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &next, NULL);
    }
}
