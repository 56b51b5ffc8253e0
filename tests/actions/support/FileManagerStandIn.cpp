// A file manager stand-in for the tests: one window (WM_CLASS "VornFileManagerStandIn") that, like
// the real file managers, answers Ctrl+C by taking the clipboard with the given files as a
// "text/uri-list" and GNOME's "x-special/gnome-copied-files". It writes "copied" when it takes the
// clipboard, "served <target>" for each answer and "lost" when another program takes it over.
// With --silent it ignores Ctrl+C, as a file manager with nothing selected does.
//
//   file-manager-stand-in [--silent] <title> <path>...

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/keysym.h>

#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

std::string fileUri(const std::string& path)
{
    static const char hex[] = "0123456789ABCDEF";
    std::string uri = "file://";
    for (unsigned char c : path) {
        if (std::isalnum(c) || std::strchr("/-._~", c)) {
            uri.push_back(static_cast<char>(c));
        } else {
            uri.push_back('%');
            uri.push_back(hex[c >> 4]);
            uri.push_back(hex[c & 15]);
        }
    }
    return uri;
}

} // namespace

int main(int argc, char** argv)
{
    int first = 1;
    const bool silent = argc > 1 && std::strcmp(argv[1], "--silent") == 0;
    if (silent) ++first;
    if (argc < first + 1) {
        std::fprintf(stderr, "usage: file-manager-stand-in [--silent] <title> <path>...\n");
        return 2;
    }
    const std::string title = argv[first];
    std::string uriList;
    std::string gnome = "copy";
    for (int i = first + 1; i < argc; ++i) {
        uriList += fileUri(argv[i]) + "\r\n";
        gnome += "\n" + fileUri(argv[i]);
    }

    Display* display = XOpenDisplay(nullptr);
    if (!display) {
        std::fprintf(stderr, "file-manager-stand-in: cannot open the display\n");
        return 1;
    }
    const int screen = DefaultScreen(display);
    const Window window = XCreateSimpleWindow(display, RootWindow(display, screen), 200, 150, 420, 260, 0,
                                              BlackPixel(display, screen), 0xE8F0FF);
    XStoreName(display, window, title.c_str());
    XChangeProperty(display, window, XInternAtom(display, "_NET_WM_NAME", False),
                    XInternAtom(display, "UTF8_STRING", False), 8, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(title.data()), static_cast<int>(title.size()));
    const long pid = getpid();
    XChangeProperty(display, window, XInternAtom(display, "_NET_WM_PID", False), XA_CARDINAL, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(&pid), 1);
    XClassHint hint;
    char instance[] = "vorn-file-manager-stand-in";
    char wmClass[] = "VornFileManagerStandIn";
    hint.res_name = instance;
    hint.res_class = wmClass;
    XSetClassHint(display, window, &hint);
    XWMHints hints{};
    hints.flags = InputHint;
    hints.input = True;
    XSetWMHints(display, window, &hints);
    XSelectInput(display, window, KeyPressMask | StructureNotifyMask);
    XMapRaised(display, window);

    const Atom clipboard = XInternAtom(display, "CLIPBOARD", False);
    const Atom targets = XInternAtom(display, "TARGETS", False);
    const Atom uriListAtom = XInternAtom(display, "text/uri-list", False);
    const Atom gnomeAtom = XInternAtom(display, "x-special/gnome-copied-files", False);

    for (;;) {
        XEvent event;
        XNextEvent(display, &event);
        if (event.type == MapNotify) {
            XSetInputFocus(display, window, RevertToPointerRoot, CurrentTime);
            std::printf("shown\n");
        } else if (event.type == KeyPress) {
            const KeySym keysym = XLookupKeysym(&event.xkey, 0);
            if (!silent && keysym == XK_c && (event.xkey.state & ControlMask)) {
                XSetSelectionOwner(display, clipboard, window, event.xkey.time);
                std::printf(XGetSelectionOwner(display, clipboard) == window ? "copied\n" : "not copied\n");
            }
        } else if (event.type == SelectionRequest) {
            const XSelectionRequestEvent& request = event.xselectionrequest;
            XEvent reply{};
            reply.xselection.type = SelectionNotify;
            reply.xselection.requestor = request.requestor;
            reply.xselection.selection = request.selection;
            reply.xselection.target = request.target;
            reply.xselection.time = request.time;
            reply.xselection.property = request.property;
            if (request.target == targets) {
                const long list[] = {static_cast<long>(targets), static_cast<long>(uriListAtom),
                                     static_cast<long>(gnomeAtom)};
                XChangeProperty(display, request.requestor, request.property, XA_ATOM, 32, PropModeReplace,
                                reinterpret_cast<const unsigned char*>(list), 3);
            } else if (request.target == uriListAtom || request.target == gnomeAtom) {
                const std::string& text = request.target == uriListAtom ? uriList : gnome;
                XChangeProperty(display, request.requestor, request.property, request.target, 8, PropModeReplace,
                                reinterpret_cast<const unsigned char*>(text.data()), static_cast<int>(text.size()));
            } else {
                reply.xselection.property = None;
            }
            XSendEvent(display, request.requestor, False, NoEventMask, &reply);
            char* name = XGetAtomName(display, request.target);
            std::printf("served %s\n", name ? name : "?");
            if (name) XFree(name);
        } else if (event.type == SelectionClear) {
            std::printf("lost\n");
        } else if (event.type == DestroyNotify) {
            break;
        }
        std::fflush(stdout);
    }
    XCloseDisplay(display);
    return 0;
}
