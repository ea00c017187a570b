// The game's one player of short screen effects: five clips on one audio source.
#pragma once

#include <string>
#include <vector>

#include "engine/audio.h"
#include "engine/audio_source.h"
#include "engine/component.h"
#include "engine/ref.h"

namespace mf {

// The names callers use to ask for an effect (gameContext::m_audioTypes.button, ...).
struct audioTypes {
    std::string button = "button";
    std::string win = "win";
    std::string fail = "fail";
    std::string comBall = "comBall";
    std::string down = "down";
};

// Lives on the object named "audioManage"; the scene fills both references. Every effect
// goes through the one source, so a new effect cuts off the one still playing.
class audioManage : public eng::Component {
public:
    static constexpr int kClipCount = 5;

    std::vector<eng::ClipPtr> audioClips;  // button, win, fail, comBall, down
    eng::Ref<eng::AudioSource> audioSource;

    // Play without looking at the sound setting (gameContext::soundManage does that).
    void playButton();
    void playWin();
    void playFail();
    void playComBall();
    void playDown();

    const char* typeName() const override { return "audioManage"; }

private:
    void playClip(int index, float volume);
};

}  // namespace mf
