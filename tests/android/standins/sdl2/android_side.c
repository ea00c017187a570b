/* The SDL calls that exist only in SDL's Android build, for the link of the check; the
   library is never run. Their declarations come from SDL's own header, so a call the game
   makes with the wrong shape fails here. */
#include <SDL_system.h>

#include <stddef.h>

void* SDL_AndroidGetJNIEnv(void) { return NULL; }
void* SDL_AndroidGetActivity(void) { return NULL; }
const char* SDL_AndroidGetInternalStoragePath(void) { return NULL; }
const char* SDL_AndroidGetExternalStoragePath(void) { return NULL; }
int SDL_AndroidGetExternalStorageState(void) { return 0; }
int SDL_GetAndroidSDKVersion(void) { return 21; }
SDL_bool SDL_IsAndroidTV(void) { return SDL_FALSE; }
SDL_bool SDL_IsChromebook(void) { return SDL_FALSE; }
SDL_bool SDL_IsDeXMode(void) { return SDL_FALSE; }
void SDL_AndroidBackButton(void) {}
SDL_bool SDL_AndroidRequestPermission(const char* permission) {
    (void)permission;
    return SDL_FALSE;
}
int SDL_AndroidShowToast(const char* message, int duration, int gravity, int xoffset, int yoffset) {
    (void)message, (void)duration, (void)gravity, (void)xoffset, (void)yoffset;
    return -1;
}
int SDL_AndroidSendMessage(Uint32 command, int param) {
    (void)command, (void)param;
    return -1;
}
