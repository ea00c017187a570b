// SDL output. The main thread only appends commands under a short lock; the
// callback picks them up with try_lock, so it never waits on the game.
#include "sdl_audio_device.h"

#include <utility>

namespace eng {

SdlAudioDevice::SdlAudioDevice() : mixer_(kRate) {
    // Reserved so the audio thread's push_backs and swaps rarely allocate.
    pending_.reserve(64);
    batch_.reserve(64);
    retired_.reserve(Mixer::kSlots * 2);
    graveyard_.reserve(Mixer::kSlots * 2);
}

SdlAudioDevice::~SdlAudioDevice() {
    close();
}

int SdlAudioDevice::open() {
    if (device_ != 0) return 0;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return -1;

    SDL_AudioSpec want{};
    want.freq = kRate;
    want.format = AUDIO_F32SYS;
    want.channels = 2;
    want.samples = 512;  // about 12 ms: short enough that a merge pop feels immediate
    want.callback = &SdlAudioDevice::callback;
    want.userdata = this;
    // No changes allowed: SDL converts to whatever the hardware wants, and the
    // mixer can assume 44100 Hz float stereo.
    SDL_AudioSpec got{};
    device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &got, 0);
    if (device_ == 0) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return -1;
    }
    SDL_PauseAudioDevice(device_, 0);
    return 0;
}

void SdlAudioDevice::close() {
    if (device_ == 0) return;
    SDL_CloseAudioDevice(device_);  // joins the callback thread
    device_ = 0;
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    // The callback thread has stopped, so the audio-side state is ours now.
    std::lock_guard lock(mutex_);
    pending_.clear();
    retired_.clear();
    batch_.clear();
    mixer_ = Mixer(kRate);
}

void SdlAudioDevice::push(MixCommand cmd) {
    if (device_ == 0) return;
    std::lock_guard lock(mutex_);
    pending_.push_back(std::move(cmd));
}

void SdlAudioDevice::onPlay(VoiceId id, const ClipPtr& clip, float volume, bool loop) {
    push({MixCommand::Kind::Play, id, clip, volume, loop});
}

void SdlAudioDevice::onStop(VoiceId id) {
    push({MixCommand::Kind::Stop, id});
}

void SdlAudioDevice::onSetVolume(VoiceId id, float volume) {
    push({MixCommand::Kind::SetVolume, id, nullptr, volume});
}

void SdlAudioDevice::onStopAll() {
    push({MixCommand::Kind::StopAll});
}

void SdlAudioDevice::onMasterVolume(float volume) {
    push({MixCommand::Kind::Master, kNoVoice, nullptr, volume});
}

void SdlAudioDevice::onPause(bool paused) {
    push({MixCommand::Kind::Pause, kNoVoice, nullptr, 1, paused});
}

void SdlAudioDevice::onAdvance() {
    // Dropping the clips here, on the main thread, is the point of retired_.
    {
        std::lock_guard lock(mutex_);
        graveyard_.swap(retired_);
    }
    graveyard_.clear();
}

void SDLCALL SdlAudioDevice::callback(void* self, Uint8* stream, int len) {
    const int frames = len / static_cast<int>(2 * sizeof(float));
    static_cast<SdlAudioDevice*>(self)->fill(reinterpret_cast<float*>(stream), frames);
}

void SdlAudioDevice::fill(float* stereo, int frames) {
    {
        std::unique_lock lock(mutex_, std::try_to_lock);
        if (lock.owns_lock()) {
            batch_.swap(pending_);
            std::vector<ClipPtr>& gone = mixer_.retired();
            for (ClipPtr& c : gone) retired_.push_back(std::move(c));
            gone.clear();
        }
    }
    for (MixCommand& c : batch_) mixer_.apply(std::move(c));
    batch_.clear();
    mixer_.render(stereo, frames);
}

}  // namespace eng
