// The settings screen ("setScene"): sound and vibration switches, saved at once.
#pragma once

#include <array>

#include "engine/button.h"
#include "engine/component.h"
#include "engine/image.h"
#include "engine/ref.h"

namespace mf {

class setManage : public eng::Component {
public:
    static inline eng::Ref<setManage> instance;

    // Set by the scene.
    eng::Ref<eng::Button> close;
    eng::Ref<eng::Button> soundSwitch;
    eng::Ref<eng::Button> vibrateSwitch;
    std::array<eng::SpritePtr, 2> onSprites;  // index 0 Chinese, index 1 English
    std::array<eng::SpritePtr, 2> offSprites;

    void onSoundClick();
    void onVibrateClick();
    void onCloseClick();
    void setSoundUI();
    void setVibrateUI();

    const char* typeName() const override { return "setManage"; }

protected:
    void onCreate() override { instance.reset(this); }
    void start() override;

private:
    void showSwitch(eng::Button* button, bool on);
};

}  // namespace mf
