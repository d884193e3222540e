/* Starts a program on $DISPLAY and waits until its 547x455 window shows the egg:
 * teal at the egg's top-left corner and the shell colour in its middle. Prints
 * "PID WINDOW MILLISECONDS", the time from the exec to that frame, then stays until
 * the program ends. Polls the screen once a millisecond, the same for every program. */

#define _POSIX_C_SOURCE 200809L

#include <xcb/xcb.h>

#include <fcntl.h>
#include <signal.h>
#include <stdio.h>
#include <stdlib.h>
#include <time.h>
#include <sys/wait.h>
#include <unistd.h>

enum { WindowWidth = 547, WindowHeight = 455, EggLeft = 256, EggTop = 344, EggSize = 32 };
static const unsigned Teal = 0x008080, EggShell = 0xDCDCD4;
static const double TimeoutMs = 30000;

static double nowMs(void)
{
    struct timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

static pid_t launch(char* argv[])
{
    const pid_t pid = fork();
    if (pid == 0) {
        /* The caller reads this tool's output, so the program writes none into it. */
        const int devNull = open("/dev/null", O_WRONLY);
        dup2(devNull, STDOUT_FILENO);
        execv(argv[0], argv);
        perror(argv[0]);
        _exit(127);
    }
    return pid;
}

static int isMainWindow(xcb_connection_t* x, xcb_window_t window)
{
    xcb_get_window_attributes_reply_t* attributes =
        xcb_get_window_attributes_reply(x, xcb_get_window_attributes(x, window), NULL);
    xcb_get_geometry_reply_t* geometry = xcb_get_geometry_reply(x, xcb_get_geometry(x, window), NULL);
    const int found = attributes && geometry && attributes->map_state == XCB_MAP_STATE_VIEWABLE
        && geometry->width == WindowWidth && geometry->height == WindowHeight;
    free(attributes);
    free(geometry);
    return found;
}

/* The shown top-level window of the main window's size, or 0 while there is none. */
static xcb_window_t findMainWindow(xcb_connection_t* x, xcb_window_t root)
{
    xcb_query_tree_reply_t* tree = xcb_query_tree_reply(x, xcb_query_tree(x, root), NULL);
    xcb_window_t found = 0;
    if (tree) {
        const xcb_window_t* children = xcb_query_tree_children(tree);
        for (int i = xcb_query_tree_children_length(tree) - 1; i >= 0 && !found; --i) {
            if (isMainWindow(x, children[i]))
                found = children[i];
        }
    }
    free(tree);
    return found;
}

static unsigned pixelAt(const xcb_get_image_reply_t* image, int x, int y)
{
    const unsigned* pixels = (const unsigned*)xcb_get_image_data(image);
    return pixels[y * EggSize + x] & 0xFFFFFF;
}

enum EggSight { WindowGone, NoEgg, Egg };

static enum EggSight lookForEgg(xcb_connection_t* x, xcb_window_t window)
{
    xcb_get_image_reply_t* image = xcb_get_image_reply(
        x, xcb_get_image(x, XCB_IMAGE_FORMAT_Z_PIXMAP, window, EggLeft, EggTop, EggSize, EggSize, ~0u), NULL);
    if (!image)
        return WindowGone;
    const int shown = image->depth == 24 && xcb_get_image_data_length(image) == EggSize * EggSize * 4
        && pixelAt(image, 0, 0) == Teal && pixelAt(image, EggSize / 2, EggSize / 2) == EggShell;
    free(image);
    return shown ? Egg : NoEgg;
}

int main(int argc, char* argv[])
{
    if (argc < 2) {
        fprintf(stderr, "usage: %s PROGRAM [ARGUMENT...]\n", argv[0]);
        return 2;
    }
    xcb_connection_t* x = xcb_connect(NULL, NULL);
    if (xcb_connection_has_error(x)) {
        fprintf(stderr, "first_frame: cannot open the display\n");
        return 1;
    }
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(x)).data->root;
    const struct timespec pollPause = {0, 1000000};
    const double start = nowMs();
    const pid_t pid = launch(argv + 1);
    xcb_window_t window = 0;
    while (nowMs() - start < TimeoutMs) {
        if (!window)
            window = findMainWindow(x, root);
        const enum EggSight sight = window ? lookForEgg(x, window) : NoEgg;
        if (sight == Egg) {
            printf("%d %u %.1f\n", (int)pid, (unsigned)window, nowMs() - start);
            fflush(stdout);
            xcb_disconnect(x);
            waitpid(pid, NULL, 0);
            return 0;
        }
        if (sight == WindowGone)
            window = 0;
        if (waitpid(pid, NULL, WNOHANG) == pid) {
            fprintf(stderr, "first_frame: %s ended before it showed the egg\n", argv[1]);
            return 1;
        }
        nanosleep(&pollPause, NULL);
    }
    fprintf(stderr, "first_frame: %s showed no egg within %.0f ms\n", argv[1], TimeoutMs);
    kill(pid, SIGTERM);
    waitpid(pid, NULL, 0);
    return 1;
}
