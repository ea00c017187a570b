/*
 * Looks for the window manager's announcement on the X root window, and answers true where X11 is
 * not built in, not in use or the window cannot be queried.
 */
#include "window_manager.h"

#include <SDL_syswm.h>

#ifdef MF_HAVE_X11
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#endif

namespace eng {

bool windowManagerRuns(SDL_Window* window) {
#ifdef MF_HAVE_X11
    SDL_SysWMinfo info;
    // SDL reads the version from the struct, so it must be set before the query.
    SDL_VERSION(&info.version);
    if (!window || !SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11)
        return true;
    Display* display = info.info.x11.display;
    // Only asked for, never made: an atom nobody made means no manager ever announced.
    const Atom check = XInternAtom(display, "_NET_SUPPORTING_WM_CHECK", True);
    if (check == None) return false;
    Atom type = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* value = nullptr;
    const int got = XGetWindowProperty(display, DefaultRootWindow(display), check, 0, 1, False,
                                       XA_WINDOW, &type, &format, &count, &after, &value);
    // A property that is not set also returns Success, with type None and no items, so type and
    // count must be checked too.
    const bool runs = got == Success && type == XA_WINDOW && count == 1;
    if (value) XFree(value);
    return runs;
#else
    (void)window;
    return true;
#endif
}

}  // namespace eng
