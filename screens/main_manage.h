// The match HUD: turns the pointer into the current ball's x and its drop, shows the
// score, best score, player level and the 25-drop bar, and sells or grants the two tools.
#pragma once

#include "engine/component.h"
#include "engine/input.h"
#include "engine/object.h"
#include "engine/ref.h"
#include "engine/ui_image.h"
#include "engine/ui_text.h"
#include "match/board_screens.h"

namespace mf {

class mainManage : public eng::Component, public matchHud {
public:
    static inline eng::Ref<mainManage> instance;

    // Drops per player level, and the price of either tool in gold.
    static constexpr int kDropsPerLevel = 25;
    static constexpr int kToolPrice = 500;
    // Screens at least this tall (height / width) get the banner and, below the upper
    // bound, smaller tool buttons.
    static constexpr float kTallRatio = 1.8f;
    static constexpr float kToolAdjustBelow = 2.0f;

    // Set by the scene.
    eng::Ref<eng::Object> pauseView;  // not a child of the HUD: visible while it hides
    eng::Ref<eng::UiText> nowLevel;
    eng::Ref<eng::UiText> nextLevel;
    eng::Ref<eng::UiText> maxScore;  // rich text
    eng::Ref<eng::UiText> nowScore;
    eng::Ref<eng::Object> colorTool;  // children "shengyu" (with "num"), "gold", "video"
    eng::Ref<eng::Object> boomTool;
    eng::Ref<eng::UiImage> bar;  // filled, 0..1

    mainManage();
    const char* typeName() const override { return "mainManage"; }
    void awake() override;
    void start() override;

    // Pointer on the play area (screen pixels).
    void OnPointDown(const eng::PointerEvent& eventData);
    void OnPointMove(const eng::PointerEvent& eventData);
    void OnPointUp(const eng::PointerEvent& eventData);

    void onFreeBallClick();
    void onBoomClick();
    void onFreeBallVideoCallback();
    void onBoomVideoCallback();
    void onPauseClick() override;
    void onStoreClick();

    void setNowScore() override;
    void setMaxScore() override;
    void setLevel();
    void setBar() override;
    void setTool();
    void setToolNum(eng::Object* tool, int toolNum);
    void costColorTool() override;
    void costBoomTool() override;

    bool shown() const override { return object()->activeInTree(); }
    void showMyself() override;
    void hideMyself() override;
    void showModel();
    void closeMyself() override;

    // Height / width of the screen, as the tall-screen rules read it.
    static float screenRatio();

private:
    void levelUp();
    void adjustForTallScreen();
    static float pointerWorldX(const eng::PointerEvent& e);

    bool bannerPageAdded_ = false;  // by the tall-screen rule at first activation
    bool closed_ = false;
};

// Debugging aid: logs every pointer event that reaches its object's collider.
class touchEvent : public eng::Component {
public:
    const char* typeName() const override { return "touchEvent"; }
    void onPointerEvent(const char* what);
};

}  // namespace mf
