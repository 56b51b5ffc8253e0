// The key reader: a plain X client that shows one window, takes the focus when it is shown, and
// writes "key <keysym name>" on its output for every key pressed while it has the focus, so a test
// can tell what a key press delivered without trusting the program that sent it.
//
//   desktop-key-reader <title>

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <cstdio>
#include <cstring>
#include <string>

int main(int argc, char** argv)
{
    if (argc != 2 || std::strlen(argv[1]) > 200) {
        std::fprintf(stderr, "usage: desktop-key-reader <title of at most 200 characters>\n");
        return 2;
    }
    Display* display = XOpenDisplay(nullptr);
    if (!display) {
        std::fprintf(stderr, "desktop-key-reader: cannot open the display\n");
        return 1;
    }
    const int screen = DefaultScreen(display);
    const Window window = XCreateSimpleWindow(display, RootWindow(display, screen), 100, 100, 360, 200, 0,
                                              BlackPixel(display, screen), 0xFFFFFF);
    XStoreName(display, window, argv[1]);
    const std::string title = argv[1];
    XChangeProperty(display, window, XInternAtom(display, "_NET_WM_NAME", False),
                    XInternAtom(display, "UTF8_STRING", False), 8, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(title.data()), static_cast<int>(title.size()));
    XClassHint hint;
    char instance[] = "vorn-key-reader";
    char wmClass[] = "VornKeyReader";
    hint.res_name = instance;
    hint.res_class = wmClass;
    XSetClassHint(display, window, &hint);
    // Said to take input, so a window manager gives it the focus on a click.
    XWMHints hints{};
    hints.flags = InputHint;
    hints.input = True;
    XSetWMHints(display, window, &hints);
    XSelectInput(display, window, KeyPressMask | StructureNotifyMask | FocusChangeMask);
    XMapRaised(display, window);

    for (;;) {
        XEvent event;
        XNextEvent(display, &event);
        if (event.type == MapNotify) {
            // Without a window manager nobody else would give it the focus.
            XSetInputFocus(display, window, RevertToPointerRoot, CurrentTime);
            std::printf("shown\n");
        } else if (event.type == FocusIn) {
            std::printf("focus in\n");
        } else if (event.type == FocusOut) {
            std::printf("focus out\n");
        } else if (event.type == KeyPress) {
            const KeySym keysym = XLookupKeysym(&event.xkey, (event.xkey.state & ShiftMask) ? 1 : 0);
            const char* name = XKeysymToString(keysym);
            std::printf("key %s\n", name ? name : "NoSymbol");
        } else if (event.type == DestroyNotify) {
            break;
        }
        std::fflush(stdout);
    }
    XCloseDisplay(display);
    return 0;
}
