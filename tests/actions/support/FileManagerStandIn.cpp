// A file manager stand-in for the tests: one window (WM_CLASS "VornFileManagerStandIn") that, like
// the real file managers, answers Ctrl+C by taking the clipboard with the given files as a
// "text/uri-list" and GNOME's "x-special/gnome-copied-files". It writes "copied" when it takes the
// clipboard, "served <target>" for each answer and "lost" when another program takes it over.
// With --silent it ignores Ctrl+C, as a file manager with nothing selected does. With --own-clipboard
// it shows nothing and owns the clipboard from the start, as the program a person copied from last,
// offering "UTF8_STRING" (the text "kept text\n") and "application/x-vorn-bytes" (every byte value,
// NUL included, four times over).
//
//   file-manager-stand-in [--silent] <title> <path>...
//   file-manager-stand-in --own-clipboard

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/keysym.h>

#include <unistd.h>

#include <cctype>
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
    const bool owner = argc == 2 && std::strcmp(argv[1], "--own-clipboard") == 0;
    if (silent) ++first;
    if (!owner && argc < first + 1) {
        std::fprintf(stderr, "usage: file-manager-stand-in [--silent] <title> <path>...\n");
        return 2;
    }
    const std::string title = owner ? "clipboard owner" : argv[first];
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
    XSelectInput(display, window, KeyPressMask | StructureNotifyMask | PropertyChangeMask);

    const Atom clipboard = XInternAtom(display, "CLIPBOARD", False);
    const Atom targets = XInternAtom(display, "TARGETS", False);
    // What it offers: the copied files, or what the person copied last.
    std::vector<std::pair<Atom, std::string>> offers;
    if (owner) {
        std::string bytes;
        for (int round = 0; round < 4; ++round)
            for (int value = 0; value < 256; ++value) bytes.push_back(static_cast<char>(value));
        offers = {{XInternAtom(display, "UTF8_STRING", False), "kept text\n"},
                  {XInternAtom(display, "application/x-vorn-bytes", False), bytes}};
        // A real time for the ownership: the one of a property change of its own.
        XChangeProperty(display, window, XA_WM_NAME, XA_STRING, 8, PropModeAppend, nullptr, 0);
        XEvent changed;
        XWindowEvent(display, window, PropertyChangeMask, &changed);
        XSetSelectionOwner(display, clipboard, window, changed.xproperty.time);
        std::printf(XGetSelectionOwner(display, clipboard) == window ? "owned\n" : "not owned\n");
        std::fflush(stdout);
    } else {
        offers = {{XInternAtom(display, "text/uri-list", False), uriList},
                  {XInternAtom(display, "x-special/gnome-copied-files", False), gnome}};
        XMapRaised(display, window);
    }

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
            reply.xselection.property = None;
            if (request.target == targets) {
                std::vector<long> list{static_cast<long>(targets)};
                for (const auto& offer : offers) list.push_back(static_cast<long>(offer.first));
                XChangeProperty(display, request.requestor, request.property, XA_ATOM, 32, PropModeReplace,
                                reinterpret_cast<const unsigned char*>(list.data()), static_cast<int>(list.size()));
                reply.xselection.property = request.property;
            }
            for (const auto& [atom, text] : offers) {
                if (atom != request.target) continue;
                XChangeProperty(display, request.requestor, request.property, request.target, 8, PropModeReplace,
                                reinterpret_cast<const unsigned char*>(text.data()), static_cast<int>(text.size()));
                reply.xselection.property = request.property;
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
