/*
 * Plays a clip through the engine's audio device and keeps the handle of one voice, 0 meaning
 * none, so that stopping, volume changes and the playing query act on that voice.
 */
#include "engine/audio_source.h"

#include "engine/engine.h"

namespace eng {

void AudioSource::onCreate() {
    if (playOnCreate) play();
}

void AudioSource::play() {
    if (!alive() || !clip) return;
    AudioDevice& dev = engine().audio();
    if (voice_) dev.stop(voice_);
    voice_ = dev.play(clip, volume, loop);
}

void AudioSource::playOneShot(ClipPtr c, float volumeScale) {
    if (!alive() || !c) return;
    // The returned voice is not kept, so stop() and setVolume() cannot reach this sound.
    engine().audio().play(std::move(c), volume * volumeScale, false);
}

void AudioSource::stop() {
    if (voice_) engine().audio().stop(voice_);
    voice_ = 0;
}

bool AudioSource::isPlaying() const {
    return voice_ && engine().audio().isPlaying(voice_);
}

void AudioSource::setVolume(float v) {
    volume = v;
    if (voice_) engine().audio().setVolume(voice_, v);
}

void AudioSource::onDetached() {
    stop();
}

}  // namespace eng
