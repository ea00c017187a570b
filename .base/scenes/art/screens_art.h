// Pictures of the screens around a stage (match HUD, pause, fail, win, level-up) that the
// shared UI kit does not have. Painted on first use into the sprite cache under
// "screens/..." names, in the kit's palette and at its density (2 pixels per canvas unit).
#pragma once

#include <string>

#include "engine/button.h"
#include "engine/image.h"
#include "engine/math.h"
#include "engine/ref.h"
#include "scenes/art/ui_kit.h"

namespace mf::screens_art {

// Text colours of the HUD's score lines (the best score's tags use the same blues).
inline constexpr eng::Color kScoreBlue = eng::Color::bytes(51, 87, 153);   // #335799
inline constexpr eng::Color kLabelBlue = eng::Color::bytes(82, 117, 174);  // #5275ae

// White glyphs in the kit's icon style: "pause", "video", "home", "replay", "next", "share".
eng::SpritePtr icon(const std::string& name);
// A title ribbon for the top of a panel, words laid over it by the scene.
eng::SpritePtr ribbon(ui::Style style);
eng::SpritePtr star(bool lit);
eng::SpritePtr rays();  // soft light rays behind a reward
// The countdown's dial on the fail screen.
eng::SpritePtr dial();

// --- match HUD ------------------------------------------------------------------------
eng::SpritePtr toolColorBall();
eng::SpritePtr toolBomb();
eng::SpritePtr badgeStock();  // the red disc under the stock number
eng::SpritePtr badgeGold();   // price badge: a coin and "500"
eng::SpritePtr badgeVideo();  // watch-a-video badge
eng::SpritePtr barFill();     // the level bar's filled part
eng::SpritePtr levelBadge(bool next);
eng::SpritePtr scorePlate();  // sliced, kScorePlateBorder
inline constexpr float kScorePlateBorder = 56;

// --- level-up -------------------------------------------------------------------------
// The title plate of the level-up or the reward page, its words painted in.
eng::SpritePtr levelUpPlate(bool reward, bool english);
// The panel with the round window the reward ball shows through.
eng::SpritePtr levelUpPanel();
inline constexpr eng::Vec2 kLevelUpPanelSize{620, 700};
inline constexpr eng::Vec2 kLevelUpWindowCenter{0, 66};  // canvas units from the centre
inline constexpr float kLevelUpWindowRadius = 120;
// The level number's background; it covers the window on the level-up page.
eng::SpritePtr levelUpBadge();
// World sprite behind the reward ball, filling the window.
eng::SpritePtr rewardBackdrop();

// English or Chinese text by the device language.
std::string tr(const char* english, const char* chinese);

// --- widgets of these screens, built from the kit ---------------------------------------
// The screen as the layout sees it when a scene is built.
struct ScreenLayout {
    eng::Vec2 canvasSize;  // canvas units
    float ratio = 0;       // height / width
    float bannerRoom = 0;  // lift of bottom rows on screens that show the ad banner
};
ScreenLayout screenLayout();

// Binds a button to a screen's handler; the call is dropped once the screen is gone.
template <class T>
void bindTo(eng::Button* b, T* target, void (T::*fn)()) {
    eng::Ref<T> ref(target);
    b->onClick = [ref, fn] {
        if (T* t = ref.get()) (t->*fn)();
    };
}

// A kit button with a glyph left of its label.
eng::Button* iconLabelButton(eng::Object* parent, const std::string& name,
                             const std::string& handler, ui::Style style, const std::string& label,
                             const std::string& iconSprite, ui::Anchor a, eng::Vec2 pos,
                             eng::Vec2 size, float fontSize = 44);
// The ribbon across the top edge of a panel, with its title.
eng::UiImage* titleRibbon(eng::Object* panel, ui::Style style, const std::string& title);
// "LABEL:" + value lines of the fail and win screens, in a soft well.
eng::Object* scoreWell(eng::Object* parent, eng::Vec2 pos, eng::UiText** best, eng::UiText** score);

}  // namespace mf::screens_art
