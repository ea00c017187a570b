// The SDL backend: a float stereo output whose callback thread runs the mixer.
#pragma once

#include <SDL.h>

#include <mutex>
#include <vector>

#include "engine/audio.h"
#include "mixer.h"

namespace eng {

class SdlAudioDevice final : public AudioDevice {
public:
    static constexpr int kRate = 44100;

    SdlAudioDevice();
    ~SdlAudioDevice() override;

    int open() override;
    void close() override;
    bool isOpen() const override { return device_ != 0; }
    const char* backendName() const override { return "sdl"; }

protected:
    void onPlay(VoiceId id, const ClipPtr& clip, float volume, bool loop) override;
    void onStop(VoiceId id) override;
    void onSetVolume(VoiceId id, float volume) override;
    void onStopAll() override;
    void onMasterVolume(float volume) override;
    void onPause(bool paused) override;
    void onAdvance() override;

private:
    static void SDLCALL callback(void* self, Uint8* stream, int len);
    void fill(float* stereo, int frames);
    void push(MixCommand cmd);

    SDL_AudioDeviceID device_ = 0;

    // Shared with the audio thread, under mutex_.
    std::mutex mutex_;
    std::vector<MixCommand> pending_;  // main -> audio
    std::vector<ClipPtr> retired_;     // audio -> main

    std::vector<ClipPtr> graveyard_;  // main thread only

    // Audio thread only (or main thread while the device is closed).
    Mixer mixer_;
    std::vector<MixCommand> batch_;
};

}  // namespace eng
