// The match HUD: turns the pointer into the current ball's x and its drop, shows the
// score, best score, player level and the 25-drop bar, and sells or grants the two tools.
#pragma once

#include "engine/component.h"
#include "engine/input.h"
#include "engine/object.h"
#include "engine/ref.h"
#include "match/board_screens.h"
#include "match/hud_display.h"

namespace mf {

class mainManage : public hudDisplay, public matchHud {
public:
    static inline eng::Ref<mainManage> instance;

    // Screens at least this tall (height / width) get the banner and, below the upper
    // bound, smaller tool buttons.
    static constexpr float kTallRatio = 1.8f;
    static constexpr float kToolAdjustBelow = 2.0f;

    // Set by the scene.
    eng::Ref<eng::Object> pauseView;  // not a child of the HUD: visible while it hides

    mainManage();
    const char* typeName() const override { return "mainManage"; }
    void onCreate() override;
    void start() override;

    // Pointer on the play area (screen pixels).
    void OnPointDown(const eng::PointerEvent& eventData);
    void OnPointMove(const eng::PointerEvent& eventData);
    void OnPointUp(const eng::PointerEvent& eventData);

    void onFreeBallClick();
    void onBoomClick();
    void onFreeBallVideoCallback();
    void onBoomVideoCallback();
    void onPauseClick();
    void onStoreClick();

    void setNowScore() override;
    void setMaxScore() override;
    void setBar() override { hudDisplay::setBar(); }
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
    // Saves the new level, hides the HUD and opens the level-up screen.
    void levelUp() override;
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
