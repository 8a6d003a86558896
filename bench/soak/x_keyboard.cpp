/*
 * Opens the X display, finds a viewable top-level window by title, gives it the focus and types
 * digits and Return into it as XTest key events. The display is held from a successful `open`
 * until destruction, and every other method uses it, so `open` must succeed first.
 */
#include "bench/soak/x_keyboard.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

#include <vector>

namespace lumivo::soak {
namespace {

// The header keeps the display as `void*` so it needs no X headers; this casts it back.
Display* dpy(void* d) { return static_cast<Display*>(d); }

std::string titleOf(Display* d, Window w) {
    // Qt writes the title as UTF-8 under _NET_WM_NAME and WM_NAME.
    for (const char* name : {"_NET_WM_NAME", "WM_NAME"}) {
        // With `True`, an atom no client has created comes back as `None` and the next name is
        // tried.
        const Atom property = XInternAtom(d, name, True);
        if (property == None) continue;
        Atom type = None;
        int format = 0;
        unsigned long count = 0, after = 0;
        unsigned char* data = nullptr;
        // The length 1024 is counted in 32-bit units, so titles up to 4096 bytes are read.
        if (XGetWindowProperty(d, w, property, 0, 1024, False, AnyPropertyType, &type, &format,
                               &count, &after, &data) == Success &&
            data) {
            std::string title(reinterpret_cast<char*>(data), count);
            XFree(data);
            // An empty `_NET_WM_NAME` falls through to `WM_NAME`.
            if (!title.empty()) return title;
        }
    }
    return {};
}

}  // namespace

XKeyboard::~XKeyboard() {
    if (display_) XCloseDisplay(dpy(display_));
}

bool XKeyboard::open(std::string& error) {
    Display* d = XOpenDisplay(nullptr);
    if (!d) {
        error = "cannot open the X display (is DISPLAY set?)";
        return false;
    }
    int event = 0, err = 0, major = 0, minor = 0;
    if (!XTestQueryExtension(d, &event, &err, &major, &minor)) {
        XCloseDisplay(d);
        error = "the X server has no XTest extension";
        return false;
    }
    display_ = d;
    return true;
}

uint64_t XKeyboard::findWindow(const std::string& title) const {
    Display* d = dpy(display_);
    Window root = 0, parent = 0;
    Window* children = nullptr;
    unsigned int n = 0;
    // Only direct children of the root are searched.
    if (!XQueryTree(d, DefaultRootWindow(d), &root, &parent, &children, &n)) return 0;
    uint64_t found = 0;
    // The scan stops at the first viewable child whose title contains the text.
    for (unsigned int i = 0; i < n && !found; ++i) {
        XWindowAttributes a;
        if (!XGetWindowAttributes(d, children[i], &a) || a.map_state != IsViewable) continue;
        if (titleOf(d, children[i]).find(title) != std::string::npos) found = children[i];
    }
    if (children) XFree(children);
    return found;
}

void XKeyboard::focus(uint64_t window) const {
    Display* d = dpy(display_);
    XSetInputFocus(d, static_cast<Window>(window), RevertToParent, CurrentTime);
    XSync(d, False);
}

void XKeyboard::tap(unsigned keycode) const {
    XTestFakeKeyEvent(dpy(display_), keycode, True, CurrentTime);
    XTestFakeKeyEvent(dpy(display_), keycode, False, CurrentTime);
}

void XKeyboard::scan(const std::string& digits) const {
    Display* d = dpy(display_);
    for (char c : digits)
        if (c >= '0' && c <= '9') tap(XKeysymToKeycode(d, XK_0 + (c - '0')));
    tap(XKeysymToKeycode(d, XK_Return));
    // Without the flush the queued events could wait in the client buffer.
    XFlush(d);
}

}  // namespace lumivo::soak
