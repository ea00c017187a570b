// The combo tip: a picture that shoots up from the bottom edge to the middle of the
// screen with a fading tail, rests for a second and flies off the top.
#pragma once

#include <functional>
#include <optional>
#include <vector>

#include "engine/component.h"
#include "engine/image.h"
#include "engine/rect.h"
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
    // Chinese tips from index 0, English tips from index 5. An empty entry is painted by
    // paintTip when first shown, so only the tips of the language in use are held.
    std::vector<eng::SpritePtr> tipIcon;
    std::function<eng::SpritePtr(size_t index)> paintTip;
    // One tail per tip level; its length is the number of levels. Painted like the tips.
    std::vector<eng::SpritePtr> tuoweiIcon;
    std::function<eng::SpritePtr(size_t level)> paintTail;

    void showTip(int tipLevel);
    void hideTip();
    void hideAll();

    // Where the tip is drawn must stay inside: the current trough's inner area in screen
    // pixels, or nothing where there is no trough (the tip then flies as its path says).
    std::function<std::optional<eng::Rect>()> innerArea;

    // The tip's height on its path in screen pixels, 0 at the bottom edge. The tip and its
    // tail are drawn there, moved and shrunk as little as keeps them inside innerArea.
    float tipY() const;
    void setTipY(float y);

    void onCreate() override;

private:
    // Scale that lets the tip at its arrival size and its tail fit innerArea (at most 1).
    float fitScale() const;

    float pathY_ = 0;
    float fit_ = 1;
};

}  // namespace mf
