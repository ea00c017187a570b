// The combo tip: a picture that shoots up from the bottom edge to the middle of the
// screen with a fading tail, rests for a second and flies off the top.
#pragma once

#include <vector>

#include "engine/component.h"
#include "engine/image.h"
#include "engine/ref.h"

namespace eng {
class UiRect;
class UiImage;
}  // namespace eng

namespace mf {

class doubleHitManage : public eng::Component {
public:
    static eng::Ref<doubleHitManage> instance;

    doubleHitManage();
    const char* typeName() const override { return "doubleHitManage"; }

    // --- set by the scene -----------------------------------------------------------------
    eng::UiImage* tip = nullptr;
    eng::UiImage* tuowei = nullptr;  // the tip's tail
    eng::UiRect* tipTrans = nullptr;
    eng::UiRect* tuoweiTrans = nullptr;
    // Chinese tips from index 0, English tips from index 5.
    std::vector<eng::SpritePtr> tipIcon;
    // One tail per tip level; its length is the number of levels.
    std::vector<eng::SpritePtr> tuoweiIcon;

    void showTip(int tipLevel);
    void hideTip();
    void hideAll();

    // The tip's height in screen pixels, 0 at the bottom edge.
    float tipY() const;
    void setTipY(float y);

    void awake() override;
};

}  // namespace mf
