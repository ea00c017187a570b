/*
 * Picks the folder for the app's data: Android's internal storage when SDL reports one, otherwise
 * the default.
 */
#include "engine/platform.h"

#include "engine/paths.h"

#ifdef __ANDROID__
#include <SDL_system.h>
#endif

namespace eng {

std::string platformDataDir() {
#ifdef __ANDROID__
    if (const char* internal = SDL_AndroidGetInternalStoragePath()) return internal;
#endif
    return defaultDataDir();
}

}  // namespace eng
