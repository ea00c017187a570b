// Whether a window manager runs on the window's desktop. Full screen is a state the
// window manager gives a window; a bare X server (Xvfb with no desktop) has none, and
// there a window must cover the screen itself.
#pragma once

#include <SDL.h>

namespace eng {

// True unless the window is on X11 and no EWMH window manager announces itself there
// (_NET_SUPPORTING_WM_CHECK on the root window).
bool windowManagerRuns(SDL_Window* window);

}  // namespace eng
