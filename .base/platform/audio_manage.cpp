/*
 * Gives each effect a fixed clip slot and volume and sends it through playClip, which swaps the
 * clip on the one source and starts it.
 */
#include "platform/audio_manage.h"

namespace mf {

void audioManage::playButton() {
    playClip(0, 1.0f);
}
void audioManage::playWin() {
    playClip(1, 0.3f);
}  // the fanfare is loud; keep it under the music
void audioManage::playFail() {
    playClip(2, 1.0f);
}
void audioManage::playComBall() {
    playClip(3, 1.0f);
}
void audioManage::playDown() {
    playClip(4, 1.0f);
}

void audioManage::playClip(int index, float volume) {
    eng::AudioSource* source = audioSource.get();
    // An empty source or a slot past the end of the list means silence.
    if (!source || index >= int(audioClips.size())) return;
    source->clip = audioClips[size_t(index)];
    source->setVolume(volume);
    source->play();
}

}  // namespace mf
