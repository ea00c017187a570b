// Backend choice with a silent fallback, so a machine without sound still runs.
#include <SDL.h>

#include <memory>
#include <string>

#include "engine/audio.h"
#include "engine/log.h"
#include "headless_audio_device.h"
#include "sdl_audio_device.h"

namespace eng {

std::unique_ptr<AudioDevice> makeAudioDevice(bool headless) {
    if (!headless) {
        auto sdl = std::make_unique<SdlAudioDevice>();
        if (sdl->open() == 0) return sdl;
        logLine(std::string("audio: no sound output (") + SDL_GetError() + "), playing silently");
    }
    auto silent = std::make_unique<HeadlessAudioDevice>();
    silent->open();
    return silent;
}

}  // namespace eng
