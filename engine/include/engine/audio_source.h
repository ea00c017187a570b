// An audio source component: one clip, volume, loop; plays from the start.
#pragma once

#include "engine/audio.h"
#include "engine/component.h"

namespace eng {

class AudioSource : public Component {
public:
    ClipPtr clip;
    float volume = 1;
    bool loop = false;
    bool playOnCreate = false;

    void play();  // from the start; replaces what this source plays
    void playOneShot(ClipPtr c, float volumeScale = 1);  // overlaps, does not replace
    void stop();
    bool isPlaying() const;
    void setVolume(float v);
    const char* typeName() const override { return "AudioSource"; }

protected:
    void onCreate() override;
    void onDetached() override;

private:
    VoiceId voice_ = 0;
};

}  // namespace eng
